/*
 * Turns a stage drawn as a character grid into three text scripts: the stage file, the scene file
 * and the level's object entry. readStageLayout parses the key lines and the rows, and
 * checkStageLayout rejects a layout that cannot be played. sceneScript and stageScript both
 * rebuild the same Furnishing through furnish, which walks the grid row by row and numbers objects
 * by counters, so the names sort in grid order and the two scripts agree. Every neighbour lookup
 * goes through at, which treats cells outside the grid and blanks as walls, so ragged rows and
 * edges need no special case.
 */
#include "tools/game_data/StageLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <functional>
#include <iomanip>
#include <set>
#include <sstream>
#include <stdexcept>

namespace game_data
{

namespace
{

// The camera's far clip: no straight view inside a level may be longer.
const float FAR_CLIP = 25.0f;
// Survivors' centres stand this high above the floor; a hair more so that a
// capsule placed there does not start in the floor.
const float SPAWN_HEIGHT = 1.02f;
// A survivor walks this many cells straight ahead of its spawn point unhindered.
const int CLEAR_CELLS_AHEAD = 2;
// Traps stand against the walls: their centre this far from the wall face, two
// to a wall, this far either side of the wall's middle.
const float TRAP_HALF_SIZE = 0.2f;
// With CELL_SIZE 2 a trap's centre sits 1 - 0.22 = 0.78 from its cell's centre towards the wall.
const float TRAP_FROM_WALL = 0.22f;
const float TRAP_ALONG_WALL = 0.35f;
// Lock number i in layout.locks becomes key group FIRST_KEY_GROUP + i in the stage file, and all
// loot shares LOOT_GROUP.
const int FIRST_KEY_GROUP = 1;
const int LOOT_GROUP = 50;

// One step in the grid: the row and column offsets give the neighbour, and the yaw turns an object
// to face that way.
struct Direction
{
    int row;
    int column;
    float yawDegrees; // turns +z onto this direction
};

// North is -z (up the page), east +x.
const Direction DIRECTIONS[4] = {{-1, 0, 180}, {0, 1, 90}, {1, 0, 0}, {0, -1, -90}};

// Centre position in world units plus a turn about the vertical axis, later written as a position
// vector and a quaternion.
struct Placement
{
    float x = 0, y = 0, z = 0;
    float yawDegrees = 0;
};

// Values within 1e-6 of zero print as 0 so rounding noise such as cos(90°) ≈ -4e-8 never reaches a
// script; the rest print with seven significant digits.
std::string number(float value)
{
    if (std::fabs(value) < 1e-6f)
        value = 0;
    std::ostringstream text;
    text << std::setprecision(7) << value;
    return text.str();
}

std::string vectorText(const std::string& field, float x, float y, float z)
{
    return "vector " + field + " { x " + number(x) + " y " + number(y) + " z " + number(z) + " }";
}

// A turn about y only: the half angle is yaw·π/360, so yaw 90 gives w = cos(π/4) ≈ 0.7071068 and y
// ≈ 0.7071068, with x and z fixed at 0.
std::string orientationText(float yawDegrees)
{
    const float half = yawDegrees * 3.14159265f / 360.0f;
    return "quaternion orientation { w " + number(std::cos(half)) + " x 0 y " + number(std::sin(half)) + " z 0 }";
}

std::string poseText(const Placement& placement)
{
    return vectorText("position", placement.x, placement.y, placement.z) + " " +
           orientationText(placement.yawDegrees);
}

// A row or column outside the grid, or a blank inside a short row, reads as '#', so callers may
// probe one step past any edge without checking bounds.
char at(const StageLayout& layout, int row, int column)
{
    if (row < 0 || row >= int(layout.rows.size()) || column < 0 || column >= int(layout.rows[row].size()))
        return '#';
    const char cell = layout.rows[row][column];
    return cell == ' ' ? '#' : cell;
}

bool isLock(char cell)
{
    return std::isupper(static_cast<unsigned char>(cell)) != 0;
}

bool isKeySpot(char cell)
{
    return std::islower(static_cast<unsigned char>(cell)) != 0;
}

// Only a single digit, so spawn numbers run from 0 to 9.
bool isSpawn(char cell)
{
    return std::isdigit(static_cast<unsigned char>(cell)) != 0;
}

// Cells a survivor may cross without meeting anything taller than a key.
bool isClearFloor(char cell)
{
    return cell == '.' || isSpawn(cell);
}

// Visits cells in row-major order; furnish and stageScript rely on this order for their counters
// and names.
void forEachCell(const StageLayout& layout, const std::function<void(int, int, char)>& visit)
{
    for (int row = 0; row < int(layout.rows.size()); ++row)
        for (int column = 0; column < int(layout.rows[row].size()); ++column)
            visit(row, column, at(layout, row, column));
}

std::vector<Cell> cellsOf(const StageLayout& layout, const std::function<bool(char)>& wanted)
{
    std::vector<Cell> cells;
    forEachCell(layout, [&](int row, int column, char cell) {
        if (wanted(cell))
            cells.push_back(Cell{row, column});
    });
    return cells;
}

// Cell centres in world units: column 3 lies at (3 + 0.5) · 2 = 7.
float centreX(int column)
{
    return (column + 0.5f) * CELL_SIZE;
}

float centreZ(int row)
{
    return (row + 0.5f) * CELL_SIZE;
}

// Returns the first lock line with this letter, so a later line with the same letter is never used
// here.
const Lock* findLock(const StageLayout& layout, char letter)
{
    for (const Lock& lock : layout.locks)
        if (lock.letter == letter)
            return &lock;
    return nullptr;
}

// Counts the passable cells beyond from, not including it, up to the first cell that fails. The
// loop ends at the grid's edge because at returns '#' there and every predicate passed in rejects
// '#'.
int runLength(const StageLayout& layout, Cell from, const Direction& direction,
              const std::function<bool(char)>& passable)
{
    int length = 0;
    while (passable(at(layout, from.row + direction.row * (length + 1), from.column + direction.column * (length + 1))))
        ++length;
    return length;
}

// The direction with the longest clear run ahead; the first of N, E, S, W on a tie.
const Direction& bestFacing(const StageLayout& layout, Cell cell)
{
    // bestLength starts at -1 so the first direction is chosen even when no direction has any
    // clear run.
    const Direction* best = &DIRECTIONS[0];
    int bestLength = -1;
    for (const Direction& direction : DIRECTIONS)
    {
        const int length = runLength(layout, cell, direction, isClearFloor);
        // Only a strictly longer run replaces the best, which is what makes the earliest direction
        // win a tie.
        if (length > bestLength)
        {
            best = &direction;
            bestLength = length;
        }
    }
    return *best;
}

// The first wall beside the cell, N, E, S, W; null when it stands free.
const Direction* firstWall(const StageLayout& layout, Cell cell)
{
    for (const Direction& direction : DIRECTIONS)
        if (isWall(layout, cell.row + direction.row, cell.column + direction.column))
            return &direction;
    return nullptr;
}

// A door or barricade fills the passage: walls either side, floor before and behind.
float passageYaw(const StageLayout& layout, Cell cell)
{
    // Locks, crates and other non-wall cells count as open here, so a door may stand between any
    // two non-wall cells.
    const bool northSouthOpen =
        !isWall(layout, cell.row - 1, cell.column) && !isWall(layout, cell.row + 1, cell.column);
    const bool eastWestWalls = isWall(layout, cell.row, cell.column - 1) && isWall(layout, cell.row, cell.column + 1);
    if (northSouthOpen && eastWestWalls)
        return 0; // its width along x
    const bool eastWestOpen =
        !isWall(layout, cell.row, cell.column - 1) && !isWall(layout, cell.row, cell.column + 1);
    const bool northSouthWalls =
        isWall(layout, cell.row - 1, cell.column) && isWall(layout, cell.row + 1, cell.column);
    if (eastWestOpen && northSouthWalls)
        return 90;
    // Rows and columns in the message are 1-based, as a person counts them in the file.
    throw std::runtime_error(layout.name + ": the door or barricade in row " + std::to_string(cell.row + 1) +
                             ", column " + std::to_string(cell.column + 1) + " does not stand in a passage");
}

// Breadth-first search over the four neighbours. The start is always in the result, even when it
// is itself impassable, and seen.insert both marks a cell and stops it entering the queue twice.
std::set<Cell> reachable(const StageLayout& layout, Cell from, const std::function<bool(char)>& passable)
{
    std::set<Cell> seen{from};
    std::deque<Cell> queue{from};
    while (!queue.empty())
    {
        const Cell cell = queue.front();
        queue.pop_front();
        for (const Direction& direction : DIRECTIONS)
        {
            const Cell next{cell.row + direction.row, cell.column + direction.column};
            if (passable(at(layout, next.row, next.column)) && seen.insert(next).second)
                queue.push_back(next);
        }
    }
    return seen;
}

// animated chooses the jumping trap model; otherwise the trap only knocks.
struct Trap
{
    Placement placement;
    bool animated = false;
};

// Every cell a trap may stand in front of (clear floor, loot spot, crate or key spot) gets two
// places per neighbouring wall. For a cell at row 2, column 3 with a wall to the north: x = 7 ±
// 0.35, z = 5 − 0.78 = 4.22, and yaw 180 + 180 turns it back towards the room.
std::vector<Placement> trapPlaces(const StageLayout& layout)
{
    std::vector<Placement> places;
    forEachCell(layout, [&](int row, int column, char cell) {
        if (!(isClearFloor(cell) || cell == '*' || cell == '+' || isKeySpot(cell)))
            return;
        for (const Direction& wall : DIRECTIONS)
        {
            if (!isWall(layout, row + wall.row, column + wall.column))
                continue;
            for (float along : {-TRAP_ALONG_WALL, TRAP_ALONG_WALL})
            {
                Placement place;
                // Measured from the cell's centre: half a cell, less the gap kept from the wall
                // face.
                const float out = CELL_SIZE / 2 - TRAP_FROM_WALL;
                place.x = centreX(column) + wall.column * out + wall.row * along;
                place.z = centreZ(row) + wall.row * out + wall.column * along;
                place.y = TRAP_HALF_SIZE;
                place.yawDegrees = wall.yawDegrees + 180; // facing the room
                places.push_back(place);
            }
        }
    });
    return places;
}

// The rings' traps knock only: a jumping trap moves, and a ring is meant to
// stand as built.
void addRingTraps(const StageLayout& layout, const TrapRing& ring, std::vector<Trap>& chosen)
{
    // at throws std::out_of_range if the ring names a spawn point that is not in the grid;
    // checkStageLayout reports that case by name first.
    const Cell spawn = spawnCells(layout).at(ring.spawn);
    const float facing = bestFacing(layout, spawn).yawDegrees;
    // Angles are spread evenly from the first to the last, both included: 16 traps from -135 to
    // 135 are 270 / 15 = 18 degrees apart. A single trap takes step 0 and stands at the first
    // angle.
    const float step = ring.count > 1 ? (ring.lastDegrees - ring.firstDegrees) / float(ring.count - 1) : 0;
    for (int index = 0; index < ring.count; ++index)
    {
        const float yaw = facing + ring.firstDegrees + step * float(index);
        const float radians = yaw * 3.14159265f / 180;
        Trap trap;
        // sin for x and cos for z follow the yaw convention where yaw 0 faces +z, so angle 0 puts
        // a trap straight ahead of the spawn's facing.
        trap.placement.x = centreX(spawn.column) + ring.radius * std::sin(radians);
        trap.placement.z = centreZ(spawn.row) + ring.radius * std::cos(radians);
        trap.placement.y = TRAP_HALF_SIZE;
        trap.placement.yawDegrees = yaw + 180; // facing the spawn point
        chosen.push_back(trap);
    }
}

// The rings' traps first; then the spread ones over the whole level, every
// (places / count)-th place, a quarter of them jumping up, the rest knocking.
std::vector<Trap> traps(const StageLayout& layout)
{
    const std::vector<Placement> places = trapPlaces(layout);
    std::vector<Trap> chosen;
    for (const TrapRing& ring : layout.trapRings)
        addRingTraps(layout, ring, chosen);
    for (int index = 0; index < layout.traps && !places.empty(); ++index)
    {
        Trap trap;
        // Integer arithmetic spreads the picks over the whole list: with 100 places and 32 traps,
        // index 1 takes place 3 and index 4 takes place 12. The outer loop's condition keeps this
        // division from running when traps is zero or less.
        trap.placement = places[std::size_t(index) * places.size() / std::size_t(layout.traps)];
        // Indices 0, 4, 8 and so on jump, which makes about a quarter of them animated.
        trap.animated = index % 4 == 0;
        chosen.push_back(trap);
    }
    return chosen;
}

// Zero-pads to two digits, or three when count is above 99, so names sort as numbers: ("door", 7,
// 0) gives "door_07", and trap 7 of 120 gives "trap_007". Wider indices are not cut, so index 100
// with count 0 gives "door_100".
std::string indexName(const std::string& prefix, int index, int count)
{
    std::ostringstream name;
    name << prefix << "_" << std::setw(count > 99 ? 3 : 2) << std::setfill('0') << index;
    return name.str();
}

// name is the object's name in the scene; entry is the object entry it is built from.
struct SceneObject
{
    std::string name;
    std::string entry;
    Placement placement;
};

// item becomes the unlocker_mask of the locked object in the stage file.
struct LockedObject
{
    std::string name;
    int item;
};

// Everything the scene holds besides the level, and which of it the stage locks
// or may leave out, named so that the names sort in the grid's order.
struct Furnishing
{
    // Every object placed in the scene, in the order furnish adds them.
    std::vector<SceneObject> objects;
    // Objects that stay shut until the item in their lock line is used on them.
    std::vector<LockedObject> locked;
    // Crate names that go to random_objects, each kept with probability 50.
    std::vector<std::string> random;
};

bool isExitSpawn(const StageLayout& layout, int spawn)
{
    return std::find(layout.exitSpawns.begin(), layout.exitSpawns.end(), spawn) != layout.exitSpawns.end();
}

// y is the given height plus 0.05: 1.25 for a door and 1.05 for a barricade. passageYaw throws
// when the cell is not a one-cell passage.
void addDoorway(const StageLayout& layout, Cell cell, const std::string& name, const std::string& entry,
                float halfHeight, Furnishing& furnishing)
{
    Placement placement{centreX(cell.column), halfHeight + 0.05f, centreZ(cell.row), passageYaw(layout, cell)};
    furnishing.objects.push_back(SceneObject{name, entry, placement});
}

void addDrawer(const StageLayout& layout, Cell cell, const std::string& suffix, Furnishing& furnishing)
{
    const Direction* wall = firstWall(layout, cell);
    if (!wall)
        throw std::runtime_error(layout.name + ": a drawer needs a wall beside it (row " +
                                 std::to_string(cell.row + 1) + ")");
    // 1 − 0.3 − 0.02 = 0.68 from the cell's centre towards the wall, so the cabinet's back stands
    // just clear of the wall face.
    const float toWall = CELL_SIZE / 2 - 0.3f - 0.02f;
    Placement cabinet{centreX(cell.column) + wall->column * toWall, 0.35f, centreZ(cell.row) + wall->row * toWall,
                      wall->yawDegrees + 180};
    Placement drawer = cabinet;
    // 0.81: the drawer rests on top of the cabinet, a little above it.
    drawer.y = 0.7f + 0.1f + 0.01f;
    // Cabinet and drawer share a suffix, so a locked drawer is found again as "drawer_" + suffix.
    furnishing.objects.push_back(SceneObject{"cabinet_" + suffix, "stage_cabinet", cabinet});
    furnishing.objects.push_back(SceneObject{"drawer_" + suffix, "stage_drawer", drawer});
}

Furnishing furnish(const StageLayout& layout)
{
    Furnishing furnishing;
    // Plain '=' doors and lock doors share one counter, as do plain and locked drawers, so no two
    // objects get the same name.
    int doors = 0, barricades = 0, drawers = 0, crates = 0, exits = 0;
    forEachCell(layout, [&](int row, int column, char cell) {
        const Cell here{row, column};
        if (cell == '=')
            addDoorway(layout, here, indexName("door", doors++, 0), "stage_door", 1.2f, furnishing);
        else if (cell == '%')
            addDrawer(layout, here, indexName("d", drawers++, 0), furnishing);
        else if (cell == '+')
        {
            const std::string name = indexName("crate", crates++, 0);
            furnishing.objects.push_back(
                SceneObject{name, "stage_crate", Placement{centreX(column), 0.35f, centreZ(row), 0}});
            furnishing.random.push_back(name);
        }
        else if (cell == '!' || (isSpawn(cell) && isExitSpawn(layout, cell - '0')))
        {
            const Direction* wall = firstWall(layout, here);
            if (!wall)
                throw std::runtime_error(layout.name + ": an exit needs a wall beside it");
            furnishing.objects.push_back(SceneObject{indexName("exit", exits++, 0), "stage_exit",
                                                     Placement{centreX(column), 0, centreZ(row), wall->yawDegrees}});
        }
        else if (isLock(cell))
        {
            const Lock* lock = findLock(layout, cell);
            if (!lock)
                throw std::runtime_error(layout.name + ": no lock line for the letter " + std::string(1, cell));
            std::string name;
            if (lock->kind == "door")
            {
                name = indexName("door", doors++, 0);
                addDoorway(layout, here, name, "stage_door", 1.2f, furnishing);
            }
            else if (lock->kind == "barricade")
            {
                name = indexName("barricade", barricades++, 0);
                addDoorway(layout, here, name, "stage_barricade", 1.0f, furnishing);
            }
            else
            {
                const std::string suffix = indexName("d", drawers++, 0);
                addDrawer(layout, here, suffix, furnishing);
                name = "drawer_" + suffix;
            }
            // Every locked kind records the object its item opens: the door or barricade itself,
            // or the drawer rather than its cabinet.
            furnishing.locked.push_back(LockedObject{name, lock->item});
        }
    });
    // Traps come after the grid's objects, numbered in the order traps returns them, ring traps
    // first.
    const std::vector<Trap> chosen = traps(layout);
    for (std::size_t index = 0; index < chosen.size(); ++index)
        furnishing.objects.push_back(SceneObject{indexName("trap", int(index), int(chosen.size())),
                                                 chosen[index].animated ? "trap_doll" : "trap_box",
                                                 chosen[index].placement});
    return furnishing;
}

void fail(const StageLayout& layout, const std::string& problem)
{
    throw std::runtime_error("Stage layout " + layout.name + ": " + problem);
}

// 1-based, to match how the rows read in the layout file.
std::string where(const Cell& cell)
{
    return "row " + std::to_string(cell.row + 1) + ", column " + std::to_string(cell.column + 1);
}

// A missing or malformed number sets the stream's failbit, which readStageLayout reports together
// with the line.
Colour readColour(std::istringstream& words)
{
    Colour colour;
    words >> colour.r >> colour.g >> colour.b;
    return colour;
}

std::string colourText(const std::string& prefix, const std::string& key, const Colour& colour)
{
    return prefix + " " + key + " { r " + number(colour.r) + " g " + number(colour.g) + " b " + number(colour.b) +
           " a 1 }";
}

} // namespace

// True outside the grid and on blanks too, since at reads those as '#'.
bool isWall(const StageLayout& layout, int row, int column)
{
    return at(layout, row, column) == '#';
}

// Keyed and sorted by the digit; a digit seen a second time fails instead of overwriting the
// first.
std::map<int, Cell> spawnCells(const StageLayout& layout)
{
    std::map<int, Cell> cells;
    forEachCell(layout, [&](int row, int column, char cell) {
        if (isSpawn(cell))
        {
            if (cells.count(cell - '0'))
                fail(layout, "spawn point " + std::string(1, cell) + " appears twice");
            cells[cell - '0'] = Cell{row, column};
        }
    });
    return cells;
}

// Between "rows" and "end" lines are kept verbatim: no comment stripping, and a blank line becomes
// an empty row that reads as all walls. Elsewhere text after "//" is dropped, blank lines are
// skipped, an unknown key fails, and words after the ones a key reads are ignored.
StageLayout readStageLayout(std::istream& input, const std::string& source)
{
    StageLayout layout;
    std::string line;
    int lineNumber = 0;
    bool inRows = false;
    while (std::getline(input, line))
    {
        ++lineNumber;
        if (inRows)
        {
            if (line == "end")
            {
                inRows = false;
                continue;
            }
            layout.rows.push_back(line);
            continue;
        }
        const std::size_t comment = line.find("//");
        std::istringstream words(line.substr(0, comment));
        std::string key;
        if (!(words >> key))
            continue;
        if (key == "stage")
            words >> layout.name;
        else if (key == "traps")
            words >> layout.traps;
        else if (key == "battery_threshold")
            words >> layout.batteryThreshold;
        else if (key == "black_lake_woods")
            words >> std::boolalpha >> layout.blackLakeWoods;
        else if (key == "trap_ring")
        {
            TrapRing ring;
            words >> ring.spawn >> ring.count >> ring.radius >> ring.firstDegrees >> ring.lastDegrees;
            if (ring.spawn < 0 || ring.spawn > 9 || ring.count < 1 || ring.radius <= 0)
                words.setstate(std::ios::failbit);
            layout.trapRings.push_back(ring);
        }
        else if (key == "surfaces")
            words >> layout.floor >> layout.wall >> layout.ceiling;
        else if (key == "height")
            words >> layout.height;
        else if (key == "ambient")
            layout.ambient = readColour(words);
        else if (key == "light")
            layout.light = readColour(words);
        else if (key == "exit_on_spawn")
        {
            // Starting at -1 means a missing number also fails the range check.
            int spawn = -1;
            words >> spawn;
            if (spawn < 0 || spawn > 9)
                words.setstate(std::ios::failbit);
            layout.exitSpawns.push_back(spawn);
        }
        else if (key == "lock")
        {
            Lock lock;
            words >> lock.letter >> lock.kind >> lock.item >> lock.keyEntry;
            if (!isLock(lock.letter) || (lock.kind != "door" && lock.kind != "barricade" && lock.kind != "drawer"))
                words.setstate(std::ios::failbit);
            layout.locks.push_back(lock);
        }
        else if (key == "loot")
        {
            Loot loot;
            // Reads entry and item pairs until the line runs out; several loot lines add to the
            // same list.
            while (words >> loot.entry >> loot.item)
                layout.loot.push_back(loot);
            // Stopping at the end of the line is the normal way out, so the fail bit that comes
            // with it is cleared; stopping anywhere else means a pair could not be read.
            if (!words.eof())
                words.setstate(std::ios::failbit);
            else
                words.clear();
        }
        else if (key == "rows")
            inRows = true;
        else
            words.setstate(std::ios::failbit);
        // lineNumber counts from 1 and includes row lines and blank lines, so it matches the file.
        if (words.fail())
            throw std::runtime_error(source + ":" + std::to_string(lineNumber) + ": cannot read \"" + line + "\"");
    }
    // inRows still being set means the rows never closed with "end".
    if (layout.name.empty() || layout.rows.empty() || inRows)
        throw std::runtime_error(source + ": a layout needs a stage name and rows ending with \"end\"");
    if (layout.name.find_first_of(" \t") != std::string::npos)
        throw std::runtime_error(source + ": a stage name has no blanks");
    return layout;
}

// Checks run in the order listed, and each reports only the first problem it finds, through fail.
void checkStageLayout(const StageLayout& layout)
{
    const std::map<int, Cell> spawns = spawnCells(layout);
    // Digits 0 to 6 must all exist; 7 to 9 may be missing.
    for (int index = 0; index <= 6; ++index)
        if (!spawns.count(index))
            fail(layout, "spawn point " + std::to_string(index) + " is missing");
    // Only spawn points 0 to 4 need at least CLEAR_CELLS_AHEAD clear cells in their best
    // direction, the one sceneScript will face them.
    for (int index = 0; index <= 4; ++index)
    {
        const Cell cell = spawns.at(index);
        if (runLength(layout, cell, bestFacing(layout, cell), isClearFloor) < CLEAR_CELLS_AHEAD)
            fail(layout, "spawn point " + std::to_string(index) + " has no clear floor ahead (" + where(cell) + ")");
    }

    const std::vector<Cell> exits =
        cellsOf(layout, [&](char cell) { return cell == '!' || (isSpawn(cell) && isExitSpawn(layout, cell - '0')); });
    if (exits.empty())
        fail(layout, "no exit");

    const auto open = [](char cell) { return cell != '#'; };
    const auto unlocked = [](char cell) { return cell != '#' && !isLock(cell); };
    // Everything is measured from spawn point 0. everywhere passes through locks, since they can
    // be opened; withoutKeys stops at them, so a key found there can be fetched before any lock
    // opens.
    const std::set<Cell> everywhere = reachable(layout, spawns.at(0), open);
    const std::set<Cell> withoutKeys = reachable(layout, spawns.at(0), unlocked);
    for (const auto& spawn : spawns)
        if (!everywhere.count(spawn.second))
            fail(layout, "spawn point " + std::to_string(spawn.first) + " cannot be reached");
    for (const Cell& exit : exits)
        if (!everywhere.count(exit))
            fail(layout, "the exit at " + where(exit) + " cannot be reached");

    for (const Cell& spot : cellsOf(layout, isKeySpot))
    {
        const char letter = char(std::toupper(static_cast<unsigned char>(at(layout, spot.row, spot.column))));
        if (!findLock(layout, letter))
            fail(layout, "the key spot at " + where(spot) + " belongs to no lock");
        if (!withoutKeys.count(spot))
            fail(layout, "the key spot at " + where(spot) + " lies behind a lock");
    }
    std::set<int> items;
    for (const Lock& lock : layout.locks)
    {
        const char spot = char(std::tolower(static_cast<unsigned char>(lock.letter)));
        if (cellsOf(layout, [&](char cell) { return cell == spot; }).empty())
            fail(layout, std::string("the lock ") + lock.letter + " has no key spot");
        if (cellsOf(layout, [&](char cell) { return cell == lock.letter; }).empty())
            fail(layout, std::string("the lock ") + lock.letter + " is not in the rows");
        // Lock items must lie in 1 to 183, must not be 20, and must differ from each other; loot
        // items below may repeat.
        if (lock.item < 1 || lock.item > 183 || lock.item == 20 || !items.insert(lock.item).second)
            fail(layout, std::string("the lock ") + lock.letter + " needs an item id of its own");
    }
    for (const Loot& loot : layout.loot)
        if (loot.item < 1 || loot.item > 183 || loot.item == 20)
            fail(layout, "loot " + loot.entry + " needs an item id");

    for (const TrapRing& ring : layout.trapRings)
        if (!spawns.count(ring.spawn))
            fail(layout, "a trap ring stands around spawn point " + std::to_string(ring.spawn) + ", which is missing");
    if (int(trapPlaces(layout).size()) < layout.traps)
        fail(layout, "room for " + std::to_string(trapPlaces(layout).size()) + " traps only, " +
                         std::to_string(layout.traps) + " wanted");

    // Only east and south are walked, since every straight line of open cells is measured in full
    // from its west or north end. (run + 1) · 2 must not pass 24: 12 open cells in a line pass,
    // and 13 give 26 and fail. Doors and locks count as open here.
    forEachCell(layout, [&](int row, int column, char cell) {
        if (cell == '#')
            return;
        for (const Direction& direction : {DIRECTIONS[1], DIRECTIONS[2]})
        {
            if ((runLength(layout, Cell{row, column}, direction, open) + 1) * CELL_SIZE > FAR_CLIP - 1)
                fail(layout, "the view from " + where(Cell{row, column}) + " reaches beyond the far clip");
        }
    });
    furnish(layout); // fails on a door outside a passage or a drawer without a wall
}

std::string levelMeshName(const StageLayout& layout)
{
    return layout.name + "_level.mesh";
}

// The level's collision shape is a triangle mesh built from its own mesh, named as in
// levelMeshName.
std::string levelObjectScript(const StageLayout& layout)
{
    return "// Generated from the stage's layout: the floors, walls and ceilings.\n"
           "object " + layout.name + "_level\n{\n    mesh " + levelMeshName(layout) +
           "\n    casts_shadows false\n    shape triangle_mesh\n    {\n        mesh self\n    }\n}\n";
}

// Spawn points stand at SPAWN_HEIGHT in their cells' centres, facing the longest clear run, which
// is the same direction checkStageLayout tested.
std::string sceneScript(const StageLayout& layout)
{
    std::ostringstream text;
    text << "// Generated from the stage's layout.\nscene " << layout.name << "\n{\n";
    text << "    " << colourText("color", "ambient_light", layout.ambient) << "\n";
    text << "    fog_color color_black\n";
    text << "    spawn_points\n    {\n";
    for (const auto& spawn : spawnCells(layout))
    {
        const Cell cell = spawn.second;
        const Placement placement{centreX(cell.column), SPAWN_HEIGHT, centreZ(cell.row),
                                  bestFacing(layout, cell).yawDegrees};
        text << "        spawn " << spawn.first << " { " << poseText(placement) << " }\n";
    }
    text << "    }\n    lights\n    {\n";
    // A ceiling of "none" adds one directional light and puts the point lights at 2.5 − 0.4 = 2.1
    // instead of height − 0.4.
    const bool openSky = layout.ceiling == "none";
    if (openSky)
    {
        text << "        light { type directional " << colourText("color", "light_color", layout.light)
             << " vector direction { x 0.3 y -1 z 0.2 } }\n";
    }
    forEachCell(layout, [&](int row, int column, char cell) {
        // One point light per 3 × 3 block at most: only non-wall cells whose row and column are
        // both 1 more than a multiple of 3, such as (1, 1), (1, 4) and (4, 1).
        if (cell == '#' || row % 3 != 1 || column % 3 != 1)
            return;
        text << "        light { type point " << colourText("color", "light_color", layout.light) << " "
             << vectorText("position", centreX(column), (openSky ? 2.5f : layout.height) - 0.4f, centreZ(row))
             << " attenuation_range 9 attenuation_constant 1 attenuation_linear 0.1 attenuation_quadratic 0.05 }\n";
    });
    text << "    }\n    objects\n    {\n";
    // The level object sits at the origin, which matches the cell centres computed by centreX and
    // centreZ.
    text << "        object level { entry " << layout.name << "_level vector position { x 0 y 0 z 0 } }\n";
    for (const SceneObject& object : furnish(layout).objects)
        text << "        object " << object.name << " { entry " << object.entry << " " << poseText(object.placement)
             << " }\n";
    text << "    }\n}\n";
    return text.str();
}

// Written from the layout and from a second call to furnish, which yields the same names as
// sceneScript because the grid walk and the counters are the same.
std::string stageScript(const StageLayout& layout)
{
    std::ostringstream text;
    text << "// Generated from the stage's layout.\nstage " << layout.name << "\n{\n    scene " << layout.name << "\n";
    text << "    battery_threshold " << layout.batteryThreshold << "\n    black_lake_woods "
         << (layout.blackLakeWoods ? "true" : "false") << "\n";

    text << "    groups\n    {\n";
    for (std::size_t index = 0; index < layout.locks.size(); ++index)
    {
        const Lock& lock = layout.locks[index];
        // Lock i's key group spawns its keyEntry with the lock's item as mask.
        text << "        group " << FIRST_KEY_GROUP + int(index) << " { objects { object { type " << lock.keyEntry
             << " mask " << lock.item << " } } }\n";
    }
    if (!layout.loot.empty())
    {
        text << "        group " << LOOT_GROUP << "\n        {\n            objects\n            {\n";
        for (const Loot& loot : layout.loot)
            text << "                object { type " << loot.entry << " mask " << loot.item << " }\n";
        text << "            }\n        }\n";
    }
    text << "    }\n";

    text << "    object_spawn_points\n    {\n";
    // Object spawn points are numbered from 0 in row-major order.
    int point = 0;
    forEachCell(layout, [&](int row, int column, char cell) {
        std::string groups;
        // A '*' with no loot lines still becomes a spawn point, with empty groups; a key spot gets
        // the group of a lock with its capital letter, the last such lock if several match.
        if (cell == '*' && !layout.loot.empty())
            groups = "group " + std::to_string(LOOT_GROUP) + " { }";
        else if (isKeySpot(cell))
        {
            const char letter = char(std::toupper(static_cast<unsigned char>(cell)));
            for (std::size_t index = 0; index < layout.locks.size(); ++index)
                if (layout.locks[index].letter == letter)
                    groups = "group " + std::to_string(FIRST_KEY_GROUP + int(index)) + " { }";
        }
        else if (cell != '*')
            return;
        // 0.12 above the floor at the cell's centre, unturned.
        const Placement placement{centreX(column), 0.12f, centreZ(row), 0};
        text << "        point point." << point++ << " { " << poseText(placement) << " groups { " << groups
             << " } }\n";
    });
    text << "    }\n";

    const Furnishing furnishing = furnish(layout);
    text << "    random_objects\n    {\n";
    for (const std::string& name : furnishing.random)
        text << "        random { object " << name << " probability 50 }\n";
    text << "    }\n    locked_objects\n    {\n";
    for (const LockedObject& locked : furnishing.locked)
        text << "        locked { object " << locked.name << " unlocker_mask " << locked.item << " }\n";
    text << "    }\n}\n";
    return text.str();
}

} // namespace game_data
