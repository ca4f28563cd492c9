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

#include "app/tolvek/AccountsWiring.h"
#include "app/tolvek/AchievementsWiring.h"
#include "app/tolvek/GameStateSelection.h"
#include "app/tolvek/GameSystemsWiring.h"
#include "app/tolvek/GameWindowsWiring.h"
#include "app/tolvek/LobbyWiring.h"
#include "app/tolvek/MenuSceneLoader.h"
#include "app/tolvek/ObserverPlaces.h"
#include "app/tolvek/OptionsWiring.h"
#include "app/tolvek/PauseHandler.h"
#include "app/tolvek/PlayersStatsWiring.h"
#include "app/tolvek/ProgramDataFolderHandler.h"
#include "app/tolvek/ScreenshotHandler.h"
#include "app/tolvek/ServerDownWindowHandler.h"
#include "app/tolvek/SessionWindowsWiring.h"
#include "app/tolvek/VoiceChatWiring.h"
#include "app/tolvek/WorldCounts.h"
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
#include "game/accounts/AutomaticLoginHandler.h"
#include "game/accounts/ExitTrigger.h"
#include "game/accounts/GuiReturnBinding.h"
#include "game/accounts/LoginSaver.h"
#include "game/accounts/PlayerProfile.h"
#include "game/accounts/SteamStats.h"
#include "game/rules/ItemDatabase.h"
#include "game/rules/StageDatabase.h"
#include "game/rules/StageHandler.h"
#include "game/session/MessageSystem.h"
#include "game/session/SessionFacts.h"
#include "game/session/TolvekClient.h"
#include "game/session/TolvekSave.h"
#include "game/session/VoiceChatHandler.h"
#include "game/ui/ParticleFxHandler.h"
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

// The layouts the entry loads, in this order. A name with no file in the game
// data loads as an empty layout: StageSelection.layout has none.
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

boost::shared_ptr<steam::SteamSystem> startSteam()
{
    boost::shared_ptr<steam::SteamSystem> steamSystem = steam::SteamSystem::getInstance();
    tolvek::registerSteamStats(*steamSystem);
    return steamSystem;
}

// The engine with the game's data, its named systems and states, and sounds
// muffled by what stands between them and the listener.
void startEngine(core::Core& core, const tolvek::ProgramDataFolderHandler& folders)
{
    core.initialise("Ombrix", folders.getSetupFolder(), DATA_FOLDER);
    core.addResourceFolder(std::string(DATA_FOLDER) + core::Core::RESOURCES_FOLDER);
    // The renderer's shadow set-up compiles programs that come with the renderer.
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(OMBRIX_OGRE_SHADOW_VOLUME_FOLDER, "FileSystem",
                                                                   Ogre::RGN_INTERNAL);
    core.initialiseResourceGroups();
    createNamedSystems(core);
    createStates(core);
    core.addSoundAttenuator(boost::make_shared<core::BarrierSoundAttenuator>(core.getCollisionTester(), 0.5f),
                            DEFAULT);
}

// The scene's shadows and camera, then the game's materials and passes on the
// camera's viewport; the shading system keeps the generator and the factory.
boost::shared_ptr<deferred_shading::DeferredShadingSystem> setUpGraphics(core::Core& core)
{
    boost::shared_ptr<graphics::GraphicsSystem> graphics = core.getGraphicsSystem();
    setUpScene(*graphics);
    return boost::make_shared<deferred_shading::DeferredShadingSystem>(
        graphics->getCamera()->getViewport(),
        boost::make_shared<tolvek_deferred_shading::TolvekMaterialGeneratorImpl>(),
        boost::make_shared<tolvek_deferred_shading::TolvekPassPropertiesFactory>());
}

boost::shared_ptr<tolvek::ScreenshotHandler> addScreenshots(core::Core& core,
                                                            const tolvek::ProgramDataFolderHandler& folders)
{
    boost::shared_ptr<tolvek::ScreenshotHandler> screenshots = boost::make_shared<tolvek::ScreenshotHandler>(
        core.getGraphicsSystem()->getRenderWindow(), folders.getScreenshotsFolder());
    core.addInputHandler(screenshots, DEFAULT);
    return screenshots;
}

