/*
 * Keeps the stage's scare traps in step across every copy of the game. Only the host draws which
 * traps become armable: it picks a seed, runs resetTraps and broadcasts the seed so each receiver
 * repeats the same draw. Non-hosts send requests to the host instead. Arming takes the same path,
 * host first and then broadcast. Each tick the host watches armed traps for living survivors, sets
 * them off and broadcasts each trigger, and in repeat mode it redraws on a timer. Requests, ticks
 * and packets do nothing without a stage.
 */
#include "game/rules/ScareTrapSystem.h"

#include <boost/make_shared.hpp>

#include "engine/core/boost_wrapper/Random.h"
#include "engine/core/events/EventDelayer.h"
#include "engine/core/events/EventFunction.h"
#include "engine/core/events/EventSequence.h"
#include "engine/core/utils/Randomizer.h"
#include "engine/media/audio/Sound.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/survivors/Human.h"
#include "game/protocol/ArmScareTrap.h"
#include "game/protocol/ArmScareTrapRequest.h"
#include "game/protocol/ResetScareTrap.h"
#include "game/protocol/ResetScareTrapRequest.h"
#include "game/protocol/TriggerScareTrap.h"
#include "game/rules/Deeds.h"
#include "game/rules/LocalPlayer.h"
#include "game/rules/ScareTrap.h"
#include "game/rules/Stage.h"
#include "game/session/SteamStatNames.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

namespace
{

// Seeds are drawn from 1 up to this value, the largest 32-bit int.
const int LARGEST_SEED = 2147483647;
const int STATUE_KIND = 3;
const float REPEAT_SHARE = 0.2f;
const float FOREST_REPEAT_SHARE = 0.3f;

int drawSeed()
{
    return boost_wrapper::randomInt(1, LARGEST_SEED);
}

} // namespace

ScareTrapSystem::ScareTrapSystem(boost::shared_ptr<TrapHearing> hearing, boost::shared_ptr<CharacterHandler> characters,
                                 boost::shared_ptr<physics::CollisionTester> tester,
                                 boost::shared_ptr<tolvek_network::TolvekClient> client, boost::shared_ptr<Deeds> deeds)
    : EventHandler(FREQUENCY), NetworkObserver(false),
      hearing(hearing), characters(characters), tester(tester), client(client), deeds(deeds)
{
}

void ScareTrapSystem::onStageLoaded(boost::shared_ptr<Stage> newStage)
{
    stage = newStage;
    // Every object that carries the armable mask when the stage loads becomes a trap. It is keyed
    // by id for packet lookups and also listed in creation order for the tick walk.
    const auto found = old_entities::EntitySystem::getInstance()->getObjectsWithMask(ARMABLE_MASK);
    for (const boost::shared_ptr<old_entities::Object>& object : *found)
    {
        const auto trap = boost::make_shared<ScareTrap>(tester, object, radius);
        traps[object->getId()] = trap;
        trapList.push_back(trap);
    }
    // Traps keep the range they were built with; only the Berserker's radius grows.
    if (stage->isBlackLakeWoods())
    {
        forestStage = true;
        radius = FOREST_RADIUS;
    }
}

void ScareTrapSystem::onStageUnloaded()
{
    // Returns every setting to its default, so the next stage starts with no draw, no repeat and
    // the normal radius.
    stage.reset();
    traps.clear();
    trapList.clear();
    repeat = false;
    forestStage = false;
    radius = RADIUS;
    interval = 0;
    timer = 0;
    share = 0;
}

void ScareTrapSystem::resetTraps(float newShare, int seed)
{
    utils::Randomizer random(seed);
    for (const boost::shared_ptr<ScareTrap>& trap : trapList)
    {
        // Every trap is first disarmed and made unarmable, so the draw starts from none.
        trap->setArmed(false);
        trap->getObject()->setMask(0);
        trap->getObject()->setCustomParameter(0);
    }
    const int count = static_cast<int>(trapList.size());
    // Share times count, truncated: a share of 0.5 over 7 traps gives 3.
    int wanted = static_cast<int>(newShare * count);
    // Repeat mode overrides the share passed in. With 10 traps, 10 / 5 gives 2 normally, and 0.3 *
    // 10 gives 3 in the forest.
    if (repeat)
        wanted = forestStage ? static_cast<int>(FOREST_REPEAT_SHARE * count) : count / 5;
    // The wire checks keep the share within [0, 1], so the draw always ends.
    if (count == 0 || wanted > count)
        return;
    // Outside repeat mode, a pick that already carries the armable mask is drawn again, so the
    // picked traps are distinct.
    for (int taken = 0; taken < wanted;)
    {
        const boost::shared_ptr<ScareTrap>& trap = trapList[random.randomInt(0, count - 1)];
        old_entities::Object& object = *trap->getObject();
        if (object.getMask() == ARMABLE_MASK)
            continue;
        // Repeat mode arms the picked traps at once and leaves their mask at 0. Otherwise they get
        // ARMABLE_MASK and ARMABLE_VALUE and wait for the monster to arm them.
        if (repeat)
            trap->setArmed(true);
        else
        {
            object.setMask(ARMABLE_MASK);
            object.setCustomParameter(ARMABLE_VALUE);
        }
        ++taken;
    }
}

