#include "StageMode.h"

#include <iomanip>
#include <iostream>
#include <set>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <btBulletDynamicsCommon.h>
#include <ois/OISKeyboard.h>
#include <OgreFrameListener.h>

#include "app/tolvek/GameSystemsWiring.h"
#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/characters/Human.h"
#include "game/characters/HumanController.h"
#include "game/characters/LocalPlayerHumanController.h"
#include "game/characters/Monster.h"
#include "game/characters/MonsterController.h"
#include "game/rules/ItemDatabase.h"
#include "game/rules/MenuBackground.h"
#include "game/rules/StageFacts.h"
#include "game/rules/StageHandler.h"
#include "game/session/Controls.h"
#include "game/session/GameStateHandler.h"
#include "game/session/LobbyFacts.h"
#include "game/session/TolvekClient.h"
#include "game/session/TolvekSave.h"
#include "game/session/messages/GameSettings.h"
#include "game/session/messages/PlayerInfo.h"
#include "game/session/messages/PlayersState.h"
#include "game/ui/ParticleFxHandler.h"
#include "harness/RenderHarness.h"

namespace stage_peer
{

namespace
{

void say(const std::string& line)
{
    std::cout << ("\n" + line + "\n") << std::flush;
}

// A keyboard whose keys are down while the peer says so.
class HeldKeys : public OIS::Keyboard
{
public:
    HeldKeys() : OIS::Keyboard("held keys", false, 0, nullptr) {}
    void hold(int code) { down.insert(code); }
    void releaseAll() { down.clear(); }

    void setBuffered(bool) override {}
    void capture() override {}
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}
    bool isKeyDown(OIS::KeyCode key) const override { return down.count(key) > 0; }
    const std::string& getAsString(OIS::KeyCode) override { return name; }
    void copyKeyStates(char keys[256]) const override
    {
        for (int i = 0; i < 256; ++i)
            keys[i] = down.count(i) ? 1 : 0;
    }

private:
    std::set<int> down;
    std::string name;
};

// The entry's named systems and states.
void createSystemsAndStates(core::Core& core)
{
    core.createEventSystem("Menu");
    core.createEventSystem("Ingame");
    core.createInputSystem("Menu");
    core.createInputSystem("Pause");
    core.createInputSystem("Ingame");
    core.createSoundSystem("VoiceChat");
    core.createSoundSystem("AmbientMusic");
    const std::vector<std::pair<std::string, std::string>> states = {
        {"Menu", "Menu"}, {"Ingame", "Ingame"}, {"Pregame", ""}, {"Posgame", ""}};
    for (const auto& names : states)
    {
        auto state = boost::make_shared<core::CoreState>(names.first, true, true);
        if (!names.second.empty())
        {
            state->addEventSystem(names.second);
            state->addInputSystem(names.second);
        }
        else
            state->addInputSystem("Pause");
        core.addCoreState(state);
    }
    core.setCurrentState("Menu");
}

int keyCode(const std::string& direction)
{
    const tolvek::Controls controls;
    if (direction == "forward")
        return controls.moveForward;
    if (direction == "back")
        return controls.moveBack;
    if (direction == "left")
        return controls.moveLeft;
    if (direction == "right")
        return controls.moveRight;
    return -1;
}

void writePose(std::ostringstream& line, const algebra::Vector3d& position)
{
    line << ' ' << position.getX() << ' ' << position.getY() << ' ' << position.getZ();
}

} // namespace

struct StageMode::Engine
{
    harness::SetupFolder setup;
    boost::shared_ptr<core::Core> core = core::Core::getInstance();
    boost::shared_ptr<tolvek::TolvekSave> settings;
    boost::shared_ptr<tolvek::StageHandler> stageHandler;
    tolvek::GameSystems systems;
    HeldKeys keys;
    int walkTicks = 0;
    // The controllers last seen, by character type; the monster under -1.
    std::map<int, const void*> seen;

    ~Engine()
    {
        if (stageHandler)
            stageHandler.reset();
        systems = tolvek::GameSystems();
        old_entities::EntitySystem::getInstance()->destroyAllObjects();
        core->shutdown();
    }
};

StageMode::StageMode(boost::shared_ptr<tolvek_network::TolvekClient> client, const std::string& gameData)
    : client(client), gameData(gameData)
{
}

StageMode::~StageMode() = default;

void StageMode::start()
{
    if (engine)
        return;
    // The game reads its stages and items below the working folder, as the program does.
    const boost::filesystem::path data = boost::filesystem::absolute(gameData);
    boost::filesystem::current_path(data.parent_path());
    gameData = data.string();
    harness::prepareRenderer();
    engine.reset(new Engine);
    const boost::shared_ptr<core::Core> core = engine->core;
    core->initialise("Ombrix", engine->setup.folder(), gameData);
    core->addResourceFolder(gameData + core::Core::RESOURCES_FOLDER);
    core->initialiseResourceGroups();
    createSystemsAndStates(*core);
    engine->settings = boost::make_shared<tolvek::TolvekSave>(engine->setup.folder() + tolvek::TolvekSave::FILE_NAME);
    engine->settings->resetDefaults();

    auto players = tolvek::PlayersState::getInstance();
    if (players->players.empty())
        for (int row = 0; row < tolvek::PlayersState::ROWS; ++row)
            players->addPlayer(boost::make_shared<tolvek::PlayerInfo>());
    engine->stageHandler = boost::make_shared<tolvek::StageHandler>(
        core, boost::make_shared<scenes::SceneBuilder>(core->getSceneManager(), core::Core::DEFAULT, ""),
        boost::make_shared<scenes::SceneFactory>(core->getSceneManager()), boost::make_shared<tolvek::MenuBackground>(),
        client);
    client->addObserver(engine->stageHandler);
    core->addEventHandler(engine->stageHandler, core::Core::DEFAULT);
    // As the entry gives them: the rows and settings over the stage.
    boost::shared_ptr<const tolvek_network::SessionFacts> facts = boost::make_shared<tolvek_network::LobbyFacts>(
        players, tolvek::GameSettings::getInstance(), boost::make_shared<tolvek::StageFacts>(engine->stageHandler));
    client->setSessionFacts(facts);
    const auto particles = boost::make_shared<tolvek::ParticleFxHandler>(core->getSceneManager(), engine->settings);
    engine->systems =
        tolvek::createGameSystems({core, client, engine->stageHandler, facts, engine->settings, particles});
    tolvek::ItemDatabase::getInstance()->load();
    // The game starts as soon as the stage stands: nobody presses the start key here.
    engine->stageHandler->connectStageLoaded(
        [core](boost::shared_ptr<tolvek::Stage>) { core->setCurrentState("Ingame"); });
    say("stage ready");
}

