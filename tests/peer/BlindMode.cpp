/*
 * Sets up a flashlight flicker near the Blind in the peer program. The constructor always lays
 * monster stage facts with SURVIVOR_1 alive. On every copy except the monster player's, it also
 * builds Parts: a remote Blind at the origin, a local survivor 3 units away, a Blind hearing
 * system registered on the client, and a flashlight flicker effect whose random draws are fixed.
 * The "flicker" and "switch" verbs drive that effect or the survivor's switch and let the hearing
 * system run after each change. On the monster player's copy there are no Parts, so run returns
 * false.
 */
#include "BlindMode.h"
#include "MonsterStageFacts.h"
#include "PeerEngine.h"

#include <boost/make_shared.hpp>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/NamedSound.h"
#include "game/characters/blind/Blind.h"
#include "game/characters/blind/BlindMonsterHearingSystem.h"
#include "game/characters/insanity/InsanityEffects.h"
#include "game/characters/monsters/ClientMonsterLink.h"
#include "game/characters/monsters/MonsterBuilder.h"
#include "game/characters/survivors/Flashlight.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/HumanHearingStage.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/protocol/PlayersState.h"
#include "game/session/Controls.h"
#include "game/session/TolvekClient.h"

namespace session_peer
{

namespace
{

// One step of simulated time, a twentieth of a unit, for both the flicker and the hearing system.
const float STEP = 1.0f / 20;
// Inside the reach of a switched flashlight, outside that of a survivor standing still.
const float SURVIVOR_DISTANCE = 3.0f;

// Gives the flicker effect direct access to this copy's survivor as its local player.
class TheSurvivor : public tolvek::LocalSurvivor
{
public:
    explicit TheSurvivor(boost::shared_ptr<tolvek::Human> human) : human(human) {}
    boost::shared_ptr<tolvek::Human> find() const override { return human; }
    int characterCode() const override { return human->getType(); }

private:
    boost::shared_ptr<tolvek::Human> human;
};

// Every draw its lowest value: the flicker switches at every step.
float lowestFloat(float min, float)
{
    return min;
}

// Always returns the lowest value, like lowestFloat, for the effect's integer draws.
int lowestInt(int min, int)
{
    return min;
}

const char* onOrOff(bool on)
{
    return on ? "on" : "off";
}

} // namespace

// The Blind's other copy.
struct BlindMode::Parts
{
    explicit Parts(boost::shared_ptr<tolvek_network::TolvekClient> client)
    {
        tolvek::CharacterLoader& loader = *world.loader;
        loader.getMonsterMakers().set(tolvek::Monster::BLIND, [](const tolvek::MonsterParts& made) {
            return boost::make_shared<tolvek::Blind>(made.data, made.moves, made.actions);
        });
        const scenes::SpawnPoint blindPoint(algebra::Vector3d(0, 0, 0), algebra::Quaternion::IDENTITY);
        // The remote Blind stands at the origin, and the survivor stands SURVIVOR_DISTANCE away
        // along x.
        loader.createRemoteMonster(tolvek::BLIND, blindPoint, false, false, PEER_STAGE);
        survivor = loader.createLocalHuman(
            tolvek::SURVIVOR_1,
            scenes::SpawnPoint(algebra::Vector3d(SURVIVOR_DISTANCE, 0, 0), algebra::Quaternion::IDENTITY), false);
        // The hearing system is built over an empty player list and a hearing stage with no
        // sounds.
        hearing = boost::make_shared<tolvek::BlindMonsterHearingSystem>(
            boost::make_shared<tolvek::ClientMonsterLink>(client, boost::make_shared<tolvek::PlayersState>()),
            boost::make_shared<tolvek::HumanHearingStage>(world.characters, tolvek::HumanHearingStage::Sounds(),
                                                          nullptr));
        hearing->onStageLoaded(PEER_STAGE);
        // Registered as an observer on the client, so it receives the client's traffic.
        client->addObserver(hearing, tolvek::observer_place::BLIND_MONSTER_HEARING_SYSTEM);
        flicker = boost::make_shared<tolvek::FlashlightFlashingEffect>(
            tolvek::namedSound(*world.engine, "flashlight_switch.ogg", tolvek::CharacterLoader::DEFAULT, false),
            boost::make_shared<TheSurvivor>(human()));
        // Because every draw is its lowest value, each run of the flicker plays the same way.
        flicker->setRandom(&lowestFloat, &lowestInt);
        flicker->restart();
    }

    ~Parts()
    {
        // Unloads hearing and removes the survivor while the world, declared first and so
        // destroyed last, still exists.
        hearing->onStageUnloaded();
        world.loader->removeHuman(survivor);
    }

    boost::shared_ptr<tolvek::Human> human() const { return survivor->getHuman(); }
    bool flashlightOn() const { return human()->getFlashlight()->isOn(); }

    void listen() { hearing->handle(STEP); }

    // From the end of the pause to the end of the firing.
    int flickerOnce()
    {
        // A single step just past the delay ends the pause in one go.
        flicker->step(flicker->getDelay() + STEP);
        int switches = 0;
        // The hearing system handles each step, so it sees every state the flashlight passes
        // through. A switch is counted whenever the state differs from the previous step.
        while (flicker->isRunning())
        {
            const bool before = flashlightOn();
            flicker->step(STEP);
            switches += flashlightOn() != before ? 1 : 0;
            listen();
        }
        return switches;
    }

    PeerEngine world;
    boost::shared_ptr<tolvek::LocalPlayerHumanController> survivor;
    boost::shared_ptr<tolvek::BlindMonsterHearingSystem> hearing;
    boost::shared_ptr<tolvek::FlashlightFlashingEffect> flicker;
};

BlindMode::BlindMode(boost::shared_ptr<tolvek_network::TolvekClient> client, int monsterPlayer, Say say)
    : say(say)
{
    // The last argument names SURVIVOR_1, the survivor this copy creates.
    auto facts = peer_facts::monsterStageFacts(tolvek::BLIND, monsterPlayer, tolvek::SURVIVOR_1);
    facts->alive = {tolvek::SURVIVOR_1};
    client->setSessionFacts(facts);
    // Parts are built only on copies other than the monster player's.
    if (client->localPlayerId() != monsterPlayer)
        parts.reset(new Parts(client));
    say("blind on");
}

BlindMode::~BlindMode() = default;

bool BlindMode::run(const std::string& verb, std::istringstream& /*words*/)
{
    // Both verbs need Parts, so on the monster player's copy they fall through and return false.
    if (verb == "flicker" && parts)
    {
        const int switches = parts->flickerOnce();
        say("flickered " + std::to_string(switches) + " flashlight " + onOrOff(parts->flashlightOn()));
    }
    else if (verb == "switch" && parts)
    {
        // Presses the survivor's default flashlight switch key, then lets the hearing system
        // handle one step.
        parts->survivor->buttonPressed(tolvek::Controls().switchFlashlight, 0, 0);
        parts->listen();
        say(std::string("switched ") + onOrOff(parts->flashlightOn()));
    }
    else
        return false;
    return true;
}

} // namespace session_peer
