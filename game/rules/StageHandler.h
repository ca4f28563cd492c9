#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/core/events/EventHandler.h"
#include "engine/core/parser/ParseTreeFactory.h"
#include "engine/world/core/Core.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/protocol/StageInfo.h"
#include "game/rules/MenuBackground.h"
#include "game/rules/Stage.h"
#include "game/rules/StageBuilder.h"
#include "game/rules/StageFactory.h"
#include "game/session/NetworkObserver.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// Owns this copy's stage. The host starts one and tells everybody its name and
// seed; every copy loads it a few ticks later, a late one asks the host where
// the doors and drawers are now, and the rest of the game hears of each load
// and unload through two signals.
class StageHandler : public tolvek_network::NetworkObserver, public events::EventHandler
{
public:
    typedef boost::signals2::signal<void(boost::shared_ptr<Stage>)> StageLoadedSignal;
    typedef boost::signals2::signal<void()> StageUnloadedSignal;

    static constexpr float FREQUENCY = 20;
    // Ticks between a request and its load or unload.
    static constexpr int COUNTDOWN = 5;
    static constexpr int MAX_SEED = 2147483647;
    static constexpr const char PREGAME_STATE[] = "Pregame";
    static constexpr const char MENU_STATE[] = "Menu";

    StageHandler(boost::shared_ptr<core::Core> core, boost::shared_ptr<scenes::SceneBuilder> sceneBuilder,
                 boost::shared_ptr<scenes::SceneFactory> sceneFactory,
                 boost::shared_ptr<MenuBackground> menuBackground,
                 boost::shared_ptr<tolvek_network::TolvekClient> client);
    virtual ~StageHandler();

    // On the host: the stage's file-name form, such as "Black_Lake_Woods".
    void requestStageLoad(const std::string& name);
    void requestStageUnload();

    boost::signals2::connection connectStageLoaded(const StageLoadedSignal::slot_type& slot);
    boost::signals2::connection connectStageUnloaded(const StageUnloadedSignal::slot_type& slot);

    // The monster's own music replaces the stage's.
    void onMonsterCreated();

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                      const tolvek_network::Sender& sender) override;
    bool handle(float elapsed) override;

    // Empty while no stage is loaded.
    boost::shared_ptr<Stage> getStage() const { return stage; }
    // Goes up with every load.
    int getLoadCount() const { return loadCount; }
    const StageInfo& getInfo() const { return info; }
    // The end of a game forgets the stage to announce while it stays loaded.
    void clearInfo();
    // Still loaded, but its game has ended or it is being left: the host may
    // already have announced the next stage.
    bool isStageEnding() const { return stage && info.stageName.empty(); }

private:
    void armLoad();
    void load();
    void unload();
    void onGreetings(const tolvek_network::Sender& sender);
    void onStageInfo(network::UdpPacket& packet);
    void onStageStateRequest(const tolvek_network::Sender& sender);
    void onStageState(network::UdpPacket& packet);

    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<MenuBackground> menuBackground;
    boost::shared_ptr<parser::ParseTreeFactory> parseTrees;
    StageBuilder builder;
    StageFactory factory;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    StageLoadedSignal stageLoaded;
    StageUnloadedSignal stageUnloaded;
    boost::shared_ptr<Stage> stage;
    StageInfo info;
    // The host's next stage, announced while this copy was still leaving the
    // last one; loaded right after the unload.
    boost::shared_ptr<StageInfo> nextInfo;
    bool loadPending = false;
    bool unloadPending = false;
    int countdown = 0;
    int loadCount = 0;
};

} // namespace tolvek