boost::shared_ptr<tolvek::TolvekSave> loadSettings(const tolvek::ProgramDataFolderHandler& folders)
{
    boost::shared_ptr<tolvek::TolvekSave> settings =
        boost::make_shared<tolvek::TolvekSave>(folders.getSaveFolder() + tolvek::TolvekSave::FILE_NAME);
    settings->load();
    return settings;
}

boost::shared_ptr<tolvek::ExitTrigger> addExitTrigger(core::Core& core)
{
    boost::shared_ptr<tolvek::ExitTrigger> exitTrigger = boost::make_shared<tolvek::ExitTrigger>();
    core.addEventHandler(exitTrigger, DEFAULT);
    return exitTrigger;
}

// Shows the title, disabled until the login, and the login window, whose
// layout is returned.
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

// Without the master server only the exit is left to the player, and the
// loop runs with what exists so far.
void runServerDown(core::Core& core, boost::shared_ptr<gui::GuiLayout> loginLayout,
                   boost::shared_ptr<tolvek::ExitTrigger> exitTrigger)
{
    const boost::shared_ptr<tolvek::ServerDownWindowHandler> serverDown =
        boost::make_shared<tolvek::ServerDownWindowHandler>(loginLayout, exitTrigger);
    core.run();
}

// The network objects: the master server's address, the clients that keep
// the connection, answer pings, punch through to peers and send crash reports,
// and the game client over them all.
class ProgramNetwork
{
public:
    // False when the master server's name does not resolve.
    bool findMaster()
    {
        try
        {
            masterAddress = boost::make_shared<network::AsioUdpAddress>(masterHost, masterPort);
            return true;
        }
        catch (const std::exception&)
        {
            return false;
        }
    }

    void createClients()
    {
        keepAlive = boost::make_shared<network::KeepAliveClient>(masterAddress, KEEP_ALIVE_TCP_SECONDS,
                                                                 KEEP_ALIVE_UDP_SECONDS);
        observeBoth(keepAlive);
        connectionClient = boost::make_shared<game_network::ConnectionClient>(masterAddress);
        observeBoth(connectionClient);
        pingClient = boost::make_shared<network::PingClient>();
        observeBoth(pingClient);
        punchThroughClient = boost::make_shared<game_network::UdpPunchThroughClient>();
        observeBoth(punchThroughClient);
        crashReportClient = boost::make_shared<network::CrashReportClient>(VERSION);
        tcpClient->addObserver(crashReportClient);
        crash_report::CrashReportSystem::addObserver(crashReportClient);
        client = boost::make_shared<tolvek_network::TolvekClient>(punchThroughClient);
        observeBoth(client);
        // Pings are answered reliably only to the master server, the host and admitted peers.
        boost::weak_ptr<tolvek_network::TolvekClient> session = client;
        boost::shared_ptr<network::AsioUdpAddress> master = masterAddress;
        pingClient->setKnownAddressTest([master, session](boost::shared_ptr<network::UdpAddress> address) {
            boost::shared_ptr<tolvek_network::TolvekClient> held = session.lock();
            return master->equals(address) || (held && held->isKnownAddress(address));
        });
    }

    // Opens the peer's port (without the fixed port the peer finds a port
    // itself) and connects to the master server; false when that fails.
    bool connect(const tolvek::TolvekSave& settings)
    {
        udpPeer->start(settings.useFixedPort ? settings.fixedPort : -1);
        try
        {
            tcpClient->connect(masterHost, masterPort);
            return true;
        }
        catch (const std::exception&)
        {
            return false;
        }
    }

    const boost::shared_ptr<network::TcpClient> tcpClient = boost::make_shared<network::TcpClient>();
    const boost::shared_ptr<network::UdpPeer> udpPeer = boost::make_shared<network::UdpPeer>();
    const std::string masterHost = network::MasterServer::host();
    const int masterPort = network::MasterServer::port();
    boost::shared_ptr<network::AsioUdpAddress> masterAddress;
    boost::shared_ptr<network::KeepAliveClient> keepAlive;
    boost::shared_ptr<game_network::ConnectionClient> connectionClient;
    boost::shared_ptr<network::PingClient> pingClient;
    boost::shared_ptr<game_network::UdpPunchThroughClient> punchThroughClient;
    boost::shared_ptr<network::CrashReportClient> crashReportClient;
    boost::shared_ptr<tolvek_network::TolvekClient> client;

private:
    template <class T> void observeBoth(const boost::shared_ptr<T>& observer)
    {
        tcpClient->addObserver(observer);
        udpPeer->addObserver(observer);
    }
};

