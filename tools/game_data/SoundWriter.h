#pragma once

#include <functional>
#include <string>

namespace game_data
{

// Writes the sounds the stages and the item table name as short mono Ogg
// Vorbis files (mono: objects play them positionally), into the sounds folder,
// and one trap sound into its "Traps" sub-folder.
void writeStageSounds(const std::string& soundsFolder);

// Writes one mono Ogg Vorbis sound of that length from a signal giving a
// sample in [-1, 1] for a time in seconds; louder samples are clipped.
void writeMonoSound(const std::string& file, float seconds, const std::function<float(float)>& signal);

} // namespace game_data
