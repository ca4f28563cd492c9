// The program's entry: builds every system in a fixed order, each one handed
// what was built before it, runs the frame loop and releases everything in
// reverse order. Command-line arguments are not read.

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <Ogre.h>

#include "game/accounts/AutomaticLoginHandler.h"
#include "game/accounts/SteamStats.h"
#include "game/accounts/ExitTrigger.h"
#include "game/accounts/GuiReturnBinding.h"
#include "game/accounts/LoginSaver.h"
#include "game/accounts/LoginWindowHandler.h"
#include "game/accounts/PlayerProfile.h"
#include "game/accounts/ProfileWindowHandler.h"
#include "game/accounts/RegisterWindowHandler.h"
#include "game/accounts/ResetPasswordWindowHandler.h"
#include "app/tolvek/GameStateSelection.h"
#include "app/tolvek/GameSystemsWiring.h"
#include "app/tolvek/GameWindowsWiring.h"
#include "app/tolvek/LobbyWiring.h"
#include "app/tolvek/MenuSceneLoader.h"
#include "app/tolvek/PauseHandler.h"
#include "app/tolvek/AchievementsWiring.h"
#include "app/tolvek/PlayersStatsWiring.h"
#include "app/tolvek/ProgramDataFolderHandler.h"
#include "app/tolvek/ScreenshotHandler.h"
#include "app/tolvek/ServerDownWindowHandler.h"
#include "app/tolvek/VoiceChatWiring.h"
#include "app/tolvek/WorldCounts.h"
#include "game/accounts/WarningMessageHandler.h"
#include "engine/core/crash_report/CrashReportSystem.h"
#include "engine/core/steam/SteamSystem.h"
#include "engine/core/utils/ConsolePause.h"
#include "engine/core/utils/PointerMap.h"
#include "engine/media/deferred_shading/DeferredShadingSystem.h"
#include "engine/media/game_shading/TolvekMaterialGeneratorImpl.h"
#include "engine/media/game_shading/TolvekPassProperties.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/GuiSystem.h"
#include "engine/network/game_network/ConnectionClient.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/CrashReportClient.h"
#include "engine/network/network/KeepAliveClient.h"
#include "engine/network/network/MasterServer.h"
#include "engine/network/network/PingClient.h"
#include "engine/network/network/TcpClient.h"
#include "engine/network/network/UdpPeer.h"
#include "engine/world/core/BarrierSoundAttenuator.h"
#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/rules/DeathSystem.h"
#include "game/rules/ItemDatabase.h"
#include "game/rules/StageDatabase.h"
#include "game/rules/StageFacts.h"
#include "game/rules/StageHandler.h"
#include "game/session/LobbyFacts.h"
#include "game/session/MessageSystem.h"
#include "game/session/TolvekClient.h"
#include "game/session/TolvekSave.h"
#include "game/session/VoiceChatHandler.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/PlayersState.h"
#include "game/ui/AllowedMonstersWindowHandler.h"
#include "game/ui/ConnectionWindowHandler.h"
#include "game/ui/ControlsWindowHandler.h"
#include "game/ui/GameSessionListboxHandler.h"
#include "game/ui/GammaWindowHandler.h"
#include "game/ui/GraphicsWindowHandler.h"
#include "game/ui/HostGameWindowHandler.h"
#include "game/ui/JoinGameWindowHandler.h"
#include "game/ui/LobbyWindowHandler.h"
#include "game/ui/OptionsWindowHandler.h"
#include "game/ui/ParticleFxHandler.h"
#include "game/ui/SettingsPublisher.h"
#include "game/ui/SoundWindowHandler.h"
#include "game/ui/StageSelectionWindowHandler.h"
#include "game/ui/TitleWindowHandler.h"

