/*
 * Drives one running copy of the game from text commands for a test peer. run parses a verb and
 * its words, and start builds the core, its states, the stage handler and the game systems once.
 * tick advances one frame and feeds the held keys to the local player's controller. view and
 * holdings print positions and holdings as sorted, fixed-precision lines, so that two copies can
 * be compared. The Engine struct owns everything start builds and tears it down in a set order.
 * Until start has run, every verb but "stage" is refused.
 */
#include "StageMode.h"

#include <iomanip>
#include <iostream>
#include <limits>
#include <set>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <btBulletDynamicsCommon.h>
#include <ois/OISKeyboard.h>
#include <OgreFrameListener.h>

#include "app/tolvek/GameSystemsWiring.h"
#include "app/tolvek/ObserverPlaces.h"
#include "engine/world/core/Core.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/accounts/SteamStats.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/HumanController.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/match/GameStateHandler.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/DeathSystem.h"
#include "game/rules/GameModeSystem.h"
#include "game/rules/Item.h"
#include "game/rules/ItemDatabase.h"
#include "game/rules/ItemRules.h"
#include "game/rules/LifeMode.h"
#include "game/rules/ManipulationSystem.h"
#include "game/rules/MenuBackground.h"
#include "game/rules/ScareTrap.h"
#include "game/rules/ScareTrapSystem.h"
#include "game/rules/SpectatorCameraSystem.h"
#include "game/rules/StageFacts.h"
#include "game/rules/StageHandler.h"
#include "game/session/Controls.h"
#include "game/session/LobbyFacts.h"
#include "game/session/TolvekClient.h"
#include "game/session/TolvekSave.h"
#include "game/ui/ParticleFxHandler.h"
#include "harness/RenderHarness.h"

namespace stage_peer
{

namespace
{

void say(const std::string& line)
{
    // Each reply sits between blank lines and is flushed at once, so a process reading stdout sees
    // it without waiting for the buffer.
    std::cout << ("\n" + line + "\n") << std::flush;
}

// A keyboard whose keys are down while the peer says so.
class HeldKeys : public OIS::Keyboard
{
public:
    // Unbuffered, device id 0 and no creating input manager: key state comes only from hold and
    // releaseAll, never from a device.
    HeldKeys() : OIS::Keyboard("held keys", false, 0, nullptr) {}
    // Held codes form a set, so holding a key twice is the same as holding it once.
    void hold(int code) { down.insert(code); }
    void releaseAll() { down.clear(); }

    // These overrides do nothing: capture does not poll, so a key stays down until releaseAll
    // clears it.
    void setBuffered(bool) override {}
    void capture() override {}
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}
    // A key counts as down exactly when its code is in the set.
    bool isKeyDown(OIS::KeyCode key) const override { return down.count(key) > 0; }
    const std::string& getAsString(OIS::KeyCode) override { return name; }
    void copyKeyStates(char keys[256]) const override
    {
        // Fills all 256 slots, so keys that are not held read 0 instead of keeping the caller's
        // old values.
        for (int i = 0; i < 256; ++i)
            keys[i] = down.count(i) ? 1 : 0;
    }

private:
    // The codes currently held; they are cleared only by releaseAll.
    std::set<int> down;
    std::string name;
};

// The entry's named systems and states.
void createSystemsAndStates(core::Core& core)
{
    // The state names below refer to these systems by name, so each one has to exist before its
    // state is added.
    core.createEventSystem("Menu");
    core.createEventSystem("Ingame");
    core.createInputSystem("Menu");
    core.createInputSystem("Pause");
    core.createInputSystem("Ingame");
    core.createSoundSystem("VoiceChat");
    core.createSoundSystem("AmbientMusic");
    // Each pair is a state name and the system name it uses. An empty system name gives the state
    // only the "Pause" input system, so Pregame and Posgame get no event system.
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
    // The copy starts in Menu; the stage-loaded hook set up in start later switches it to Ingame.
    core.setCurrentState("Menu");
}

int keyCode(const std::string& direction)
{
    // The move keys come from a default-built Controls, so they are the default bindings. Any word
    // other than the four directions gives -1.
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
    // Uses the stream's current format, so the caller's precision applies: 3 places in view, 1 in
    // holdings.
    line << ' ' << position.getX() << ' ' << position.getY() << ' ' << position.getZ();
}

} // namespace

