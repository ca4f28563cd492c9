/*
 * Builds the windows that surround a session and hooks each one into the game client's observers,
 * the core's input handlers, layout and settings signals, and the stage handler's load and unload
 * signals. wireGameWindows makes one SessionOutbox, one PauseControl adapter and one AppStates
 * adapter and passes the same three objects to every window that needs them, so chat, start and
 * pause all send through one outbox and act on one PauseHandler and one core. The slots given to
 * signals reach windows through weak pointers (whileAlive), and the unloadRequest and loadRequest
 * closures reach the stage handler the same way.
 */
#include "app/tolvek/GameWindowsWiring.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "app/tolvek/ObserverPlaces.h"
#include "app/tolvek/PauseHandler.h"
#include "engine/world/core/Core.h"
#include "game/accounts/ExitTrigger.h"
#include "game/accounts/PlayerProfile.h"
#include "game/characters/NamedSound.h"
#include "game/protocol/GameSettings.h"
#include "game/rules/Stage.h"
#include "game/rules/StageHandler.h"
#include "game/session/TolvekClient.h"
#include "game/session/TolvekSave.h"
#include "game/ui/CharacterSelectionWindowHandler.h"
#include "game/ui/ChatWindowHandler.h"
#include "game/ui/CreditsWindowHandler.h"
#include "game/ui/LobbyWindowHandler.h"
#include "game/ui/PauseWindowHandler.h"
#include "game/ui/SelectionGameState.h"
#include "game/ui/StartGameHandler.h"

namespace tolvek
{

namespace
{

// Shorthand for the core's default name, passed both as the input state of the pause and chat
// windows and as the third argument of namedSound.
const char* const DEFAULT = core::Core::DEFAULT;

// The program's pause handler as the windows see it.
class PauseHandlerControl : public PauseControl
{
public:
    // Holds the PauseHandler strongly, and each of the five overrides forwards its call unchanged,
    // so windows depend only on PauseControl.
    explicit PauseHandlerControl(boost::shared_ptr<PauseHandler> handler) : handler(handler) {}

    void pause(bool force) override { handler->pause(force); }
    void resume() override { handler->resume(); }
    void setEnabled(bool value) override { handler->setEnabled(value); }
    bool isEnabled() const override { return handler->isEnabled(); }
    bool isPaused() const override { return handler->isPaused(); }

private:
    boost::shared_ptr<PauseHandler> handler;
};

// Gives windows the core's current state name without a strong hold on the core. Once the core is
// destroyed, current() returns an empty string and set() does nothing.
class CoreStates : public AppStates
{
public:
    explicit CoreStates(boost::weak_ptr<core::Core> core) : core(core) {}