// The stage handler hears every peer message first and ticks in every
// state; the message rules learn the stage from it.
boost::shared_ptr<tolvek::StageHandler> createStageHandler(boost::shared_ptr<core::Core> core,
                                                           boost::shared_ptr<tolvek_network::TolvekClient> client,
                                                           const tolvek::MenuScene& menuScene)
{
    boost::shared_ptr<tolvek::StageHandler> stageHandler = boost::make_shared<tolvek::StageHandler>(
        core, menuScene.sceneBuilder, menuScene.sceneFactory, menuScene.loader, client);
    client->addObserver(stageHandler, tolvek::observer_place::STAGE_HANDLER);
    core->addEventHandler(stageHandler, DEFAULT);
    return stageHandler;
}

// Each return to the lobby logs what the world holds: long runs of games
// compare these lines to find what a game leaves behind.
boost::shared_ptr<tolvek::WorldCountsLog> addWorldCounts(core::Core& core, const tolvek::MenuScene& menuScene,
                                                         tolvek::StageHandler& stageHandler)
{
    boost::shared_ptr<tolvek::WorldCountsLog> worldCounts =
        boost::make_shared<tolvek::WorldCountsLog>(menuScene.loader);
    core.addEventHandler(worldCounts, DEFAULT);
    boost::weak_ptr<tolvek::WorldCountsLog> countsLog = worldCounts;
    stageHandler.connectStageUnloaded([countsLog] {
        if (boost::shared_ptr<tolvek::WorldCountsLog> log = countsLog.lock())
            log->onStageUnloaded();
    });
    return worldCounts;
}