namespace
{

const char* const LOG_FILE = "Ombrix.log";
const char* const DATA_FOLDER = "./OmbrixData";
// Bound once at start: a failure means the machine cannot give the game its sockets.
const unsigned short PROBE_PORT = 44555;

const char* const ERROR_MESSAGE = "\nOmbrix closed due to an error!";
const char* const SUPPORT_HINT = "If this was unexpected, send the content of the file Ombrix.log under the game "
                                 "folder to support@ombrix.example with the title \"Ombrix Error File\".";

const char* const DEFAULT = core::Core::DEFAULT;
// The version the master server files crash reports under.
const char* const VERSION = "1.10b";
const float KEEP_ALIVE_TCP_SECONDS = 20;
const float KEEP_ALIVE_UDP_SECONDS = 5;

// The layouts the entry loads, in this order; those not yet authored load empty.
const std::vector<std::string> LAYOUTS = {
    "Title.layout", "Login.layout", "Crosshair.layout", "Host.layout", "Join.layout", "GamePassword.layout",
    "Pause.layout", "Options.layout", "OptionsIngame.layout", "Graphics.layout", "Gamma.layout", "Sound.layout",
    "Controls.layout", "_Profile.layout", "Connection.layout", "Forgot.layout", "Warning.layout",
    "Register.layout", "Lobby.layout", "Loading.layout", "Credits.layout", "_CharacterSelection.layout",
    "AllowedMonsters.layout", "StageSelection.layout", "Chat.layout", "StartGame.layout", "EndGame.layout"};

// The console's interrupt and the system's termination request end the game
// through the exit trigger, so everything is released as after the exit button.
std::atomic<tolvek::ExitTrigger*> exitOnSignal{nullptr};

extern "C" void onTerminationSignal(int /*signal*/)
{
    if (tolvek::ExitTrigger* trigger = exitOnSignal.load())
        trigger->requestExit();
}

// Keeps the signal route to the exit trigger exactly as long as the trigger.
class SignalRoute
{
public:
    explicit SignalRoute(tolvek::ExitTrigger* trigger)
    {
        exitOnSignal = trigger;
        std::signal(SIGINT, onTerminationSignal);
        std::signal(SIGTERM, onTerminationSignal);
    }
    ~SignalRoute()
    {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        exitOnSignal = nullptr;
    }
    SignalRoute(const SignalRoute&) = delete;
    SignalRoute& operator=(const SignalRoute&) = delete;
};

// Runs its task when the scope it was made in ends, also by an exception:
// runGame's releases go in reverse order of creation this way.
class AtScopeEnd
{
public:
    explicit AtScopeEnd(std::function<void()> task) : task(std::move(task)) {}
    ~AtScopeEnd() { task(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    std::function<void()> task;
};

void probePort()
{
    boost::asio::io_context io;
    boost::asio::ip::udp::socket socket(io);
    socket.open(boost::asio::ip::udp::v4());
    socket.bind(boost::asio::ip::udp::endpoint(boost::asio::ip::udp::v4(), PROBE_PORT));
    socket.close();
}

void createNamedSystems(core::Core& core)
{
    core.createEventSystem("Menu");
    core.createEventSystem("Ingame");
    core.createInputSystem("Menu");
    core.createInputSystem("Pause");
    core.createInputSystem("Ingame");
    core.createSoundSystem("VoiceChat");
    core.createSoundSystem("AmbientMusic");
}

void createStates(core::Core& core)
{
    struct StateSystems
    {
        const char* name;
        std::vector<std::string> eventSystems;
        std::vector<std::string> inputSystems;
    };
    const std::vector<StateSystems> states = {{"Menu", {"Menu"}, {"Menu"}},
                                              {"Pause", {"Ingame"}, {"Pause"}},
                                              {"Ingame", {"Ingame"}, {"Ingame"}},
                                              {"Pregame", {}, {"Pause"}},
                                              {"Posgame", {}, {"Pause"}}};
    for (const StateSystems& systems : states)
    {
        boost::shared_ptr<core::CoreState> state = boost::make_shared<core::CoreState>(systems.name, true, true);
        for (const std::string& name : systems.eventSystems)
            state->addEventSystem(name);
        for (const std::string& name : systems.inputSystems)
            state->addInputSystem(name);
        state->addSoundSystem("VoiceChat");
        state->addSoundSystem("AmbientMusic");
        core.addCoreState(state);
    }
    core.setCurrentState("Menu");
}

void setUpScene(graphics::GraphicsSystem& graphics)
{
    Ogre::SceneManager* scene = graphics.getSceneManager();
    const Ogre::AxisAlignedBox size(-100, -100, -100, 100, 100, 100);
    scene->setOption("Size", &size);
    const int depth = 1;
    scene->setOption("Depth", &depth);
    scene->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
    Ogre::MaterialPtr caster = Ogre::MaterialManager::getSingleton().getByName("ShadowCaster");
    if (!caster)
        throw std::runtime_error("Couldn't find the material ShadowCaster");
    scene->setShadowTextureCasterMaterial(caster);
    // One shadow texture: the deferred lights render their shadows one at a time.
    scene->setShadowTextureCount(1);
    scene->setShadowFarDistance(20);
    Ogre::Camera* camera = graphics.getCamera();
    camera->setNearClipDistance(0.01f);
    camera->setFarClipDistance(25);
    camera->setAutoAspectRatio(true);
}

// The game's materials and passes on the camera's viewport; the system keeps
// the generator and the factory.
boost::shared_ptr<deferred_shading::DeferredShadingSystem> createDeferredShading(graphics::GraphicsSystem& graphics)
{
    return boost::make_shared<deferred_shading::DeferredShadingSystem>(
        graphics.getCamera()->getViewport(), boost::make_shared<tolvek_deferred_shading::TolvekMaterialGeneratorImpl>(),
        boost::make_shared<tolvek_deferred_shading::TolvekPassPropertiesFactory>());
}

boost::shared_ptr<gui::GuiLayout> loadLayouts(gui::GuiSystem& gui,
                                              utils::PointerMap<std::string, gui::GuiLayout>& layouts)
{
    for (const std::string& name : LAYOUTS)
    {
        boost::shared_ptr<gui::GuiLayout> layout = gui.loadLayout(name);
        layouts[name] = layout;
        if (name == "Title.layout")
        {
            layout->show();
            layout->disable();
        }
        else if (name == "Login.layout")
            layout->show();
        else if (name == "Lobby.layout")
            layout->setCaller(layouts.get("Title.layout"));
    }
    boost::shared_ptr<gui::GuiLayout> characterSelection = layouts.get("_CharacterSelection.layout");
    layouts.get("Loading.layout")->connectShown([characterSelection] { characterSelection->hide(false); });
    return layouts.get("Login.layout");
}

// The stage handler hears every peer message first and ticks in every
// state; the message rules learn the stage from it.
boost::shared_ptr<tolvek::StageHandler> createStageHandler(boost::shared_ptr<core::Core> core,
                                                           boost::shared_ptr<tolvek_network::TolvekClient> client,
                                                           const tolvek::MenuScene& menuScene)
{
    boost::shared_ptr<tolvek::StageHandler> stageHandler = boost::make_shared<tolvek::StageHandler>(
        core, menuScene.sceneBuilder, menuScene.sceneFactory, menuScene.loader, client);
    client->addObserver(stageHandler);
    core->addEventHandler(stageHandler, DEFAULT);
    return stageHandler;
}

// The host window and the session browser, which lead into the lobby.
void buildSessionWindows(boost::shared_ptr<core::Core> core,
                         const utils::PointerMap<std::string, gui::GuiLayout>& layouts,
                         boost::shared_ptr<tolvek_network::TolvekClient> client,
                         boost::shared_ptr<tolvek::StageHandler> stageHandler,
                         boost::shared_ptr<tolvek::GuiReturnBinding> guiReturn)
{
    core->addInputHandler(boost::make_shared<tolvek::HostGameWindowHandler>(
                              layouts.get("Host.layout"), layouts.get("Lobby.layout"), client, guiReturn),
                          "Menu");
    boost::shared_ptr<gui::GuiLayout> joinLayout = layouts.get("Join.layout");
    client->addObserver(boost::make_shared<tolvek::GameSessionListboxHandler>(
        joinLayout->findWidget("RefreshHostsButton"),
        joinLayout->findWidget("GameSessionsMultiList")->castType<MyGUI::MultiListBox>(), client));
    boost::shared_ptr<tolvek::JoinGameWindowHandler> joinWindow = boost::make_shared<tolvek::JoinGameWindowHandler>(
        joinLayout, layouts.get("GamePassword.layout"), layouts.get("Lobby.layout"), client, guiReturn);
    core->addInputHandler(joinWindow, "Menu");
    client->addObserver(joinWindow);
    stageHandler->connectStageLoaded([joinWindow](boost::shared_ptr<tolvek::Stage> stage) {
        joinWindow->onStageLoaded(stage);
    });
    stageHandler->connectStageUnloaded([joinWindow] { joinWindow->onStageUnloaded(); });
}

// The options windows and the settings windows they open. Building them
// applies the stored settings; the options of the menus close in the state
// "Menu", the in-game ones in "Pause", the settings windows in both.
void addOptionsWindows(core::Core& core, utils::PointerMap<std::string, gui::GuiLayout>& layouts,
                       boost::shared_ptr<tolvek::TolvekSave> settings,
                       boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                       boost::shared_ptr<tolvek::ParticleFxHandler> particleFx,
                       boost::shared_ptr<tolvek::VoiceChatHandler> voiceChat,
                       boost::shared_ptr<network::UdpPeer> udpPeer)
{
    core.addInputHandler(boost::make_shared<tolvek::OptionsWindowHandler>(
                             layouts.get("Options.layout"), layouts.get("Graphics.layout"),
                             layouts.get("Sound.layout"), layouts.get("Controls.layout"),
                             layouts.get("_Profile.layout"), layouts.get("Connection.layout"), settings),
                         "Menu");
    core.addInputHandler(boost::make_shared<tolvek::OptionsWindowHandler>(
                             layouts.get("OptionsIngame.layout"), layouts.get("Graphics.layout"),
                             layouts.get("Sound.layout"), layouts.get("Controls.layout"),
                             layouts.get("Connection.layout"), settings),
                         "Pause");
    boost::shared_ptr<graphics::GraphicsSystem> graphics = core.getGraphicsSystem();
    std::vector<boost::shared_ptr<input::InputHandler>> settingsWindows = {
        boost::make_shared<tolvek::GraphicsWindowHandler>(layouts.get("Graphics.layout"), layouts.get("Gamma.layout"),
                                                          graphics->getOptions(), deferredShading,
                                                          core.getSceneManager(), particleFx, settings),
        boost::make_shared<tolvek::GammaWindowHandler>(layouts.get("Gamma.layout"),
                                                       graphics->getPostProcessingSystem(), deferredShading, settings)};
    settingsWindows.push_back(
        boost::make_shared<tolvek::SoundWindowHandler>(layouts.get("Sound.layout"), voiceChat, settings));
    settingsWindows.push_back(boost::make_shared<tolvek::ControlsWindowHandler>(
        layouts.get("Controls.layout"), settings, core.createButtonTranslator(), core.getGuiSystem()));
    // The window must not keep the peer alive.
    boost::weak_ptr<network::UdpPeer> weakPeer = udpPeer;
    settingsWindows.push_back(
        boost::make_shared<tolvek::ConnectionWindowHandler>(layouts.get("Connection.layout"), settings, [weakPeer] {
            boost::shared_ptr<network::UdpPeer> peer = weakPeer.lock();
            return peer ? peer->localPort() : -1;
        }));
    for (const auto& window : settingsWindows)
    {
        core.addInputHandler(window, "Menu");
        core.addInputHandler(window, "Pause");
    }
}

// The message rules read the lobby's rows and settings, and the stage below them.
boost::shared_ptr<const tolvek_network::SessionFacts> createSessionFacts(
    boost::shared_ptr<tolvek::StageHandler> stageHandler)
{
    return boost::make_shared<tolvek_network::LobbyFacts>(tolvek::PlayersState::getInstance(),
                                                          tolvek::GameSettings::getInstance(),
                                                          boost::make_shared<tolvek::StageFacts>(stageHandler));
}

// Steps 2 to 23 of the start-up; every object is released in reverse order of
// creation when this returns, also when it throws.
void runGame()
{
    // Crashes are captured from here on, the renderer's start-up included; the
    // observer that sends the reports joins once the network exists.
    boost::shared_ptr<crash_report::CrashReportSystem> crashReports = crash_report::CrashReportSystem::getInstance();

    probePort();

    boost::shared_ptr<steam::SteamSystem> steamSystem = steam::SteamSystem::getInstance();
    tolvek::registerSteamStats(*steamSystem);

    boost::shared_ptr<tolvek::ProgramDataFolderHandler> folders =
        boost::make_shared<tolvek::ProgramDataFolderHandler>();

    boost::shared_ptr<core::Core> core = core::Core::getInstance();
    // The engine root outlives the program's objects and is shut down after them.
    AtScopeEnd coreShutdown([core] { core->shutdown(); });
    // The message log's widgets belong to the GUI: the log lets go of them
    // before the core shuts the GUI down.
    AtScopeEnd messageLogRelease([] { tolvek::MessageSystem::releaseInstance(); });
    core->initialise("Ombrix", folders->getSetupFolder(), DATA_FOLDER);
    core->addResourceFolder(std::string(DATA_FOLDER) + core::Core::RESOURCES_FOLDER);
    // The renderer's shadow set-up compiles programs that come with the renderer.
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(OMBRIX_OGRE_SHADOW_VOLUME_FOLDER, "FileSystem",
                                                                   Ogre::RGN_INTERNAL);
    core->initialiseResourceGroups();

    createNamedSystems(*core);
    createStates(*core);

    core->addSoundAttenuator(boost::make_shared<core::BarrierSoundAttenuator>(core->getCollisionTester(), 0.5f),
                             DEFAULT);

    boost::shared_ptr<graphics::GraphicsSystem> graphics = core->getGraphicsSystem();
    setUpScene(*graphics);

    boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading = createDeferredShading(*graphics);

    boost::shared_ptr<tolvek::ScreenshotHandler> screenshots =
        boost::make_shared<tolvek::ScreenshotHandler>(graphics->getRenderWindow(), folders->getScreenshotsFolder());
    core->addInputHandler(screenshots, DEFAULT);

    const tolvek::MenuScene menuScene = tolvek::createMenuScene(core);
    // The menu's background is taken down while the core still runs: its music
    // streams on a thread of the audio library, and its objects hold sounds
    // that must go before the library shuts down at exit.
    AtScopeEnd menuSceneRelease([loader = menuScene.loader] { loader->unload(); });
    boost::shared_ptr<tolvek::TolvekSave> settings =
        boost::make_shared<tolvek::TolvekSave>(folders->getSaveFolder() + tolvek::TolvekSave::FILE_NAME);
    settings->load();
    boost::shared_ptr<tolvek::LoginSaver> loginSaver =
        boost::make_shared<tolvek::LoginSaver>(folders->getSaveFolder() + "/data.save");
    boost::shared_ptr<tolvek::GuiReturnBinding> guiReturn = boost::make_shared<tolvek::SavedGuiReturnBinding>(settings);
    // The graphics system's post-processing is taken here.

    boost::shared_ptr<tolvek::ExitTrigger> exitTrigger = boost::make_shared<tolvek::ExitTrigger>();
    core->addEventHandler(exitTrigger, DEFAULT);
    SignalRoute signalRoute(exitTrigger.get());
    boost::shared_ptr<tolvek::PlayerProfile> profile = boost::make_shared<tolvek::PlayerProfile>();
    boost::shared_ptr<tolvek::PauseHandler> pauseHandler = boost::make_shared<tolvek::PauseHandler>();
    boost::shared_ptr<tolvek::ParticleFxHandler> particleFx =
        boost::make_shared<tolvek::ParticleFxHandler>(graphics->getSceneManager(), settings);

    utils::PointerMap<std::string, gui::GuiLayout> layouts;
    boost::shared_ptr<gui::GuiLayout> loginLayout = loadLayouts(*core->getGuiSystem(), layouts);

    // The network objects; without the master server only the exit is left
    // to the player, and the loop runs with what exists so far.
    boost::shared_ptr<network::TcpClient> tcpClient = boost::make_shared<network::TcpClient>();
    boost::shared_ptr<network::UdpPeer> udpPeer = boost::make_shared<network::UdpPeer>();
    boost::shared_ptr<tolvek::ServerDownWindowHandler> serverDown;
    auto runServerDown = [&] {
        serverDown = boost::make_shared<tolvek::ServerDownWindowHandler>(loginLayout, exitTrigger);
        core->run();
    };
    const std::string masterHost = network::MasterServer::host();
    const int masterPort = network::MasterServer::port();
    boost::shared_ptr<network::AsioUdpAddress> masterAddress;
    try
    {
        masterAddress = boost::make_shared<network::AsioUdpAddress>(masterHost, masterPort);
    }
    catch (const std::exception&)
    {
        runServerDown();
        return;
    }
    auto observeBoth = [&](const auto& observer) {
        tcpClient->addObserver(observer);
        udpPeer->addObserver(observer);
    };
    boost::shared_ptr<network::KeepAliveClient> keepAlive =
        boost::make_shared<network::KeepAliveClient>(masterAddress, KEEP_ALIVE_TCP_SECONDS, KEEP_ALIVE_UDP_SECONDS);
    observeBoth(keepAlive);
    boost::shared_ptr<game_network::ConnectionClient> connectionClient =
        boost::make_shared<game_network::ConnectionClient>(masterAddress);
    observeBoth(connectionClient);
    boost::shared_ptr<network::PingClient> pingClient = boost::make_shared<network::PingClient>();
    observeBoth(pingClient);
    boost::shared_ptr<game_network::UdpPunchThroughClient> punchThroughClient =
        boost::make_shared<game_network::UdpPunchThroughClient>();
    observeBoth(punchThroughClient);
    boost::shared_ptr<network::CrashReportClient> crashReportClient =
        boost::make_shared<network::CrashReportClient>(VERSION);
    tcpClient->addObserver(crashReportClient);
    crash_report::CrashReportSystem::addObserver(crashReportClient);
    boost::shared_ptr<tolvek_network::TolvekClient> tolvekClient =
        boost::make_shared<tolvek_network::TolvekClient>(punchThroughClient);
    // The client's observers hold the client: they are let go before the
    // engine shuts down, so that both are freed.
    AtScopeEnd observersRelease([tolvekClient] { tolvekClient->releaseObservers(); });
    observeBoth(tolvekClient);
    // Pings are answered reliably only to the master server, the host and admitted peers.
    boost::weak_ptr<tolvek_network::TolvekClient> session = tolvekClient;
    pingClient->setKnownAddressTest([masterAddress, session](boost::shared_ptr<network::UdpAddress> address) {
        boost::shared_ptr<tolvek_network::TolvekClient> client = session.lock();
        return masterAddress->equals(address) || (client && client->isKnownAddress(address));
    });

    // Without the fixed port the peer finds a port itself.
    udpPeer->start(settings->useFixedPort ? settings->fixedPort : -1);
    try
    {
        tcpClient->connect(masterHost, masterPort);
    }
    catch (const std::exception&)
    {
        runServerDown();
        return;
    }
    core->addEventHandler(tolvekClient, DEFAULT);

    // The game systems come first here.
    // The lobby's default settings allow every stage of the database.
    tolvek::GameSettings::setStageCount([] { return tolvek::StageDatabase::getInstance()->getStageCount(); });
    boost::shared_ptr<tolvek::StageHandler> stageHandler = createStageHandler(core, tolvekClient, menuScene);
    boost::shared_ptr<const tolvek_network::SessionFacts> sessionFacts = createSessionFacts(stageHandler);
    tolvekClient->setSessionFacts(sessionFacts);
    const tolvek::GameSystemsParts systemsParts{core, tolvekClient, stageHandler, sessionFacts, settings, particleFx};
    tolvek::GameSystems gameSystems = tolvek::createGameSystems(systemsParts);
    tolvek::addInsanityEffects(gameSystems, systemsParts, deferredShading);
    boost::shared_ptr<tolvek::VoiceChatHandler> voiceChat = tolvek::createVoiceChat(systemsParts, gameSystems);
    // Voice chat stops its capture and its streams before anything it reads goes.
    AtScopeEnd voiceChatRelease([voiceChat] { voiceChat->release(); });
    boost::shared_ptr<tolvek::AutomaticLoginHandler> automaticLogin = boost::make_shared<tolvek::AutomaticLoginHandler>(
        loginLayout, layouts.get("Title.layout"), loginSaver, profile, tolvekClient);
    tolvekClient->addObserver(automaticLogin);
    automaticLogin->login();
    boost::shared_ptr<tolvek::TitleWindowHandler> titleWindow = boost::make_shared<tolvek::TitleWindowHandler>(
        layouts.get("Title.layout"), layouts.get("Host.layout"), layouts.get("Join.layout"),
        layouts.get("Options.layout"), loginLayout, layouts.get("Credits.layout"), tolvekClient, exitTrigger,
        loginSaver, profile);
    stageHandler->connectStageUnloaded([particleFx] { particleFx->clearSceneNode(); });
    // The credits window comes first among the windows that close on Escape.
    addOptionsWindows(*core, layouts, settings, deferredShading, particleFx, voiceChat, udpPeer);
    boost::shared_ptr<tolvek::ProfileWindowHandler> profileWindow = boost::make_shared<tolvek::ProfileWindowHandler>(
        layouts.get("_Profile.layout"), profile, tolvekClient, guiReturn);
    core->addInputHandler(profileWindow, "Menu");
    core->addInputHandler(profileWindow, "Pause");
    tolvekClient->addObserver(profileWindow);
    boost::shared_ptr<tolvek::LoginWindowHandler> loginWindow = boost::make_shared<tolvek::LoginWindowHandler>(
        loginLayout, layouts.get("Title.layout"), layouts.get("Register.layout"), layouts.get("Forgot.layout"),
        layouts.get("Options.layout"), tolvekClient, profile, exitTrigger, loginSaver);
    tolvekClient->addObserver(loginWindow);
    boost::shared_ptr<tolvek::WarningMessageHandler> warning =
        boost::make_shared<tolvek::WarningMessageHandler>(layouts.get("Warning.layout"));
    boost::shared_ptr<tolvek::ResetPasswordWindowHandler> resetPasswordWindow =
        boost::make_shared<tolvek::ResetPasswordWindowHandler>(layouts.get("Forgot.layout"), tolvekClient, warning,
                                                               guiReturn);
    tolvekClient->addObserver(resetPasswordWindow);
    core->addInputHandler(resetPasswordWindow, DEFAULT);
    boost::shared_ptr<tolvek::RegisterWindowHandler> registerWindow = boost::make_shared<tolvek::RegisterWindowHandler>(
        layouts.get("Register.layout"), loginLayout, tolvekClient, guiReturn);
    tolvekClient->addObserver(registerWindow);
    core->addInputHandler(registerWindow, DEFAULT);
    // The lobby and the other game windows are built here.
    tolvek::LobbyWindows lobbyWindows = tolvek::buildLobbyWindows(
        core, layouts, tolvekClient, stageHandler, guiReturn, tolvek::StageDatabase::getInstance());
    buildSessionWindows(core, layouts, tolvekClient, stageHandler, guiReturn);
    tolvek::wireGameWindows({core, &layouts, tolvekClient, stageHandler, settings, pauseHandler, profile, exitTrigger,
                             lobbyWindows.lobby,
                             boost::make_shared<tolvek::GameStateSelection>(gameSystems.state.stateHandler,
                                                                            gameSystems.state.loader)});
    tolvek::addGameEndingRooms(gameSystems, systemsParts);
    tolvek::wireAchievements({core, &layouts, tolvekClient, stageHandler, gameSystems.endGame, gameSystems.death,
                              gameSystems.state.loader, steamSystem});
    tolvek::wirePlayersStats(
        {core, tolvekClient, stageHandler, settings, lobbyWindows.kickHandler, gameSystems.state.facts});

    // Each return to the lobby logs what the world holds: long runs of games
    // compare these lines to find what a game leaves behind.
    boost::shared_ptr<tolvek::WorldCountsLog> worldCounts =
        boost::make_shared<tolvek::WorldCountsLog>(menuScene.loader);
    core->addEventHandler(worldCounts, DEFAULT);
    boost::weak_ptr<tolvek::WorldCountsLog> countsLog = worldCounts;
    stageHandler->connectStageUnloaded([countsLog] {
        if (boost::shared_ptr<tolvek::WorldCountsLog> log = countsLog.lock())
            log->onStageUnloaded();
    });

    core->addEventHandler(tolvek::MessageSystem::getInstance(), DEFAULT);
    tolvek::ItemDatabase::getInstance()->load();

    core->run();
}

void deleteLogManager(Ogre::LogManager* logManager)
{
    OGRE_DELETE logManager;
}

} // namespace

int main()
{
    // The renderer's log exists before anything else, so the renderer writes
    // into it; failures before this point are not caught.
    std::unique_ptr<Ogre::LogManager, void (*)(Ogre::LogManager*)> logManager(OGRE_NEW Ogre::LogManager(),
                                                                              deleteLogManager);
    logManager->createLog(LOG_FILE, true, false, false);
    try
    {
        runGame();
    }
    catch (const std::exception& error)
    {
        logManager->logMessage(error.what(), Ogre::LML_NORMAL);
        std::cout << ERROR_MESSAGE << SUPPORT_HINT << std::endl;
        utils::pauseConsole();
    }
    return 0;
}
