/*
 * Puts a working Berserker on a stage in the peer program. Parts owns the engine, the controls,
 * seven fixed spawn points, the Berserker's systems and its controller. The constructor registers
 * the systems, layers the Berserker's facts over the monster stage facts, creates the character,
 * and hooks the teleport signal and the message sink to say. The destructor undoes these steps
 * before Parts and its engine are destroyed. run handles the energy, teleport and where verbs.
 */
#include "BerserkerMode.h"
#include "MonsterStageFacts.h"
#include "PeerEngine.h"

#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>

#include "app/tolvek/BerserkerWiring.h"
#include "app/tolvek/Registrations.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/Energy.h"
#include "game/characters/RuleServices.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/berserker/BerserkerControllers.h"
#include "game/characters/berserker/BerserkerEnergyRegenerationSystem.h"
#include "game/characters/berserker/BerserkerFacts.h"
#include "game/characters/berserker/BerserkerSetup.h"
#include "game/characters/berserker/BerserkerTeleportSystem.h"
#include "game/characters/monsters/MonsterBuilder.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/monsters/MonsterPlayerServices.h"
#include "game/session/Controls.h"
#include "game/session/MessageSystem.h"
#include "game/session/TolvekClient.h"

namespace session_peer
{

namespace
{

// Indices 0 to 6. The Berserker starts on point 0.
const int SPAWN_POINTS = 7;
const int START_POINT = 0;
const int NOWHERE = -1;

// Ten metres between neighbours along x, so a place names its point.
tolvek::BerserkerTeleportSystem::SpawnPoints makeSpawnPoints()
{
    tolvek::BerserkerTeleportSystem::SpawnPoints points;
    for (int index = 0; index < SPAWN_POINTS; ++index)
        points[index] = boost::make_shared<scenes::SpawnPoint>(algebra::Vector3d(10.0f * index, 0, 3),
                                                               algebra::Quaternion::IDENTITY);
    return points;
}

} // namespace

struct BerserkerMode::Parts
{
    // The game data's Berserker on the stage; the controller is its driver here.
    void createBerserker(bool localPlayer)
    {
        tolvek::CharacterLoader& loader = *world.loader;
        // The maker is registered before the monster is created, so the loader builds this
        // Berserker with both of its last two parts null.
        loader.getMonsterMakers().set(tolvek::Monster::BERSERKER, [](const tolvek::MonsterParts& made) {
            return boost::make_shared<tolvek::Berserker>(made.data, made.moves, made.actions, nullptr, nullptr);
        });
        const scenes::SpawnPoint& start = *spawnPoints.at(START_POINT);
        // The monster player's copy gets a locally driven controller; every other copy gets a
        // remote one.
        controller = localPlayer ? loader.createLocalMonster(tolvek::BERSERKER, start, false, false, PEER_STAGE)
                                 : loader.createRemoteMonster(tolvek::BERSERKER, start, false, false, PEER_STAGE);
        // The teleport system receives the same points that place() compares against, so every
        // teleport destination can be named.
        kinds->onStageLoaded(PEER_STAGE, spawnPoints);
    }

    boost::shared_ptr<tolvek::Berserker> berserker() const { return kinds->teleports->getBerserker(); }

    // The spawn point the Berserker stands on.
    int place() const
    {
        const algebra::Vector3d position = berserker()->getActor()->getPosition();
        // A position within 0.01 of a point counts as standing on it. Example: (50, 0, 3) is point
        // 5. Anywhere between points gives NOWHERE.
        for (const auto& point : spawnPoints)
            if ((point.second->getPosition() - position).length() < 0.01f)
                return point.first;
        return NOWHERE;
    }

    std::string describe() const
    {
        std::ostringstream line;
        // The result reads "<place> energy <current meter>", for example "5 energy 40".
        line << place() << " energy " << berserker()->getEnergy()->getCurrent();
        return line.str();
    }

