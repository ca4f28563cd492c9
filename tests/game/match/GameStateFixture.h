/*
 * Builds a real stage, survivors and monsters on MonsterFixture, then wires a GameStateHandler and
 * a GameNetworkHandler to fakes that record what reaches them. receive() and receiveMaster() wrap
 * a message as a UDP or TCP packet and hand it to the state handler first and the network handler
 * second, so both react to the same packet. Fake controllers and the grab constraints write to one
 * shared log, so their relative order shows in a single sequence. Sends, loader entries, kills and
 * shown messages each keep their own log. PlayersState is a shared singleton that SetUp fills with
 * blank rows and TearDown empties.
 */
#pragma once

// A loaded stage, survivors and monsters built as the game builds them,
// controllers that note what reaches them, a loader that records its creation
// entries, and an outbox that keeps what would be sent.

#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/signals2/signal.hpp>
#include <OgreSceneManager.h>

#include "engine/media/audio/Sound.h"
#include "engine/world/generic_character/CharacterActionsFactory.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/scenes/Scene.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/CharacterNames.h"
#include "game/characters/survivors/Die.h"
#include "game/characters/survivors/Flashlight.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/HumanActions.h"
#include "game/characters/survivors/HumanController.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/monsters/LocalAiMonsterController.h"
#include "game/characters/monsters/LocalMonsterController.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/MonsterFixture.h"
#include "game/characters/SurvivorFixture.h"
#include "game/characters/survivors/NoSurvivorActions.h"
#include "game/characters/survivors/RemotePlayerHumanController.h"
#include "game/characters/monsters/RemotePlayerMonsterController.h"
#include "game/characters/RuleServices.h"
#include "game/characters/survivors/Sprint.h"
#include "game/rules/Stage.h"
#include "game/rules/StageFixture.h"
#include "game/match/GameNetworkHandler.h"
#include "game/match/GameStateHandler.h"
#include "game/match/GameStateOutbox.h"
#include "game/session/MessageSystem.h"
#include "game/match/MonsterKindViews.h"
#include "game/session/SessionHarness.h"
#include "game/protocol/CharactersGameState.h"
#include "game/protocol/DeadHumanData.h"
#include "game/protocol/DestroyedObjectsGameState.h"
#include "game/protocol/HumanInfo.h"
#include "game/protocol/MonsterActionRequest.h"
#include "game/protocol/ObjectsGameState.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/PlayersState.h"
#include "harness/FakeSound.h"

