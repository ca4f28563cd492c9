#pragma once

namespace tolvek
{

// What the character selection asks of the running game: the game state
// handler's survivor queries, and the late joiner's character made in the
// running stage through the character loader.
class SelectionGameState
{
public:
    virtual ~SelectionGameState() = default;
    // A survivor of that code is in the game, alive or lying dead.
    virtual bool isCharacterInGame(int code) const = 0;
    // It is in the game, but only as a body.
    virtual bool isCharacterDead(int code) const = 0;
    // The computer's monster goes to this copy's player, when there is one
    // and no player drives it yet.
    virtual void takeOverMonster() = 0;
    // This copy's survivor at its spawn slot, after the remote monster when
    // the game has none yet.
    virtual void createLocalSurvivor(int code, int spawnSlot) = 0;
};

// Until the game state handler answers: no game has characters.
class NoSelectionGameState : public SelectionGameState
{
public:
    bool isCharacterInGame(int) const override { return false; }
    bool isCharacterDead(int) const override { return false; }
    void takeOverMonster() override {}
    void createLocalSurvivor(int, int) override {}
};

} // namespace tolvek