    // Declared first, so the engine is destroyed after every other member that uses it.
    PeerEngine world;
    const boost::shared_ptr<tolvek::Controls> controls = boost::make_shared<tolvek::Controls>();
    const tolvek::BerserkerTeleportSystem::SpawnPoints spawnPoints = makeSpawnPoints();
    boost::shared_ptr<tolvek::BerserkerSystems> kinds;
    boost::shared_ptr<tolvek::MonsterController> controller;
    // The scoped connection also disconnects when it is destroyed; the destructor disconnects it
    // explicitly earlier.
    boost::signals2::scoped_connection teleported;
};

BerserkerMode::BerserkerMode(boost::shared_ptr<tolvek_network::TolvekClient> client, int monsterPlayer, Say say)
    : parts(new Parts), say(say)
{
    Parts& made = *parts;
    const boost::shared_ptr<core::Core> engine = made.world.engine;
    // Stubbed services, so this stage has no deaths, traps or spectating to stop.
    tolvek::MonsterPlayerServices services;
    services.deaths = boost::make_shared<tolvek::NoDeaths>();
    services.traps = boost::make_shared<tolvek::NoMonsterTraps>();
    services.spectator = boost::make_shared<tolvek::NoSpectatingStop>();
    services.camera = engine->getGraphicsSystem()->getCamera();
    services.controls = made.controls;
    made.kinds = tolvek::registerBerserker(engine, made.world.loader, made.world.characters, client,
                                           engine->getGraphicsSystem()->getPostProcessingSystem(), services);
    // Registered by the program's own wiring; this copy has no stage handler.
    std::vector<std::string> registered;
    // The registrations are given an empty list and no stage handler.
    tolvek::Registrations registrations(engine, client, boost::shared_ptr<tolvek::StageHandler>(), registered);
    tolvek::registerBerserkerSystems(registrations, *made.kinds);
    // The facts declare as many spawn points as makeSpawnPoints creates.
    auto stageFacts = peer_facts::monsterStageFacts(tolvek::BERSERKER, monsterPlayer, 0);
    stageFacts->spawnPoints = SPAWN_POINTS;
    client->setSessionFacts(boost::make_shared<tolvek::BerserkerFacts>(stageFacts, made.kinds->teleports));
    // The character is controlled locally only when this client's player id is the monster player.
    made.createBerserker(client->localPlayerId() == monsterPlayer);

    // The callback captures a raw Parts pointer. This works because the destructor disconnects the
    // signal before parts is freed.
    Parts* held = parts.get();
    made.teleported = made.kinds->teleports->connectTeleported([held, say] { say("teleported " + held->describe()); });
    // The message sink is global, so the destructor sets it back to empty.
    tolvek::setMessageSink([say](const std::string& text) { say("shown " + text); });
    say("berserker on");
}

// The engine goes last, with the parts.
BerserkerMode::~BerserkerMode()
{
    Parts& made = *parts;
    // Clears the global sink first, because its callback captures this mode's say.
    tolvek::setMessageSink(tolvek::MessageSink());
    made.teleported.disconnect();
    // The stage is unloaded before the controller and the systems are released.
    made.kinds->onStageUnloaded();
    made.world.loader->removeMonsterController();
    made.controller.reset();
    made.kinds.reset();
}

bool BerserkerMode::run(const std::string& verb, std::istringstream& words)
{
    Parts& made = *parts;
    if (verb == "energy")
    {
        float value = 0;
        words >> value;
        // The reported value is the meter as it is stored after clampCurrent, which can differ
        // from the value requested.
        made.berserker()->getEnergy()->clampCurrent(value);
        std::ostringstream line;
        line << "energy " << made.berserker()->getEnergy()->getCurrent();
        say(line.str());
    }
    else if (verb == "teleport")
    {
        // Only a local player's controller has a teleport key, so remote copies answer "no player
        // here".
        const auto player = boost::dynamic_pointer_cast<tolvek::LocalPlayerBerserkerController>(made.controller);
        if (player)
            player->buttonPressed(made.controls->teleport, 0, 0);
        else
            say("no player here");
    }
    else if (verb == "where")
        say("where " + made.describe());
    else
        return false;
    // Every verb handled above returns true; any other verb returns false, so the caller can try
    // other modes.
    return true;
}

} // namespace session_peer