// Holds all game state that start creates; StageMode has it only after start and drops it before
// removing the work folder.
struct StageMode::Engine
{
    harness::SetupFolder setup;
    // The core is a singleton, fetched when the Engine is built.
    boost::shared_ptr<core::Core> core = core::Core::getInstance();
    boost::shared_ptr<tolvek::TolvekSave> settings;
    boost::shared_ptr<tolvek::StageHandler> stageHandler;
    tolvek::GameSystems systems;
    HeldKeys keys;
    // Ticks left before the held keys are released; 0 means no walk is running.
    int walkTicks = 0;
    // The controllers last seen, by character type; the monster under -1.
    std::map<int, const void*> seen;

    // Tears down in reverse of building: stage handler, game systems and entity objects go first,
    // and the core they were built on shuts down last.
    ~Engine()
    {
        if (stageHandler)
            stageHandler.reset();
        systems = tolvek::GameSystems();
        old_entities::EntitySystem::getInstance()->destroyAllObjects();
        core->shutdown();
    }
};

// Only stores its arguments; nothing is built until start.
StageMode::StageMode(boost::shared_ptr<tolvek_network::TolvekClient> client, const std::string& gameData)
    : client(client), gameData(gameData)
{
}

StageMode::~StageMode()
{
    // The engine goes first, so the game is down before the work folder holding the data link is
    // deleted. Any removal error is ignored.
    engine.reset();
    if (!workFolder.empty())
    {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(workFolder, ignored);
    }
}

void StageMode::start()
{
    // A second call does nothing, so "stage" can be sent more than once.
    if (engine)
        return;
    // The game reads its stages and items below the working folder, as the program does.
    boost::filesystem::path data = boost::filesystem::absolute(gameData);
    // For example, "/x/OmbrixData" is used in place and the working folder becomes "/x".
    // "/data/game" is instead linked as "<tmp>/ombrix-peer-…/OmbrixData", and the working folder
    // becomes that temporary folder.
    if (data.filename() != "OmbrixData")
    {
        // It finds them under "./OmbrixData" only: other data gets that name in a folder of its own.
        workFolder = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("ombrix-peer-%%%%-%%%%");
        boost::filesystem::create_directories(workFolder);
        boost::filesystem::create_directory_symlink(data, workFolder / "OmbrixData");
        data = workFolder / "OmbrixData";
    }
    // This changes the whole process's working folder, not just this object's.
    boost::filesystem::current_path(data.parent_path());
    gameData = data.string();
    harness::prepareRenderer();
    engine.reset(new Engine);
    const boost::shared_ptr<core::Core> core = engine->core;
    // The core must be initialised before resource folders are added and the resource groups are
    // set up.
    core->initialise("Ombrix", engine->setup.folder(), gameData);
    core->addResourceFolder(gameData + core::Core::RESOURCES_FOLDER);
    core->initialiseResourceGroups();
    createSystemsAndStates(*core);
    engine->settings = boost::make_shared<tolvek::TolvekSave>(engine->setup.folder() + tolvek::TolvekSave::FILE_NAME);
    engine->settings->resetDefaults();

    auto players = tolvek::PlayersState::getInstance();
    // PlayersState is a singleton, so rows are added only when none exist. The "row" verb edits
    // these rows and changes nothing for an id that getPlayer does not return.
    if (players->players.empty())
        for (int row = 0; row < tolvek::PlayersState::ROWS; ++row)
            players->addPlayer(boost::make_shared<tolvek::PlayerInfo>());
    engine->stageHandler = boost::make_shared<tolvek::StageHandler>(
        core, boost::make_shared<scenes::SceneBuilder>(core->getSceneManager(), core::Core::DEFAULT, ""),
        boost::make_shared<scenes::SceneFactory>(core->getSceneManager()), boost::make_shared<tolvek::MenuBackground>(),
        client);
    // The stage handler gets both client notifications and core events.
    client->addObserver(engine->stageHandler, tolvek::observer_place::STAGE_HANDLER);
    core->addEventHandler(engine->stageHandler, core::Core::DEFAULT);
    // As the entry gives them: the rows and settings over the stage.
    boost::shared_ptr<const tolvek_network::SessionFacts> facts = boost::make_shared<tolvek_network::LobbyFacts>(
        players, tolvek::GameSettings::getInstance(), boost::make_shared<tolvek::StageFacts>(engine->stageHandler));
    client->setSessionFacts(facts);
    const auto particles = boost::make_shared<tolvek::ParticleFxHandler>(core->getSceneManager(), engine->settings);
    // act, holdings, view and tick all read their state from these systems.
    engine->systems =
        tolvek::createGameSystems({core, client, engine->stageHandler, facts, engine->settings, particles});
    tolvek::ItemDatabase::getInstance()->load();
    // As the entry does: statistics count only once their names are known.
    tolvek::registerSteamStats();
    // The game starts as soon as the stage stands: nobody presses the start key here.
    engine->stageHandler->connectStageLoaded(
        [core](boost::shared_ptr<tolvek::Stage>) { core->setCurrentState("Ingame"); });
    say("stage ready");
}

