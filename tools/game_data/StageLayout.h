#pragma once

// A stage drawn as a grid of 2 x 2 unit cells (data/StageLayouts/*.rooms),
// checked and expanded into the stage file, the scene file and the level's
// object entry. Cell legend:
//   #        wall (solid, floor to ceiling)
//   .        floor
//   0 to 9   a scene spawn point (survivors 0 to 3, the monster 4, teleports 5+)
//   !        an exit
//   =        a door
//   %        a drawer on a cabinet against a wall
//   +        a crate the stage may leave out
//   *        an object spawn point (loot and batteries)
//   A to Z   a locked door, barricade or drawer (see the "lock" lines)
//   a to z   where the key of the lock with that capital letter may lie

#include <istream>
#include <map>
#include <string>
#include <vector>

namespace game_data
{

struct Lock
{
    char letter = 'A';
    std::string kind; // door, barricade or drawer
    int item = 0;     // the id of the item that opens it
    std::string keyEntry;
};

struct Loot
{
    std::string entry;
    int item = 0;
};

// Traps standing in an arc around a spawn point, facing it: evenly spread from
// the first to the last angle, in degrees from the spawn's facing
// ("trap_ring 4 16 1.0 -135 135").
struct TrapRing
{
    int spawn = 4;
    int count = 0;
    float radius = 1;
    float firstDegrees = 0;
    float lastDegrees = 0;
};

struct Colour
{
    float r = 0, g = 0, b = 0;
};

struct StageLayout
{
    std::string name;
    // The stage's own tuning, written into the stage file: a free object
    // spawn point's battery draw (1 to 100) must be above the threshold, and
    // the forest's grass and monster tuning ("battery_threshold 75",
    // "black_lake_woods true").
    int batteryThreshold = 80;
    bool blackLakeWoods = false;
    // Spread along the walls of the whole level, after the rings' traps.
    int traps = 32;
    std::vector<TrapRing> trapRings;
    std::string floor = "concrete";
    std::string wall = "plaster";
    std::string ceiling = "plaster"; // "none": open sky
    float height = 3;
    Colour ambient{0.12f, 0.12f, 0.14f};
    Colour light{1, 0.85f, 0.7f};
    std::vector<Lock> locks;
    std::vector<Loot> loot;
    // Spawn points that also hold an exit ("exit_on_spawn 0"): a survivor
    // placed there escapes at once.
    std::vector<int> exitSpawns;
    std::vector<std::string> rows;
};

// One cell's place in the grid.
struct Cell
{
    int row = 0;
    int column = 0;
    bool operator<(const Cell& other) const
    {
        return row != other.row ? row < other.row : column < other.column;
    }
};

const float CELL_SIZE = 2.0f;

// Reads a layout; a malformed line fails with the source's name and line.
StageLayout readStageLayout(std::istream& input, const std::string& source);

// Fails with a message naming what is wrong: missing spawn points 0 to 6, no
// exit, a survivor's spawn point without room to walk ahead, an unreachable
// exit, spawn point or key, a key of no lock, a lock without a key, too few
// places for the traps, a straight view longer than the far clip.
void checkStageLayout(const StageLayout& layout);

bool isWall(const StageLayout& layout, int row, int column);
// Where each spawn-point digit lies.
std::map<int, Cell> spawnCells(const StageLayout& layout);

std::string stageScript(const StageLayout& layout);
std::string sceneScript(const StageLayout& layout);
std::string levelObjectScript(const StageLayout& layout);
std::string levelMeshName(const StageLayout& layout);

} // namespace game_data