namespace game_state_test
{

// Everything the fakes saw, in order.
typedef std::vector<std::string> Log;

// Reports whatever kind it was built with and counts applied records without reading them. On
// release it logs "release <type> body" or "release <type> keep" into the fixture's shared log.
class FakeHumanController : public tolvek::HumanController
{
public:
    FakeHumanController(boost::shared_ptr<tolvek::Human> human, int kind, Log& log)
        : HumanController(human), kind(kind), log(log)
    {
    }
    int getKind() const override { return kind; }
    void applyHumanInfo(boost::shared_ptr<tolvek::HumanInfo>) override { ++applied; }
    void release(bool removeBody) override
    {
        log.push_back("release " + std::to_string(human->getType()) + (removeBody ? " body" : " keep"));
    }
    int kind;
    // Counts how many records were applied. Their content is dropped.
    int applied = 0;
    // Refers to the fixture's log, which must outlive the controller.
    Log& log;
};

// A monster controller that reports the given kind and counts applied monster records. On
// deactivation it logs "monster out <kind>" into the shared log, where the unload order is
// checked.
class FakeMonsterController : public tolvek::LocalMonsterController
{
public:
    FakeMonsterController(boost::shared_ptr<tolvek::Monster> monster, int kind, Log& log)
        : LocalMonsterController(monster), kind(kind), log(log)
    {
    }
    int getKind() const override { return kind; }
    void deactivate() override { log.push_back("monster out " + std::to_string(kind)); }
    void applyMonsterInfo(boost::shared_ptr<tolvek::MonsterInfo>) override { ++applied; }
    int kind;
    int applied = 0;
    Log& log;
};

// Answers as host with player id 0 unless a test changes the fields, and turns each send into one
// line. Characters snapshots append each human's type and objects messages each object's id, so
// "to all 13 0 2" is a snapshot of types 0 and 2.
class RecordingOutbox : public tolvek::GameStateOutbox
{
public:
    bool isHost() const override { return host; }
    int localPlayerId() const override { return playerId; }
    void sendToHost(boost::shared_ptr<tolvek::HumanInfo> info) override
    {
        sent.push_back("to host 17 type " + std::to_string(info->type));
    }
    void sendToHost(boost::shared_ptr<tolvek::MonsterActionRequest>) override { sent.push_back("to host 18"); }
    void sendToHost(boost::shared_ptr<tolvek::PlayerJoinedGame> joined) override
    {
        sent.push_back("to host 12 player " + std::to_string(joined->playerId));
    }
    void sendToAll(boost::shared_ptr<tolvek::CharactersGameState> state) override
    {
        std::string types;
        for (const auto& human : state->humans)
            types += " " + std::to_string(human->type);
        sent.push_back("to all 13" + types);
    }
    void sendToAll(boost::shared_ptr<tolvek::ObjectsGameState> state) override
    {
        std::string ids;
        for (const auto& object : state->objects)
            ids += " " + std::to_string(object->id);
        sent.push_back("to all 14" + ids);
    }
    void sendToAll(boost::shared_ptr<tolvek::DestroyedObjectsGameState>) override { sent.push_back("to all 15"); }

    bool host = true;
    int playerId = 0;
    Log sent;
};

// Records each kill as "<type> silent" or "<type> counted".
class RecordingDeaths : public tolvek::NoDeaths
{
public:
    void kill(tolvek::CharacterType type, bool silent) override
    {
        kills.push_back(std::to_string(type) + (silent ? " silent" : " counted"));
    }
    Log kills;
};

// Logs each clearing into the shared log, so the clearing's place before or after the monster and
// survivor teardown can be checked.
class RecordingGrabs : public tolvek::GrabConstraints
{
public:
    explicit RecordingGrabs(Log& log) : log(log) {}
    void clearConstraints() override { log.push_back("constraints"); }
    Log& log;
};

// Writes one line per call: the body's actor id, a colon, then each item id.
class RecordingBodyItems : public tolvek::BodyItems
{
public:
    void addItems(tolvek::Human& body, const std::vector<int>& ids) override
    {
        std::string line = std::to_string(body.getActor()->getId()) + ":";
        for (int id : ids)
            line += " " + std::to_string(id);
        added.push_back(line);
    }
    Log added;
};

// Gives the same ghost flag for every monster. connectForms ties the given slot to the forms
// signal, so firing forms(flag) reaches every slot connected so far. tellStatue keeps the type of
// each human reported.
class RecordingViews : public tolvek::MonsterKindViews
{
public:
    bool isGhost(const tolvek::Monster&) const override { return ghost; }
    FormConnections connectForms(tolvek::Monster&, const FormSlot& slot) override
    {
        FormConnections connections;
        connections.ghost = forms.connect(slot);
        return connections;
    }
    void tellStatue(tolvek::Monster&, boost::shared_ptr<tolvek::Human> human) override
    {
        told.push_back(human->getType());
    }
    bool ghost = false;
    std::vector<int> told;
    boost::signals2::signal<void(bool)> forms;
};

// Declared ahead so FakeLoader can hold a reference. The loader's method bodies that call the
// fixture are defined after the class is complete.
class GameStateFixture;

// Records its entries; survivors come from the fixture.
class FakeLoader : public tolvek::CharacterLoader
{
public:
    // Keeps the handler as well as passing it to the base, because createRemoteHuman and
    // createDeadRemoteHuman register humans with it directly.
    FakeLoader(GameStateFixture& fixture, boost::shared_ptr<tolvek::CharacterHandler> handler,
               boost::shared_ptr<core::Core> engine)
        : CharacterLoader(handler, boost::make_shared<tolvek::NoScareTrapReset>(),
                          boost::make_shared<tolvek::NoSurvivorActions>(),
                          boost::make_shared<tolvek::NoInsanityReset>(),
                          boost::make_shared<tolvek::NoDustParticles>(), nullptr, engine),
          fixture(fixture), handler(handler)
    {
    }