bool StageMode::run(const std::string& verb, std::istringstream& words)
{
    // Returns true when the verb was handled. It returns false for an unknown verb, and for any
    // verb but "stage" before start.
    if (verb == "stage")
    {
        start();
        return true;
    }
    if (!engine)
        return false;
    if (verb == "row")
    {
        // Missing words leave these at 0, so a short "row" edits player 0's row.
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
        // If no number follows, the monster type becomes NO_CHARACTER.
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
        // For example, "walk forward 30" releases whatever was held, then holds the forward key
        // for the next 30 ticks.
        words >> direction >> engine->walkTicks;
        engine->keys.releaseAll();
        engine->keys.hold(keyCode(direction));
    }
    else if (verb == "push")
    {
        std::string name;
        float impulse = 0;
        words >> name >> impulse;
        // The impulse goes to every object with that name that has a rigid body. The reply is sent
        // even when none matched.
        const auto objects = old_entities::EntitySystem::getInstance()->getAllObjects();
        for (const auto& object : *objects)
            if (object->getName() == name && object->getRigidBody())
            {
                // Bullet ignores impulses on a sleeping body, so it is woken first. The impulse
                // along Z is applied 0.4 off the centre on X, so the body also turns.
                object->getRigidBody()->activate(true);
                object->getRigidBody()->applyImpulse(btVector3(0, 0, impulse), btVector3(0.4f, 0, 0));
            }
        say("pushed " + name);
    }
    else if (verb == "view")
        say(view());
    else if (verb == "holdings")
        say(holdings());
    else if (verb == "pick" || verb == "grab" || verb == "release" || verb == "loot" || verb == "kill")
        act(verb, words);
    else
        return false;
    return true;
}

bool StageMode::hasStage() const
{
    // True only after start and once the state handler holds a stage.
    return engine && engine->systems.state.stateHandler->getStage();
}

int StageMode::localSurvivor() const
{
    // Gives -1 without an engine or local controller, or when the character handler has no human
    // of the local type.
    if (!engine)
        return -1;
    const boost::shared_ptr<tolvek::HumanController> local = engine->systems.state.stateHandler->getLocalCharacter();
    const boost::shared_ptr<tolvek::Human> human = local ? local->getHuman() : boost::shared_ptr<tolvek::Human>();
    return human && engine->systems.state.characterHandler->getHuman(human->getType()) ? human->getType() : -1;
}

