#pragma once

#include <string>

namespace game_data
{

// Writes the sounds the stages and the item table name as short mono Ogg
// Vorbis files (mono: objects play them positionally), into the sounds folder,
// and one trap sound into its "Traps" sub-folder.
void writeStageSounds(const std::string& soundsFolder);

} // namespace game_data