    // Only logs "local survivor <type> at <spawn key>", with " woods" when flagged, and returns no
    // controller.
    boost::shared_ptr<tolvek::LocalPlayerHumanController> createLocalHuman(tolvek::CharacterType type,
                                                                           const scenes::SpawnPoint& point,
                                                                           bool blackLakeWoods) override
    {
        calls.push_back("local survivor " + std::to_string(type) + " at " + where(point) + flag(blackLakeWoods));
        return nullptr;
    }
    // Defined below the fixture because it calls makeHuman.
    boost::shared_ptr<tolvek::RemotePlayerHumanController> createRemoteHuman(tolvek::CharacterType type,
                                                                             bool blackLakeWoods) override;
    boost::shared_ptr<tolvek::RemotePlayerHumanController>
    createDeadRemoteHuman(const tolvek::DeadHumanData& data, bool blackLakeWoods) override;
    // The three monster creators differ only in the label and controller kind they give monster().
    boost::shared_ptr<tolvek::MonsterController> createLocalMonster(tolvek::CharacterType type,
                                                                    const scenes::SpawnPoint& point, bool blw,
                                                                    bool factory, const std::string& name) override
    {
        return monster("local", type, point, blw, factory, name, tolvek::MonsterController::LOCAL_PLAYER);
    }
    boost::shared_ptr<tolvek::MonsterController> createAiMonster(tolvek::CharacterType type,
                                                                 const scenes::SpawnPoint& point, bool blw,
                                                                 bool factory, const std::string& name) override
    {
        return monster("computer", type, point, blw, factory, name, tolvek::MonsterController::COMPUTER);
    }
    boost::shared_ptr<tolvek::MonsterController> createRemoteMonster(tolvek::CharacterType type,
                                                                     const scenes::SpawnPoint& point, bool blw,
                                                                     bool factory, const std::string& name) override
    {
        return monster("remote", type, point, blw, factory, name, tolvek::MonsterController::REMOTE_PLAYER);
    }

    boost::shared_ptr<tolvek::MonsterController> monster(const std::string& who, tolvek::CharacterType type,
                                                         const scenes::SpawnPoint& point, bool blw, bool factory,
                                                         const std::string& name, int kind);

    // Gives the key of the scene's spawn point at this address, or "?" if none matches.
    std::string where(const scenes::SpawnPoint& point) const;
    static std::string flag(bool blackLakeWoods) { return blackLakeWoods ? " woods" : ""; }

    // Must outlive the loader. TearDown resets the loader while the fixture still exists.
    GameStateFixture& fixture;
    boost::shared_ptr<tolvek::CharacterHandler> handler;
    Log calls;
};

// Tests choose host or client through the outbox fields, and rows through setRow and
// players->monsterType. addSurvivor and setMonster add characters without the loader, while
// anything the handlers create themselves goes through FakeLoader.
class GameStateFixture : public fixtures::MonsterFixture
{
protected:
    static constexpr const char* STAGE = "Factory";