    std::string current() const override
    {
        boost::shared_ptr<core::Core> held = core.lock();
        return held ? held->getCurrentStateName() : std::string();
    }
    void set(const std::string& name) override
    {
        if (boost::shared_ptr<core::Core> held = core.lock())
            held->setCurrentState(name);
    }

private:
    boost::weak_ptr<core::Core> core;
};

// A slot that calls the window while it lives: signals outlive nothing they hold.
template <class Window, class Call>
std::function<void()> whileAlive(boost::shared_ptr<Window> window, Call call)
{
    // Only the weak pointer and a copy of call are captured. If the window has been destroyed when
    // the signal fires, the call is skipped without error.
    boost::weak_ptr<Window> weak = window;
    return [weak, call] {
        if (boost::shared_ptr<Window> held = weak.lock())
            call(*held);
    };
}

// Window must provide onStageLoaded and onStageUnloaded. The loaded signal passes a Stage, which
// is discarded; the weak slot is built first and then wrapped to fit that one-argument signature.
template <class Window>
void followStage(StageHandler& stageHandler, boost::shared_ptr<Window> window)
{
    std::function<void()> loaded = whileAlive(window, [](Window& held) { held.onStageLoaded(); });
    stageHandler.connectStageLoaded([loaded](boost::shared_ptr<Stage>) { loaded(); });
    stageHandler.connectStageUnloaded(whileAlive(window, [](Window& held) { held.onStageUnloaded(); }));
}

// A null parts.gameState is replaced by a NoSelectionGameState, so the handler always receives a
// game state. The window is then tied to the client, the title layout's shown signal, the settings
// singleton's change signal and the stage.
void wireCharacterSelection(const GameWindowsParts& parts, boost::shared_ptr<SessionOutbox> outbox)
{
    const utils::PointerMap<std::string, gui::GuiLayout>& layouts = *parts.layouts;
    CharacterSelectionWindowHandler::Parts windowParts{
        layouts.get("Lobby.layout"),
        layouts.get("_CharacterSelection.layout"),
        outbox,
        parts.gameState ? parts.gameState : boost::make_shared<NoSelectionGameState>(),
        parts.profile,
        namedSound(*parts.core, "lobby_enter.ogg", DEFAULT, false)};
    boost::shared_ptr<CharacterSelectionWindowHandler> window =
        boost::make_shared<CharacterSelectionWindowHandler>(windowParts);
    // Requires parts.client, parts.core, parts.stageHandler and parts.layouts to be set, since all
    // are dereferenced without checks.
    parts.client->addObserver(window, observer_place::CHARACTER_SELECTION_WINDOW_HANDLER);
    layouts.get("Title.layout")->connectShown(
        whileAlive(window, [](CharacterSelectionWindowHandler& held) { held.onTitleShown(); }));
    GameSettings::getInstance()->connectChanged(
        whileAlive(window, [](CharacterSelectionWindowHandler& held) { held.onSettingsChanged(); }));
    followStage(*parts.stageHandler, window);
}

// Reuses the KickHandler the lobby already owns instead of making one, so parts.lobby must be set.
// The handler gets four layouts plus a weak stage-unload request, becomes a client observer and
// follows the stage.
void wireKick(const GameWindowsParts& parts)
{
    const utils::PointerMap<std::string, gui::GuiLayout>& layouts = *parts.layouts;
    boost::shared_ptr<KickHandler> kick = parts.lobby->getKickHandler();
    kick->setScreens({layouts.get("Title.layout"), layouts.get("Pause.layout"), layouts.get("Loading.layout"),
                      layouts.get("Lobby.layout"), unloadRequest(parts.stageHandler)});
    parts.client->addObserver(kick, observer_place::KICK_HANDLER);
    followStage(*parts.stageHandler, kick);
    parts.lobby->getStartGameButton().setStartSound(
        namedSound(*parts.core, "lobby_start_game.ogg", DEFAULT, false));
}

// The start handler is registered under the "Pause" input state and as a client observer. The
// pause window is registered under the default state and is not an observer. Both share the same
// pause control and states, so pausing from either acts on one PauseHandler.
void wirePauseAndStart(const GameWindowsParts& parts, boost::shared_ptr<SessionOutbox> outbox,
                       boost::shared_ptr<PauseControl> pause, boost::shared_ptr<AppStates> states)
{
    const utils::PointerMap<std::string, gui::GuiLayout>& layouts = *parts.layouts;
    StartGameHandler::Parts startParts{layouts.get("StartGame.layout"),
                                       layouts.get("Pause.layout"),
                                       namedSound(*parts.core, "game_start.ogg", DEFAULT, false),
                                       pause,
                                       outbox,
                                       parts.settings,
                                       parts.core->createButtonTranslator(),
                                       states};
    boost::shared_ptr<StartGameHandler> startGame = boost::make_shared<StartGameHandler>(startParts);
    parts.core->addInputHandler(startGame, "Pause");
    parts.client->addObserver(startGame, observer_place::START_GAME_HANDLER);
    followStage(*parts.stageHandler, startGame);

    // Fields not assigned below keep whatever the Parts default gives them.
    PauseWindowHandler::Parts pauseParts;
    pauseParts.pauseLayout = layouts.get("Pause.layout");
    pauseParts.titleLayout = layouts.get("Title.layout");
    pauseParts.loadingLayout = layouts.get("Loading.layout");
    pauseParts.optionsIngameLayout = layouts.get("OptionsIngame.layout");
    pauseParts.startGameLayout = layouts.get("StartGame.layout");
    pauseParts.pauseHandler = pause;
    pauseParts.requestStageUnload = unloadRequest(parts.stageHandler);
    pauseParts.controls = parts.settings->controls;
    pauseParts.exitTrigger = parts.exitTrigger;
    pauseParts.outbox = outbox;
    pauseParts.states = states;
    boost::shared_ptr<PauseWindowHandler> pauseWindow = boost::make_shared<PauseWindowHandler>(pauseParts);
    parts.core->addInputHandler(pauseWindow, DEFAULT);
    followStage(*parts.stageHandler, pauseWindow);
}

// Chat listens in four places: client messages, default-state input, the lobby layout being shown,
// and stage load and unload.
void wireChat(const GameWindowsParts& parts, boost::shared_ptr<SessionOutbox> outbox,
              boost::shared_ptr<PauseControl> pause, boost::shared_ptr<AppStates> states)
{
    const utils::PointerMap<std::string, gui::GuiLayout>& layouts = *parts.layouts;
    boost::shared_ptr<ChatWindowHandler> chat =
        boost::make_shared<ChatWindowHandler>(layouts.get("Chat.layout"), outbox, pause, parts.settings, states);
    parts.client->addObserver(chat, observer_place::CHAT_WINDOW_HANDLER);
    parts.core->addInputHandler(chat, DEFAULT);
    layouts.get("Lobby.layout")->connectShown(whileAlive(chat, [](ChatWindowHandler& held) { held.onLobbyShown(); }));
    followStage(*parts.stageHandler, chat);
}

// The crosshair belongs to play: shown while a stage is in play, never over the menus.
void wireCrosshair(const GameWindowsParts& parts)
{
    // The layout is held weakly, so these two slots do nothing once the layout map drops it.
    boost::weak_ptr<gui::GuiLayout> crosshair = parts.layouts->get("Crosshair.layout");
    // Worked order: a stage load shows the crosshair, and its unload hides it again.
    parts.stageHandler->connectStageLoaded([crosshair](boost::shared_ptr<Stage>) {
        if (boost::shared_ptr<gui::GuiLayout> held = crosshair.lock())
            held->show();
    });
    parts.stageHandler->connectStageUnloaded([crosshair] {
        if (boost::shared_ptr<gui::GuiLayout> held = crosshair.lock())
            held->hide(false);
    });
}

} // namespace

// The closure keeps only a weak pointer, so a window storing it never keeps the handler alive.
// After the handler is destroyed, the request does nothing.
StageUnloadRequest unloadRequest(boost::shared_ptr<StageHandler> stageHandler)
{
    boost::weak_ptr<StageHandler> weak = stageHandler;
    return [weak] {
        if (boost::shared_ptr<StageHandler> held = weak.lock())
            held->requestStageUnload();
    };
}

// The stage name is passed through unchanged. As with unloading, the request is dropped once the
// handler is gone.
StageLoadRequest loadRequest(boost::shared_ptr<StageHandler> stageHandler)
{
    boost::weak_ptr<StageHandler> weak = stageHandler;
    return [weak](const std::string& name) {
        if (boost::shared_ptr<StageHandler> held = weak.lock())
            held->requestStageLoad(name);
    };
}

void wireGameWindows(const GameWindowsParts& parts)
{
    boost::shared_ptr<SessionOutbox> outbox = boost::make_shared<SessionOutbox>(parts.client);
    boost::shared_ptr<PauseControl> pause = boost::make_shared<PauseHandlerControl>(parts.pauseHandler);
    boost::shared_ptr<AppStates> states = boost::make_shared<CoreStates>(parts.core);
    // Slots on the stage handler's signals are connected in this order: character selection, kick,
    // start, pause, chat, crosshair.
    wireCharacterSelection(parts, outbox);
    wireKick(parts);
    wirePauseAndStart(parts, outbox, pause, states);
    // Credits is only an input handler in "Menu", with no observer or stage slots; nothing here
    // keeps another reference to it.
    parts.core->addInputHandler(
        boost::make_shared<CreditsWindowHandler>(parts.layouts->get("Credits.layout"), parts.settings), "Menu");
    wireChat(parts, outbox, pause, states);
    wireCrosshair(parts);
}

} // namespace tolvek