void ScareTrapSystem::requestReset(float newShare, bool newRepeat, float newInterval)
{
    if (!stage)
        return;
    // The settings are stored on every copy. A non-host forwards them to the host, which draws the
    // seed.
    interval = newInterval;
    repeat = newRepeat;
    share = newShare;
    if (!client->isHost())
        return client->sendToHost(boost::make_shared<ResetScareTrapRequest>(share, repeat, interval), true);
    const int seed = drawSeed();
    resetTraps(share, seed);
    // The seed goes out with the settings so each receiver can run the same draw.
    client->sendToAll(boost::make_shared<ResetScareTrap>(seed, share, repeat, interval), true);
}

void ScareTrapSystem::requestArm(int trapId)
{
    if (!stage)
        return;
    if (!client->isHost())
        return client->sendToHost(boost::make_shared<ArmScareTrapRequest>(trapId), true);
    // Broadcast only on success, so an id that is unknown or no longer armable changes nothing
    // anywhere.
    if (armTrap(trapId))
        client->sendToAll(boost::make_shared<ArmScareTrap>(trapId), true);
}

bool ScareTrapSystem::armTrap(int trapId)
{
    const boost::shared_ptr<ScareTrap> trap = getTrap(trapId);
    // A trap is armable only while it carries ARMABLE_MASK. Arming clears that mask, so a second
    // request for the same trap fails.
    if (!trap || trap->getObject()->getMask() != ARMABLE_MASK)
        return false;
    // Only on the monster player's own copy does the arming sound play and the activated-traps
    // deed count rise.
    if (isMonster(localCharacter(*client)))
    {
        if (trap->getSound())
            trap->getSound()->play();
        deeds->addOne(steam_names::TRAPS_ACTIVATED);
    }
    trap->setArmed(true);
    trap->getObject()->setMask(0);
    trap->getObject()->setCustomParameter(0);
    // Listeners hear of the arming after the trap's state has already changed.
    armedSignal(trap);
    return true;
}

void ScareTrapSystem::armTrapsNearMonster()
{
    // Arms each trap within radius of the monster and disarms all the others, whatever their
    // masks. Distance here is full 3D, unlike the trap's own ground-plane check. Without a monster
    // nothing changes.
    const boost::shared_ptr<Monster> monster = characters->getMonster();
    if (!monster)
        return;
    const algebra::Vector3d at = monster->getActor()->getPosition();
    for (const boost::shared_ptr<ScareTrap>& trap : trapList)
        trap->setArmed((trap->getPosition() - at).length() <= radius);
}

bool ScareTrapSystem::handle(float elapsed)
{
    // Only the host watches and redraws; other copies learn of triggers and draws from packets.
    if (!stage || !client->isHost())
        return true;
    watch();
    if (repeat)
    {
        timer += elapsed;
        // The timer counts up from the last draw, so an interval of 0 redraws on every tick.
        if (timer >= interval)
            redraw();
    }
    return true;
}

// Creation order, so every run walks the traps alike. Each survivor the trap
// sees in this tick sets it off once.
void ScareTrapSystem::watch()
{
    for (const boost::shared_ptr<ScareTrap>& trap : trapList)
    {
        if (!trap->isArmed())
            continue;
        // Each survivor slot from SURVIVOR_0 to SURVIVOR_3 is looked up, and a missing or dead one
        // is skipped.
        for (int type = SURVIVOR_0; type <= SURVIVOR_3; ++type)
        {
            const boost::shared_ptr<Human> human = characters->getHuman(type);
            if (!human || human->isDead() || !trap->canSee(*human->getActor()))
                continue;
            onTriggered(trap);
            // Hearing is told on the host only. The TriggerScareTrap packet handler on other
            // copies calls onTriggered, not hearing.
            hearing->onTrapTriggered(trap->getPosition());
            client->sendToAll(boost::make_shared<TriggerScareTrap>(trap->getObject()->getId()), true);
        }
    }
}