int StageMode::nearestObject(int mask, int survivor) const
{
    if (!engine)
        return -1;
    // A missing survivor or actor measures distances from a default-built vector.
    const boost::shared_ptr<tolvek::Human> human = engine->systems.state.characterHandler->getHuman(survivor);
    const algebra::Vector3d from = human && human->getActor() ? human->getActor()->getPosition() : algebra::Vector3d();
    int nearest = -1;
    float best = 0;
    const auto objects = old_entities::EntitySystem::getInstance()->getObjectsWithMask(mask);
    for (const auto& object : *objects)
    {
        const float distance = (object->getPosition() - from).length();
        // Ties keep the first object found. For example, distances 5, 2, 2 pick the second; no
        // objects with the mask gives -1.
        if (nearest < 0 || distance < best)
        {
            nearest = object->getId();
            best = distance;
        }
    }
    return nearest;
}

algebra::Vector3d StageMode::objectPosition(int id) const
{
    // An unknown id gives a default-built vector.
    const boost::shared_ptr<old_entities::Object> object = old_entities::findObjectById(id);
    return object ? object->getPosition() : algebra::Vector3d();
}

// The survivor's deeds as a player does them: through the game's own rules,
// which ask the host when this copy is a client.
void StageMode::act(const std::string& verb, std::istringstream& words)
{
    const tolvek::GameSystems& systems = engine->systems;
    const tolvek::CharacterType self = static_cast<tolvek::CharacterType>(localSurvivor());
    int number = 0;
    // The number means a character type for "kill", is passed on for "loot", is ignored for
    // "release", and is an object mask for "pick" and "grab".
    words >> number;
    if (verb == "kill")
        systems.death->requestKill(static_cast<tolvek::CharacterType>(number));
    else if (verb == "loot")
        systems.items->requestTakeDeadItems(self, number);
    else if (verb == "release")
        systems.manipulation->requestRelease(self);
    else
    {
        // The mask is replaced by the nearest object's id, so the reply names the object. For
        // example, "pick 7" nearest to id 42 says "did pick 42".
        const int id = nearestObject(number, self);
        const boost::shared_ptr<old_entities::Object> object = old_entities::findObjectById(id);
        if (!object)
        {
            say(verb + " none");
            return;
        }
        if (verb == "pick")
            systems.items->requestPickItem(self, id);
        else
            systems.manipulation->requestGrab(self, id, object->getPosition());
        number = id;
    }
    say("did " + verb + " " + std::to_string(number));
}

namespace
{

std::string itemList(const tolvek::Human& human)
{
    std::string list;
    // Item ids joined by commas in inventory order, e.g. "3,9". A survivor with no items gives
    // nothing after the colon.
    for (const auto& item : human.getInventory()->getItems())
        list += (list.empty() ? "" : ",") + std::to_string(item->getId());
    return list;
}

} // namespace