    // The order follows what each member needs. The base provides the engine and makeMonster, the
    // loader needs the character handler and engine, and both handlers need the loader. Only BLIND
    // gets computer and remote roles here, so a test using another monster registers its own.
    // Every PlayersState row gets a blank PlayerInfo so setRow can index any row below ROWS, and
    // the message sink is redirected into shown.
    void SetUp() override
    {
        MonsterFixture::SetUp();
        stage = fixtures::loadStage(*engine, STAGE, 1234);
        loader = boost::make_shared<FakeLoader>(*this, characterHandler, engine);
        loader->getMonsterRoles().setComputer(tolvek::Monster::BLIND, [](boost::shared_ptr<tolvek::Monster> m) {
            return boost::make_shared<tolvek::LocalAiMonsterController>(m);
        });
        loader->getMonsterRoles().setRemote(tolvek::Monster::BLIND, [](boost::shared_ptr<tolvek::Monster> m) {
            return boost::make_shared<tolvek::RemotePlayerMonsterController>(m);
        });
        tolvek::GameStateHandler::Services services{deaths, characterHandler, loader, outbox, engine, bodyItems,
                                                    views};
        stateHandler = boost::make_shared<tolvek::GameStateHandler>(services);
        networkHandler = boost::make_shared<tolvek::GameNetworkHandler>(outbox, stateHandler, loader,
                                                                        boost::make_shared<RecordingGrabs>(log),
                                                                        disconnectSound);
        players = tolvek::PlayersState::getInstance();
        for (int row = 0; row < tolvek::PlayersState::ROWS; ++row)
            players->addPlayer(boost::make_shared<tolvek::PlayerInfo>());
        tolvek::setMessageSink([this](const std::string& text) { shown.push_back(text); });
    }

    // The sink captures this fixture, so it is reset first. The singleton's rows and monster type
    // are emptied so the next test starts with none. The handlers go before the humans' bodies are
    // removed, skipping any actor already destroyed. The stage is cleared only after the loader is
    // gone, and the base tears down last.
    void TearDown() override
    {
        tolvek::setMessageSink(tolvek::MessageSink());
        players->players.clear();
        players->monsterType = tolvek::NO_CHARACTER;
        networkHandler.reset();
        stateHandler.reset();
        for (auto& human : humans)
            if (!human->getActor()->isDestroyed())
                human->removeBody();
        humans.clear();
        loader.reset();
        stage->clear();
        stage.reset();
        MonsterFixture::TearDown();
    }

    // playerId indexes the rows SetUp made, so it must be below ROWS. The name defaults to empty.
    void setRow(int playerId, tolvek::CharacterType type, int slot, const std::string& name = "")
    {
        players->players[playerId]->character = type;
        players->players[playerId]->spawnSlot = slot;
        players->players[playerId]->name = name;
    }

    // Builds a survivor on a real actor, with all four move speeds at 1 and the fixture's fake
    // pick for items, batteries and bodies. The flashlight uses a real mesh entity and light.
    // Every human, whether from addSurvivor or the loader, is kept in humans so TearDown can
    // remove its body.
    boost::shared_ptr<tolvek::Human> makeHuman(tolvek::CharacterType type)
    {
        const boost::shared_ptr<old_entities::Actor> actor =
            entities->createActor("survivor", core::Core::DEFAULT, nullptr);
        auto data = boost::make_shared<generic_character::CharacterData>(actor);
        data->moveSpeed = data->crouchedMoveSpeed = data->fastMoveSpeed = data->crouchedFastMoveSpeed = 1;
        const boost::shared_ptr<tolvek::HumanAnimationNames> names = tolvek::fillHumanAnimationNames();
        const auto actions =
            generic_character::CharacterActionsFactory(fallSystem, engine->getCollisionTester()).create(data, names);
        auto humanActions = boost::make_shared<tolvek::HumanActions>();
        humanActions->pickItem = pick;
        humanActions->pickBattery = pick;
        humanActions->pickDead = pick;
        humanActions->manipulate = boost::make_shared<survivor_test::FakeManipulate>();
        humanActions->sprint = boost::make_shared<tolvek::Sprint>(data, names->running, names->runningRight,
                                                                  names->runningLeft, 5.0f, sound);
        humanActions->die = boost::make_shared<tolvek::Die>(data, names->death, sound);
        Ogre::SceneManager* scene = engine->getSceneManager();
        auto flashlight = boost::make_shared<tolvek::Flashlight>(scene->createEntity("flashlight.mesh"),
                                                                 scene->createLight(), sound,
                                                                 engine->getGraphicsSystem()->getCamera(),
                                                                 Ogre::ColourValue::White);
        auto human = boost::make_shared<tolvek::Human>(data, type, actions, humanActions, flashlight, inventory);
        human->getInfo()->type = type;
        humans.push_back(human);
        return human;
    }