void ScareTrapSystem::redraw()
{
    // The timer is zeroed before the draw, so the next draw comes a full interval later.
    timer = 0;
    const int seed = drawSeed();
    resetTraps(share, seed);
    client->sendToAll(boost::make_shared<ResetScareTrap>(seed, share, repeat, interval), true);
}

void ScareTrapSystem::onTriggered(boost::shared_ptr<ScareTrap> trap)
{
    // Runs on the host from the watch, and on other copies from the TriggerScareTrap packet.
    trap->scare();
    triggered(trap);
    // Only the Statue's player sees the trap lit, for HIGHLIGHT_SECONDS, after which a queued
    // event restores its materials.
    if (!statueSeesTraps())
        return;
    trap->highlight();
    auto sequence = boost::make_shared<events::EventSequence>();
    sequence->events.push_back(boost::make_shared<events::EventDelayer>(HIGHLIGHT_SECONDS));
    // The lambda holds the trap's shared pointer, so the trap lives until the event has run, even
    // past an unload.
    sequence->events.push_back(boost::make_shared<events::EventFunction>([trap] { trap->restoreMaterials(); }));
    core::Core::getInstance()->addEvent(sequence, core::Core::DEFAULT);
}

// This copy's player is the Statue.
bool ScareTrapSystem::statueSeesTraps() const
{
    const boost::shared_ptr<PlayersState> players = PlayersState::getInstance();
    const boost::shared_ptr<Monster> monster = characters->getMonster();
    // False when there is no monster player or no monster.
    return players->hasMonsterPlayer() && static_cast<int>(players->getMonsterPlayerIndex()) == client->localPlayerId() &&
           monster && monster->getKind() == STATUE_KIND;
}

boost::shared_ptr<ScareTrap> ScareTrapSystem::getTrap(int trapId) const
{
    auto found = traps.find(trapId);
    // An unknown id gives null, and each caller here checks for it.
    return found == traps.end() ? nullptr : found->second;
}

void ScareTrapSystem::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender&)
{
    // Packets that arrive between stages are dropped.
    if (!stage)
        return;
    switch (packet->label())
    {
    case ResetScareTrapRequest::LABEL:
    {
        auto request = boost::make_shared<ResetScareTrapRequest>();
        // Only the host serves this request. It takes the asker's repeat and interval, draws a
        // seed and broadcasts as requestReset does, but its stored share is not updated here.
        if (!client->isHost() || !packet->buildInto(request))
            break;
        repeat = request->repeat;
        interval = request->interval;
        const int seed = drawSeed();
        resetTraps(request->share, seed);
        client->sendToAll(boost::make_shared<ResetScareTrap>(seed, request->share, repeat, interval), true);
        break;
    }
    case ArmScareTrapRequest::LABEL:
    {
        auto request = boost::make_shared<ArmScareTrapRequest>();
        // The host broadcasts only if armTrap succeeded on its own copy.
        if (client->isHost() && packet->buildInto(request) && armTrap(request->trapId))
            client->sendToAll(boost::make_shared<ArmScareTrap>(request->trapId), true);
        break;
    }
    case ResetScareTrap::LABEL:
    {
        auto message = boost::make_shared<ResetScareTrap>();
        if (!packet->buildInto(message))
            break;
        // The receiver takes repeat and interval from the message and repeats the host's draw with
        // its seed.
        repeat = message->repeat;
        interval = message->interval;
        resetTraps(message->share, message->seed);
        break;
    }
    case ArmScareTrap::LABEL:
    {
        auto message = boost::make_shared<ArmScareTrap>();
        // The result is ignored: a trap that is already armed here fails armTrap and stays as it
        // is.
        if (packet->buildInto(message))
            armTrap(message->trapId);
        break;
    }
    case TriggerScareTrap::LABEL:
    {
        auto message = boost::make_shared<TriggerScareTrap>();
        // A packet that fails to build, or that names an unknown trap, is dropped.
        const boost::shared_ptr<ScareTrap> trap = packet->buildInto(message) ? getTrap(message->trapId) : nullptr;
        if (trap)
            onTriggered(trap);
        break;
    }
    default:
        break;
    }
}

boost::signals2::connection ScareTrapSystem::connectTriggered(const TrapSignal::slot_type& slot)
{
    // Slots receive every trap set off on this copy, whether from the host's watch or from a
    // packet.
    return triggered.connect(slot);
}

boost::signals2::connection ScareTrapSystem::connectArmed(const TrapSignal::slot_type& slot)
{
    return armedSignal.connect(slot);
}

} // namespace tolvek