// The start-up, one step a line; every object is released in reverse order
// of creation when this returns, also when it throws.
void runGame()
{
    // Crashes are captured from here on, the renderer's start-up included; the
    // observer that sends the reports joins once the network exists.
    const boost::shared_ptr<crash_report::CrashReportSystem> crashReports =
        crash_report::CrashReportSystem::getInstance();
    probePort();
    const boost::shared_ptr<steam::SteamSystem> steamSystem = startSteam();
    const boost::shared_ptr<tolvek::ProgramDataFolderHandler> folders =
        boost::make_shared<tolvek::ProgramDataFolderHandler>();

    const boost::shared_ptr<core::Core> core = core::Core::getInstance();
    // The engine root outlives the program's objects and is shut down after them.
    AtScopeEnd coreShutdown([core] { core->shutdown(); });
    // The message log's widgets belong to the GUI: the log lets go of them
    // before the core shuts the GUI down.
    AtScopeEnd messageLogRelease([] { tolvek::MessageSystem::releaseInstance(); });
    startEngine(*core, *folders);
    const boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading = setUpGraphics(*core);
    const boost::shared_ptr<tolvek::ScreenshotHandler> screenshots = addScreenshots(*core, *folders);

    const tolvek::MenuScene menuScene = tolvek::createMenuScene(core);
    // The menu's background is taken down while the core still runs: its music
    // streams on a thread of the audio library, and its objects hold sounds
    // that must go before the library shuts down at exit.
    AtScopeEnd menuSceneRelease([loader = menuScene.loader] { loader->unload(); });
    const boost::shared_ptr<tolvek::TolvekSave> settings = loadSettings(*folders);
    const boost::shared_ptr<tolvek::LoginSaver> loginSaver =
        boost::make_shared<tolvek::LoginSaver>(folders->getSaveFolder() + "/data.save");
    const boost::shared_ptr<tolvek::GuiReturnBinding> guiReturn =
        boost::make_shared<tolvek::SavedGuiReturnBinding>(settings);
    const boost::shared_ptr<tolvek::ExitTrigger> exitTrigger = addExitTrigger(*core);
    SignalRoute signalRoute(exitTrigger.get());
    const boost::shared_ptr<tolvek::PlayerProfile> profile = boost::make_shared<tolvek::PlayerProfile>();
    const boost::shared_ptr<tolvek::PauseHandler> pauseHandler = boost::make_shared<tolvek::PauseHandler>();
    const boost::shared_ptr<tolvek::ParticleFxHandler> particleFx =
        boost::make_shared<tolvek::ParticleFxHandler>(core->getGraphicsSystem()->getSceneManager(), settings);
    utils::PointerMap<std::string, gui::GuiLayout> layouts;
    const boost::shared_ptr<gui::GuiLayout> loginLayout = loadLayouts(*core->getGuiSystem(), layouts);

    ProgramNetwork network;
    if (!network.findMaster())
    {
        runServerDown(*core, loginLayout, exitTrigger);
        return;
    }
    network.createClients();
    const boost::shared_ptr<tolvek_network::TolvekClient> client = network.client;
    // The client's observers hold the client: they are let go before the
    // engine shuts down, so that both are freed.
    AtScopeEnd observersRelease([client] { client->releaseObservers(); });
    if (!network.connect(*settings))
    {
        runServerDown(*core, loginLayout, exitTrigger);
        return;
    }
    core->addEventHandler(client, DEFAULT);

    // The game systems come first.
    tolvek::allowEveryStage();
    const boost::shared_ptr<tolvek::StageHandler> stageHandler = createStageHandler(core, client, menuScene);
    const boost::shared_ptr<const tolvek_network::SessionFacts> sessionFacts = tolvek::lobbyFacts(stageHandler);
    client->setSessionFacts(sessionFacts);
    const tolvek::GameSystemsParts systemsParts{core, client, stageHandler, sessionFacts, settings, particleFx};
    tolvek::GameSystems gameSystems = tolvek::createGameSystems(systemsParts);
    tolvek::addInsanityEffects(gameSystems, systemsParts, deferredShading);
    const boost::shared_ptr<tolvek::VoiceChatHandler> voiceChat = tolvek::createVoiceChat(systemsParts, gameSystems);
    // Voice chat stops its capture and its streams before anything it reads goes.
    AtScopeEnd voiceChatRelease([voiceChat] { voiceChat->release(); });

    // Then the windows.
    const tolvek::AccountsParts accounts{core, &layouts, client, profile, loginSaver, exitTrigger, guiReturn};
    const boost::shared_ptr<tolvek::AutomaticLoginHandler> automaticLogin = tolvek::startAutomaticLogin(accounts);
    const boost::shared_ptr<tolvek::TitleWindowHandler> titleWindow = boost::make_shared<tolvek::TitleWindowHandler>(
        layouts.get("Title.layout"), layouts.get("Host.layout"), layouts.get("Join.layout"),
        layouts.get("Options.layout"), loginLayout, layouts.get("Credits.layout"), client, exitTrigger, loginSaver,
        profile);
    stageHandler->connectStageUnloaded([particleFx] { particleFx->clearSceneNode(); });
    // The credits window comes first among the windows that close on Escape.
    tolvek::wireOptionsWindows({core, &layouts, settings, deferredShading, particleFx, voiceChat, network.udpPeer});
    const tolvek::AccountWindows accountWindows = tolvek::wireAccountWindows(accounts);
    const tolvek::LobbyWindows lobbyWindows = tolvek::buildLobbyWindows(core, layouts, client, stageHandler, guiReturn,
                                                                        tolvek::StageDatabase::getInstance());
    tolvek::wireSessionWindows(core, layouts, client, stageHandler, guiReturn);
    tolvek::wireGameWindows({core, &layouts, client, stageHandler, settings, pauseHandler, profile, exitTrigger,
                             lobbyWindows.lobby,
                             boost::make_shared<tolvek::GameStateSelection>(gameSystems.state.stateHandler,
                                                                            gameSystems.state.loader)});
    tolvek::addGameEndingRooms(gameSystems, systemsParts);
    tolvek::wireAchievements({core, &layouts, client, stageHandler, gameSystems.endGame, gameSystems.death,
                              gameSystems.state.loader, steamSystem});
    tolvek::wirePlayersStats({core, client, stageHandler, settings, lobbyWindows.kickHandler, gameSystems.state.facts});
    const boost::shared_ptr<tolvek::WorldCountsLog> worldCounts = addWorldCounts(*core, menuScene, *stageHandler);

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
