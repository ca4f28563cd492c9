#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/events/EventHandler.h"
#include "engine/core/utils/PointerList.h"
#include "game/rules/GameEndingRoom.h"

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;
class EndGameHandler;
class Stage;

// On the host, ends the game with the survivors' escape as soon as one exit
// holds every living survivor.
class GameEndingRoomSystem : public events::EventHandler
{
public:
    static constexpr float FREQUENCY = 30;
    static constexpr float CHECK_PERIOD = 0.05f;

    GameEndingRoomSystem(boost::shared_ptr<EndGameHandler> endGameHandler,
                         boost::shared_ptr<CharacterHandler> characters,
                         boost::shared_ptr<tolvek_network::TolvekClient> client);

    void onStageLoaded(boost::shared_ptr<Stage> stage);
    void onStageUnloaded();
    bool handle(float elapsed) override;

    const utils::PointerList<GameEndingRoom>& getRooms() const { return rooms; }
    // At least one survivor is alive and every living one stands inside.
    bool holdsAllLiving(const GameEndingRoom& room) const;

private:
    boost::shared_ptr<EndGameHandler> endGameHandler;
    utils::PointerList<GameEndingRoom> rooms;
    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    float elapsed = 0;
};

} // namespace tolvek
