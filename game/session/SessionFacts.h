#pragma once

#include <string>

#include "engine/core/algebra/Vector3d.h"

namespace tolvek_network
{

// What the message rules need to know of the game while a packet is judged:
// the players' list, the characters, the stage and the lobby settings. The
// systems that own those facts answer through one object; until they do, this
// default knows nothing: no stage is loaded and nobody owns anything, so every
// rule that depends on them refuses.
class SessionFacts
{
public:
    virtual ~SessionFacts() = default;

    // The stage.
    virtual bool stageLoaded() const { return false; }
    // Loaded, but its game has ended or it is being left.
    virtual bool stageEnding() const { return false; }
    // Goes up with every stage load, so once-per-load rules start afresh.
    virtual int stageLoadCount() const { return 0; }
    // False when the stage has no entity of that id; mask -1 marks a dead body.
    virtual bool entityMask(int /*id*/, int& /*mask*/) const { return false; }
    virtual bool entityPosition(int /*id*/, algebra::Vector3d& /*position*/) const { return false; }
    // A dead survivor's body by its body id; false when there is none. Bodies
    // are numbered apart from the stage's objects, so the ids may meet.
    virtual bool bodyMask(int /*id*/, int& /*mask*/) const { return false; }
    virtual bool bodyPosition(int /*id*/, algebra::Vector3d& /*position*/) const { return false; }
    virtual int entityCount() const { return 0; }
    virtual int spawnPointCount() const { return 0; }
    virtual bool isScareTrap(int /*id*/) const { return false; }
    // The stage database: the id of a stage name, -1 when there is none.
    virtual int stageId(const std::string& /*name*/) const { return -1; }
    virtual int stageCount() const { return 0; }
    // Whether an item of the item table has that id.
    virtual bool isItem(int /*id*/) const { return false; }

    // The players' list.
    virtual std::string rowName(int /*playerId*/) const { return std::string(); }
    // The character code of a player's row; -1 when unknown.
    virtual int rowCharacter(int /*playerId*/) const { return -1; }
    // The row that plays the monster; -1 when none.
    virtual int monsterPlayerIndex() const { return -1; }
    // The monster type of the list: 4-7, or 9 when none.
    virtual int listedMonsterType() const { return 9; }
    virtual bool isDeadSurvivor(int /*type*/) const { return false; }
    // A game is running (characters are in play).
    virtual bool inGame() const { return false; }

    // The characters in play on this copy.
    virtual bool survivorAlive(int /*type*/) const { return false; }
    // The kind of the monster in play (4-7), or -1 when there is none.
    virtual int monsterKind() const { return -1; }
    // The monster's controller: 0 this copy's player, 1 the computer, 2 a remote player; -1 none.
    virtual int monsterControllerKind() const { return -1; }
    virtual float monsterEnergy() const { return 0; }
    // Where a character of that type stands; false when it is not in play.
    virtual bool characterPosition(int /*type*/, algebra::Vector3d& /*position*/) const { return false; }

    // The lobby settings.
    virtual int characterSelectionMode() const { return 0; }
    virtual int voiceChatMode() const { return 2; }
    virtual int gameMode() const { return 0; }
    // Entry i (0-3) allows the monster kind 4 + i.
    virtual bool monsterAllowed(int /*entry*/) const { return false; }

    // The players' statistics window's ping measurement is still under way.
    virtual bool pingMeasurementPending() const { return false; }
};

} // namespace tolvek_network