    // The human joins the character handler before its controller reaches the state handler. The
    // local flag chooses the LOCAL_PLAYER or REMOTE_PLAYER kind.
    boost::shared_ptr<FakeHumanController> addSurvivor(tolvek::CharacterType type, bool local)
    {
        auto controller = boost::make_shared<FakeHumanController>(
            makeHuman(type), local ? tolvek::HumanController::LOCAL_PLAYER : tolvek::HumanController::REMOTE_PLAYER,
            log);
        characterHandler->addHuman(controller->getHuman());
        stateHandler->addHumanController(controller, local);
        return controller;
    }

    // The character type is FIRST_MONSTER_TYPE plus the monster kind, the inverse of
    // FakeLoader::monster. The controller is registered with the loader, the character handler and
    // the state handler, so loader->getMonsterController() and the state handler agree. Each call
    // replaces the last.
    boost::shared_ptr<FakeMonsterController> setMonster(int monsterKind, int controllerKind)
    {
        auto controller = boost::make_shared<FakeMonsterController>(
            makeMonster(monsterKind, tolvek::Monster::FIRST_MONSTER_TYPE + monsterKind), controllerKind, log);
        loader->setMonsterController(controller);
        characterHandler->setMonster(controller->getMonster());
        stateHandler->setMonsterController(controller);
        return controller;
    }

    // Only the state handler learns of the stage. The test file's load() tells the network handler
    // too.
    void loadStage() { stateHandler->onStageLoaded(stage); }

    // Sends from the host by default, with player id -1. A client's record or request passes
    // fromHost false and its player id. The packet comes from a fixed address and goes to the
    // state handler before the network handler.
    template <class T>
    void receive(boost::shared_ptr<T> message, bool fromHost = true, int playerId = -1)
    {
        tolvek_network::Sender sender;
        sender.fromHost = fromHost;
        sender.playerId = playerId;
        auto packet = session_harness::udp(message, session_harness::address(40000));
        stateHandler->onPeerPacket(packet, sender);
        networkHandler->onPeerPacket(packet, sender);
    }

    // Master messages such as RemovePlayer and HostInfo travel over TCP and reach the same two
    // handlers in the same order.
    template <class T>
    void receiveMaster(boost::shared_ptr<T> message)
    {
        auto packet = session_harness::tcp(message);
        stateHandler->onMasterPacket(packet);
        networkHandler->onMasterPacket(packet);
    }

    // Builds a record of the given type at (x, 0, 0).
    static boost::shared_ptr<tolvek::HumanInfo> info(tolvek::CharacterType type, float x = 0)
    {
        auto record = boost::make_shared<tolvek::HumanInfo>();
        record->type = type;
        record->state->position = tolvek::Vector3dInfo(x, 0, 0);
        return record;
    }

