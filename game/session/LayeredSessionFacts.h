/*
 * Forwards every SessionFacts question unchanged to the layer below. A derived layer overrides
 * only the questions its own system answers and inherits the rest. Because the constructor never
 * leaves below null, each question ends at some layer or at the defaults. The layer stacked last
 * is asked first, so when two layers answer the same question, the upper one wins. A question
 * added to SessionFacts reaches the layers below only once a forwarding override is added here.
 */
#pragma once

#include <boost/shared_ptr.hpp>

#include "game/session/SessionFacts.h"

namespace tolvek_network
{

// The facts of one system stacked on those of the others: a layer answers
// what its system owns and passes every other question to the layer below,
// so each system adds its layer without touching the others'.
class LayeredSessionFacts : public SessionFacts
{
public:
    // Without a layer below, the questions nobody answers get the plain defaults.
    explicit LayeredSessionFacts(boost::shared_ptr<const SessionFacts> below);

    // Stage, object and item questions. StageFacts answers these but not bodyMask or bodyPosition,
    // which fall through past it.
    bool stageLoaded() const override { return below->stageLoaded(); }
    bool stageEnding() const override { return below->stageEnding(); }
    int stageLoadCount() const override { return below->stageLoadCount(); }
    bool entityMask(int id, int& mask) const override { return below->entityMask(id, mask); }
    bool entityPosition(int id, algebra::Vector3d& position) const override
    {
        return below->entityPosition(id, position);
    }
    bool bodyMask(int id, int& mask) const override { return below->bodyMask(id, mask); }
    bool bodyPosition(int id, algebra::Vector3d& position) const override { return below->bodyPosition(id, position); }
    int entityCount() const override { return below->entityCount(); }
    int spawnPointCount() const override { return below->spawnPointCount(); }
    bool isScareTrap(int id) const override { return below->isScareTrap(id); }
    int stageId(const std::string& name) const override { return below->stageId(name); }
    int stageCount() const override { return below->stageCount(); }
    bool isItem(int id) const override { return below->isItem(id); }

    // Roster questions: each player's row, character and the monster's place in the list.
    std::string rowName(int playerId) const override { return below->rowName(playerId); }
    int rowCharacter(int playerId) const override { return below->rowCharacter(playerId); }
    int monsterPlayerIndex() const override { return below->monsterPlayerIndex(); }
    int listedMonsterType() const override { return below->listedMonsterType(); }
    bool isDeadSurvivor(int type) const override { return below->isDeadSurvivor(type); }
    bool inGame() const override { return below->inGame(); }

    // Questions on characters in play: who is alive, the monster's kind, energy and position.
    bool survivorAlive(int type) const override { return below->survivorAlive(type); }
    int monsterKind() const override { return below->monsterKind(); }
    int monsterControllerKind() const override { return below->monsterControllerKind(); }
    float monsterEnergy() const override { return below->monsterEnergy(); }
    bool characterPosition(int type, algebra::Vector3d& position) const override
    {
        return below->characterPosition(type, position);
    }

    // Lobby settings questions.
    int characterSelectionMode() const override { return below->characterSelectionMode(); }
    int voiceChatMode() const override { return below->voiceChatMode(); }
    int gameMode() const override { return below->gameMode(); }
    bool monsterAllowed(int entry) const override { return below->monsterAllowed(entry); }

    bool pingMeasurementPending() const override { return below->pingMeasurementPending(); }

private:
    // Const: layers only read the ones below them.
    boost::shared_ptr<const SessionFacts> below;
};

} // namespace tolvek_network
