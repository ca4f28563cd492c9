/*
 * Watches the exits on the host and ends the game as an escape once every living survivor stands
 * in one exit. On stage load it wraps each object with the exit mask in a GameEndingRoom. handle,
 * run as an event handler, adds up time and checks the rooms once each CHECK_PERIOD.
 */
#include "game/rules/GameEndingRoomSystem.h"

#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/survivors/Human.h"
#include "game/rules/EndGameHandler.h"
#include "game/rules/ObjectMasks.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

GameEndingRoomSystem::GameEndingRoomSystem(boost::shared_ptr<EndGameHandler> endGameHandler,
                                           boost::shared_ptr<CharacterHandler> characters,
                                           boost::shared_ptr<tolvek_network::TolvekClient> client)
    : events::EventHandler(FREQUENCY), endGameHandler(endGameHandler), characters(characters), client(client)
{
}

void GameEndingRoomSystem::onStageLoaded(boost::shared_ptr<Stage>)
{
    rooms.clear();
    const boost::shared_ptr<utils::PointerList<old_entities::Object>> exits =
        old_entities::EntitySystem::getInstance()->getObjectsWithMask(GAME_ENDING_ROOM_MASK);
    for (const auto& object : *exits)
        rooms.add(boost::make_shared<GameEndingRoom>(object));
}

void GameEndingRoomSystem::onStageUnloaded()
{
    rooms.clear();
}

bool GameEndingRoomSystem::handle(float seconds)
{
    // Only the host decides an escape, and handle returns true on every path.
    if (!client->isHost())
        return true;
    elapsed += seconds;
    if (elapsed < CHECK_PERIOD)
        return true;
    // The timer restarts at zero and drops any overshoot. For example, if CHECK_PERIOD were 1 with
    // ticks of 0.6, checks would come every 1.2 seconds.
    elapsed = 0;
    for (const auto& room : rooms)
    {
        if (holdsAllLiving(*room))
        {
            endGameHandler->endGame(SURVIVORS_ESCAPED);
            // Emptying the rooms means later ticks have nothing to check until the next stage
            // loads.
            rooms.clear();
            return true;
        }
    }
    return true;
}

bool GameEndingRoomSystem::holdsAllLiving(const GameEndingRoom& room) const
{
    bool anyone = false;
    for (const auto& entry : characters->getHumans())
    {
        const boost::shared_ptr<Human>& human = entry.second;
        // Missing and dead humans are skipped, so only the living must be inside.
        if (!human || human->isDead())
            continue;
        if (!room.contains(human->getActor()->getPosition()))
            return false;
        anyone = true;
    }
    // False when nobody is alive, so a stage with no living survivors never counts as an escape.
    return anyone;
}

} // namespace tolvek
