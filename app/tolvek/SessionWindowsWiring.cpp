/*
 * Builds the host window, the sessions' list handler and the join window from the loaded layouts,
 * then hands each to what drives it: the core's "Menu" input system, the game client's observers
 * at fixed places, and the stage handler's signals. Nothing is kept here. Once this returns, the
 * handlers live only as long as the core, the client and the stage slots hold them.
 */
#include "app/tolvek/SessionWindowsWiring.h"

#include <boost/make_shared.hpp>
#include <MyGUI_MultiListBox.h>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/world/core/Core.h"
#include "game/rules/StageHandler.h"
#include "game/session/TolvekClient.h"
#include "game/ui/GameSessionListboxHandler.h"
#include "game/ui/HostGameWindowHandler.h"
#include "game/ui/JoinGameWindowHandler.h"

namespace tolvek
{

// "Lobby.layout" is looked up twice, so the host and the join windows both lead into the same
// lobby layout.
void wireSessionWindows(boost::shared_ptr<core::Core> core,
                        const utils::PointerMap<std::string, gui::GuiLayout>& layouts,
                        boost::shared_ptr<tolvek_network::TolvekClient> client,
                        boost::shared_ptr<StageHandler> stageHandler, boost::shared_ptr<GuiReturnBinding> guiReturn)
{
    core->addInputHandler(boost::make_shared<HostGameWindowHandler>(layouts.get("Host.layout"),
                                                                    layouts.get("Lobby.layout"), client, guiReturn),
                          "Menu");
    // The join layout is fetched once because it supplies the list handler's widgets and the join
    // window alike.
    boost::shared_ptr<gui::GuiLayout> joinLayout = layouts.get("Join.layout");
    // The list handler is only registered as an observer, so the client's observer list is what
    // keeps it.
    client->addObserver(boost::make_shared<GameSessionListboxHandler>(
                            joinLayout->findWidget("RefreshHostsButton"),
                            joinLayout->findWidget("GameSessionsMultiList")->castType<MyGUI::MultiListBox>(), client),
                        observer_place::GAME_SESSION_LISTBOX_HANDLER);
    // One join window plays three parts below: an input handler in "Menu", an observer of the
    // client, and a listener to the stage.
    boost::shared_ptr<JoinGameWindowHandler> joinWindow = boost::make_shared<JoinGameWindowHandler>(
        joinLayout, layouts.get("GamePassword.layout"), layouts.get("Lobby.layout"), client, guiReturn);
    core->addInputHandler(joinWindow, "Menu");
    client->addObserver(joinWindow, observer_place::JOIN_GAME_WINDOW_HANDLER);
    // These lambdas capture the shared pointer itself, so while the connections stay they keep the
    // join window alive.
    stageHandler->connectStageLoaded([joinWindow](boost::shared_ptr<Stage> stage) { joinWindow->onStageLoaded(stage); });
    stageHandler->connectStageUnloaded([joinWindow] { joinWindow->onStageUnloaded(); });
}

} // namespace tolvek