// "holdings" and then each object with a mask as "<id>:<mask>:<s|d>" (static
// or dynamic), each door, drawer or barricade's pose to a tenth, each living
// survivor's items as "h<type>:<ids>", each body as "b<id>:<mask>:<ids>",
// "lives <n>", "armed <trap object ids>", "app <state>" and whether this
// copy's camera follows another survivor ("spectating") or not ("playing").
std::string StageMode::holdings() const
{
    std::ostringstream line;
    // One decimal place here, so small drifts between copies do not show as differences.
    line << std::fixed << std::setprecision(1) << "holdings";
    if (!hasStage())
        return line.str() + " none app " + engine->core->getCurrentStateName();
    // Keyed by object id, so entries come out in id order however the entity system returns them.
    std::map<int, std::string> masked;
    // Massless objects too: items and traps weigh nothing.
    const auto objects = old_entities::EntitySystem::getInstance()->getObjectsWithMaskInRange(
        std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    for (const auto& object : *objects)
        if (object->getMask() != 0)
        {
            std::ostringstream entry;
            entry << std::fixed << std::setprecision(1) << object->getMask() << ':' << (object->isStatic() ? 's' : 'd');
            // Only masks from 1000 to 2499 get a position, written as " x y z".
            if (object->getMask() >= 1000 && object->getMask() < 2500)
                writePose(entry, object->getPosition());
            masked[object->getId()] = entry.str();
        }
    for (const auto& entry : masked)
        line << ' ' << entry.first << ':' << entry.second;
    const tolvek::CharacterHandler& characters = *engine->systems.state.characterHandler;
    // Both maps are unordered: sorted here so that copies compare.
    std::map<int, std::string> living, bodies;
    for (const auto& entry : characters.getHumans())
        living[entry.first] = itemList(*entry.second);
    for (const auto& entry : characters.getDeadHumans())
        bodies[entry.first] = std::to_string(entry.second->getActor() ? entry.second->getActor()->getMask() : 0) +
                              ":" + itemList(*entry.second);
    for (const auto& entry : living)
        line << " h" << entry.first << ':' << entry.second;
    for (const auto& entry : bodies)
        line << " b" << entry.first << ':' << entry.second;
    line << " lives " << engine->systems.gameModes->getLifeMode()->getLives() << " armed";
    // Only armed traps are listed, in the order the trap system returns them.
    for (const auto& trap : engine->systems.scareTraps->getTraps())
        if (trap->isArmed())
            line << ' ' << trap->getObject()->getId();
    // The line always ends with the core's current state name and then "spectating" or "playing".
    line << " app " << engine->core->getCurrentStateName()
         << (engine->systems.spectator->isActive() ? " spectating" : " playing");
    return line.str();
}

void StageMode::tick(float seconds)
{
    if (!engine)
        return;
    // Set again on every tick, so a local controller created since the last tick also reads the
    // held keys.
    if (const auto local = boost::dynamic_pointer_cast<tolvek::LocalPlayerHumanController>(
            engine->systems.state.stateHandler->getLocalCharacter()))
        local->setKeyboard(&engine->keys);
    // Counts down only while positive, and releases on the tick that reaches zero, before that
    // tick's frame. For example, "walk forward 2" moves in one frame only.
    if (engine->walkTicks > 0 && --engine->walkTicks == 0)
    {
        engine->keys.releaseAll();
        say("walked");
    }
    // Both frame times get the same step, and frameStarted advances the core by that much.
    Ogre::FrameEvent frame;
    frame.timeSinceLastEvent = seconds;
    frame.timeSinceLastFrame = seconds;
    engine->core->frameStarted(frame);
    // Runs after the frame, so characters made during it are reported on the same tick.
    noteCreations();
}

// Says each character this copy creates, once for each controller.
void StageMode::noteCreations()
{
    const boost::shared_ptr<tolvek::GameStateHandler> state = engine->systems.state.stateHandler;
    // Controllers are compared by address, so a controller replaced under the same type is
    // announced again.
    std::map<int, const void*> now;
    for (const auto& entry : state->getHumanControllers())
        now[entry.first] = entry.second.get();
    if (state->getMonsterController())
        now[-1] = state->getMonsterController().get();
    for (const auto& entry : now)
    {
        // The first lookup of a type inserts a null entry, which never equals a live controller,
        // so a new type is always announced.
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
    // Three decimal places for positions and orientations.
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
    // The monster is written only when its controller, the monster and its actor all exist.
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
            // Orientation is written as w, x, y, z after the position.
            line << ' ' << turn.getW() << ' ' << turn.getX() << ' ' << turn.getY() << ' ' << turn.getZ();
        }
    return line.str();
}

} // namespace stage_peer
