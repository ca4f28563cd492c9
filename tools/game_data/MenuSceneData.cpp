#include "tools/game_data/MenuSceneData.h"

#include "tools/game_data/Generation.h"

#include <cmath>

#include "tools/game_data/LevelMeshWriter.h"
#include "tools/game_data/SoundWriter.h"
#include "tools/game_data/StageLayout.h"

namespace game_data
{

namespace
{

const float MUSIC_SECONDS = 8;

// A cellar room; "menu_background.scene" places it so that the menu's
// spotlight falls across its floor and far wall.
StageLayout menuRoom()
{
    StageLayout room;
    room.name = "menu_background";
    room.floor = "planks";
    room.wall = "brick";
    room.ceiling = "plaster";
    room.height = 3.2f;
    room.rows = {"#######", "#.....#", "#.....#", "#.....#", "#.....#",
                 "#.....#", "#.....#", "#.....#", "#.....#", "#######"};
    return room;
}

// A low drone whose two tones beat slowly against each other; the length is
// a whole number of both periods, so the loop joins without a click.
float menuDrone(float t)
{
    const float swell = 0.5f + 0.5f * std::sin(2 * PI * t / MUSIC_SECONDS);
    return 0.25f * swell * (std::sin(2 * PI * 55 * t) + std::sin(2 * PI * 55.5f * t));
}

} // namespace

void writeMenuSceneData(const std::string& resourcesFolder)
{
    writeLevelMesh(menuRoom(), resourcesFolder + "/Meshes/menu_background_level.mesh");
    writeMonoSound(resourcesFolder + "/Sounds/menu_music.ogg", MUSIC_SECONDS, menuDrone);
}

} // namespace game_data
