#pragma once

#include <string>

namespace game_data
{

// The menu background's room mesh and its slow music.
void writeMenuSceneData(const std::string& resourcesFolder);

} // namespace game_data
