#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/algebra/Vector3d.h"
#include "game/session/SessionFacts.h"

namespace harness
{

// The game's facts as a test sets them. What the test leaves alone is unknown,
// as in the plain SessionFacts, so every rule that depends on it refuses.
class FakeSessionFacts : public tolvek_network::SessionFacts
{
public:
    bool stageLoaded() const override { return stage; }
    int stageLoadCount() const override { return loads; }
    bool entityMask(int id, int& mask) const override
    {
        if (everyMask)
        {
            mask = *everyMask;
            return true;
        }
        auto found = masks.find(id);
        if (found == masks.end())
            return false;
        mask = found->second;
        return true;
    }
    bool entityPosition(int id, algebra::Vector3d& position) const override
    {
        if (!everyMask && !masks.count(id))
            return false;
        auto placed = positions.find(id);
        position = placed == positions.end() ? algebra::Vector3d() : placed->second;
        return true;
    }
    bool bodyMask(int id, int& mask) const override
    {
        if (bodiesAmongObjects)
            return entityMask(id, mask);
        mask = -1;
        return bodies.count(id) != 0;
    }
    bool bodyPosition(int id, algebra::Vector3d& position) const override
    {
        if (bodiesAmongObjects)
            return entityPosition(id, position);
        auto found = bodies.find(id);
        if (found == bodies.end())
            return false;
        position = found->second;
        return true;
    }
    int entityCount() const override { return static_cast<int>(masks.size()); }
    int spawnPointCount() const override { return spawnPoints; }
    bool isScareTrap(int id) const override { return everyTrap || traps.count(id) != 0; }
    int stageId(const std::string& name) const override
    {
        auto found = stageIds.find(name);
        return found == stageIds.end() ? -1 : found->second;
    }
    int stageCount() const override { return stages; }
    // The item table: ids 1 to 183 but for the unused 20.
    bool isItem(int id) const override { return itemTable && id >= 1 && id <= 183 && id != 20; }

    std::string rowName(int playerId) const override
    {
        return rowNamePrefix.empty() ? std::string() : rowNamePrefix + std::to_string(playerId);
    }
    int rowCharacter(int playerId) const override
    {
        auto found = rows.find(playerId);
        return found == rows.end() ? otherRows : found->second;
    }
    int monsterPlayerIndex() const override { return monsterPlayer; }
    int listedMonsterType() const override { return listedMonster; }
    bool isDeadSurvivor(int type) const override { return deadSurvivors.count(type) != 0; }
    bool inGame() const override { return game; }

    bool survivorAlive(int type) const override { return alive.count(type) != 0; }
    int monsterKind() const override { return monster; }
    int monsterControllerKind() const override { return monsterController; }
    float monsterEnergy() const override { return energy; }
    bool characterPosition(int type, algebra::Vector3d& position) const override
    {
        auto found = characters.find(type);
        if (found != characters.end())
        {
            position = found->second;
            return true;
        }
        if (!inPlayAtOrigin || (!alive.count(type) && type != monster))
            return false;
        position = algebra::Vector3d();
        return true;
    }

    int voiceChatMode() const override { return voice; }
    bool monsterAllowed(int) const override { return everyMonsterAllowed; }

    // The stage.
    bool stage = false;
    int loads = 0;
    // The stage's objects by id, at the origin unless given a position.
    std::map<int, int> masks;
    std::map<int, algebra::Vector3d> positions;
    // Set: every id names an object of this mask.
    std::optional<int> everyMask;
    // Dead bodies by body id, where they lie; or the objects' table answers for them.
    std::map<int, algebra::Vector3d> bodies;
    bool bodiesAmongObjects = false;
    std::set<int> traps;
    bool everyTrap = false;
    int spawnPoints = 0;
    // The stage database.
    std::map<std::string, int> stageIds;
    int stages = 0;
    bool itemTable = false;

    // The players' list: rows by player id, every other row's character otherRows.
    std::string rowNamePrefix;
    std::map<int, int> rows;
    int otherRows = -1;
    int monsterPlayer = -1;
    int listedMonster = 9;
    std::set<int> deadSurvivors;
    bool game = false;

    // The characters in play: where each stands, or the origin for the
    // survivors alive and the monster with inPlayAtOrigin.
    std::set<int> alive;
    int monster = -1;
    int monsterController = -1;
    float energy = 0;
    std::map<int, algebra::Vector3d> characters;
    bool inPlayAtOrigin = false;

    // The lobby settings.
    int voice = 2;
    bool everyMonsterAllowed = false;
};

} // namespace harness