    // Lets FakeLoader reach makeHuman, the stage and the log, which are protected.
    friend class FakeLoader;
    // Shared by the fake controllers and RecordingGrabs.
    Log log;
    const boost::shared_ptr<survivor_test::FakePick> pick = boost::make_shared<survivor_test::FakePick>();
    const boost::shared_ptr<survivor_test::FakeInventory> inventory =
        boost::make_shared<survivor_test::FakeInventory>();
    const boost::shared_ptr<tolvek::CharacterHandler> characterHandler = boost::make_shared<tolvek::CharacterHandler>();
    const boost::shared_ptr<RecordingOutbox> outbox = boost::make_shared<RecordingOutbox>();
    const boost::shared_ptr<RecordingDeaths> deaths = boost::make_shared<RecordingDeaths>();
    const boost::shared_ptr<RecordingBodyItems> bodyItems = boost::make_shared<RecordingBodyItems>();
    const boost::shared_ptr<RecordingViews> views = boost::make_shared<RecordingViews>();
    const boost::shared_ptr<harness::FakeSound> sound = boost::make_shared<harness::FakeSound>();
    // Kept apart from sound so that disconnect plays are counted alone.
    const boost::shared_ptr<harness::FakeSound> disconnectSound =
        boost::make_shared<harness::FakeSound>();
    boost::shared_ptr<tolvek::Stage> stage;
    boost::shared_ptr<FakeLoader> loader;
    boost::shared_ptr<tolvek::GameStateHandler> stateHandler;
    boost::shared_ptr<tolvek::GameNetworkHandler> networkHandler;
    boost::shared_ptr<tolvek::PlayersState> players;
    // Holds every human built here, for removal in TearDown.
    std::vector<boost::shared_ptr<tolvek::Human>> humans;
    // Holds every text the message sink received.
    Log shown;
};

// Logs the call, then builds and registers the human itself. It returns a real
// RemotePlayerHumanController, so records applied to it are not counted the way
// FakeHumanController's are.
inline boost::shared_ptr<tolvek::RemotePlayerHumanController> FakeLoader::createRemoteHuman(tolvek::CharacterType type,
                                                                                           bool blackLakeWoods)
{
    calls.push_back("remote survivor " + std::to_string(type) + flag(blackLakeWoods));
    auto human = fixture.makeHuman(type);
    handler->addHuman(human);
    return boost::make_shared<tolvek::RemotePlayerHumanController>(human);
}

// Logs "body <type> as <bodyId>", then kills the human before registering it as a dead human under
// that body id.
inline boost::shared_ptr<tolvek::RemotePlayerHumanController>
FakeLoader::createDeadRemoteHuman(const tolvek::DeadHumanData& data, bool blackLakeWoods)
{
    calls.push_back("body " + std::to_string(data.type) + " as " + std::to_string(data.bodyId) + flag(blackLakeWoods));
    auto human = fixture.makeHuman(data.type);
    human->die(true);
    handler->addDeadHuman(human, data.bodyId);
    return boost::make_shared<tolvek::RemotePlayerHumanController>(human);
}

// Logs an entry such as "computer monster 5 at 4 factory Factory" for a computer monster at spawn
// key 4, with factory set, no woods and the name Factory. Subtracting FIRST_MONSTER_TYPE gives the
// monster kind, the inverse of setMonster. The controller is stored so getMonsterController
// returns it.
inline boost::shared_ptr<tolvek::MonsterController> FakeLoader::monster(const std::string& who,
                                                                        tolvek::CharacterType type,
                                                                        const scenes::SpawnPoint& point, bool blw,
                                                                        bool factory, const std::string& name,
                                                                        int kind)
{
    calls.push_back(who + " monster " + std::to_string(type) + " at " + where(point) + flag(blw) +
                    (factory ? " factory" : "") + " " + name);
    auto controller = boost::make_shared<FakeMonsterController>(
        fixture.makeMonster(type - tolvek::Monster::FIRST_MONSTER_TYPE, type), kind, fixture.log);
    setMonsterController(controller);
    return controller;
}

// Matches by address, so the point must be one of this scene's own. Any other point gives "?".
inline std::string FakeLoader::where(const scenes::SpawnPoint& point) const
{
    for (const auto& entry : fixture.stage->getScene()->getSpawnPoints())
        if (entry.second.get() == &point)
            return std::to_string(entry.first);
    return "?";
}

} // namespace game_state_test