bool StageMode::run(const std::string& verb, std::istringstream& words)
{
    if (verb == "stage")
    {
        start();
        return true;
    }
    if (!engine)
        return false;
    if (verb == "row")
    {
        int playerId = 0, character = 0, slot = 0;
        words >> playerId >> character >> slot;
        boost::shared_ptr<tolvek::PlayerInfo> row = tolvek::PlayersState::getInstance()->getPlayer(playerId);
        if (row)
        {
            row->name = "Player" + std::to_string(playerId);
            row->character = static_cast<tolvek::CharacterType>(character);
            row->spawnSlot = slot;
        }
    }
    else if (verb == "monster")
    {
        int type = tolvek::NO_CHARACTER;
        words >> type;
        tolvek::PlayersState::getInstance()->monsterType = static_cast<tolvek::CharacterType>(type);
    }
    else if (verb == "load")
    {
        std::string name;
        words >> name;
        engine->stageHandler->requestStageLoad(name);
    }
    else if (verb == "walk")
    {
        std::string direction;
        words >> direction >> engine->walkTicks;
        engine->keys.releaseAll();
        engine->keys.hold(keyCode(direction));
    }
    else if (verb == "push")
    {
        std::string name;
        float impulse = 0;
        words >> name >> impulse;
        const auto objects = old_entities::EntitySystem::getInstance()->getAllObjects();
        for (const auto& object : *objects)
            if (object->getName() == name && object->getRigidBody())
            {
                object->getRigidBody()->activate(true);
                object->getRigidBody()->applyImpulse(btVector3(0, 0, impulse), btVector3(0.4f, 0, 0));
            }
        say("pushed " + name);
    }
    else if (verb == "view")
        say(view());
    else
        return false;
    return true;
}

void StageMode::tick(float seconds)
{
    if (!engine)
        return;
    if (const auto local = boost::dynamic_pointer_cast<tolvek::LocalPlayerHumanController>(
            engine->systems.state.stateHandler->getLocalCharacter()))
        local->setKeyboard(&engine->keys);
    if (engine->walkTicks > 0 && --engine->walkTicks == 0)
    {
        engine->keys.releaseAll();
        say("walked");
    }
    Ogre::FrameEvent frame;
    frame.timeSinceLastEvent = seconds;
    frame.timeSinceLastFrame = seconds;
    engine->core->frameStarted(frame);
    noteCreations();
}

// Says each character this copy creates, once for each controller.
void StageMode::noteCreations()
{
    const boost::shared_ptr<tolvek::GameStateHandler> state = engine->systems.state.stateHandler;
    std::map<int, const void*> now;
    for (const auto& entry : state->getHumanControllers())
        now[entry.first] = entry.second.get();
    if (state->getMonsterController())
        now[-1] = state->getMonsterController().get();
    for (const auto& entry : now)
    {
        if (engine->seen[entry.first] != entry.second)
            say("created " + std::to_string(entry.first));
        engine->seen[entry.first] = entry.second;
    }
}

// "view" and then, by type, each survivor "h<type> x y z", the monster
// "m<type> x y z", and each door "o<name> x y z w x y z".
std::string StageMode::view() const
{
    std::ostringstream line;
    line << std::fixed << std::setprecision(3) << "view";
    const boost::shared_ptr<tolvek::GameStateHandler> state = engine->systems.state.stateHandler;
    if (!state->getStage())
        return line.str() + " none";
    for (const auto& entry : state->getHumanControllers())
        if (entry.second->getHuman() && entry.second->getHuman()->getActor())
        {
            line << " h" << entry.first;
            writePose(line, entry.second->getHuman()->getActor()->getPosition());
        }
    const boost::shared_ptr<tolvek::MonsterController> monster = state->getMonsterController();
    if (monster && monster->getMonster() && monster->getMonster()->getActor())
    {
        line << " m";
        writePose(line, monster->getMonster()->getActor()->getPosition());
    }
    const auto objects = old_entities::EntitySystem::getInstance()->getAllObjects();
    for (const auto& object : *objects)
        if (object->getName().compare(0, 5, "door_") == 0)
        {
            line << " o" << object->getName();
            writePose(line, object->getPosition());
            const algebra::Quaternion turn = object->getOrientation();
            line << ' ' << turn.getW() << ' ' << turn.getX() << ' ' << turn.getY() << ' ' << turn.getZ();
        }
    return line.str();
}

} // namespace stage_peer
