/*
 * Keeps this copy's statue clones in an id-keyed map and keeps every copy's map alike over the
 * monster link. A clone asked for on a non-host copy becomes a request to the host; the host
 * builds it under a fresh id and broadcasts the id and placement, and the others build it under
 * that id. Each tick drops the oldest clone over the limit, removes queued ids and updates the
 * rest in ascending id order. Life changes and removals are sent only by the host, and a stage
 * state request is answered with every clone at once.
 */
#include "game/characters/statue/StatueClonesSystem.h"

#include <algorithm>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/characters/statue/CloneParts.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/monsters/MonsterLink.h"
#include "game/protocol/RemoveStatueClone.h"
#include "game/protocol/SpawnStatueClone.h"
#include "game/protocol/SpawnStatueCloneRequest.h"
#include "game/protocol/SpawnStatueClones.h"
#include "game/protocol/StageStateRequest.h"
#include "game/protocol/StatueCloneLifeUpdate.h"
#include "game/characters/statue/CloneMessages.h"

namespace tolvek
{

namespace
{

// Gives an empty pointer when the packet does not build into T, so callers skip packets that fail
// to build.
template <class T>
boost::shared_ptr<T> rebuild(const network::UdpPacket& packet)
{
    auto message = boost::make_shared<T>();
    return packet.buildInto(message) ? message : boost::shared_ptr<T>();
}

} // namespace

StatueClonesSystem::StatueClonesSystem(boost::shared_ptr<MonsterLink> link, CloneBuilder builder, CloneLine line)
    : events::EventHandler(FREQUENCY), tolvek_network::NetworkObserver(true),
      link(link), builder(builder), line(line), survivors(boost::make_shared<utils::PointerList<Human>>())
{
}

void StatueClonesSystem::addHuman(boost::shared_ptr<Human> human)
{
    // Told again at every change of the monster's controller; a survivor
    // counted twice would wear clones down twice.
    if (std::find(survivors->begin(), survivors->end(), human) == survivors->end())
        survivors->add(human);
}

void StatueClonesSystem::spawnClone(const algebra::Vector3d& position, const algebra::Quaternion& orientation,
                                    float pose)
{
    if (!link->isHost())
    {
        auto request = boost::make_shared<SpawnStatueCloneRequest>();
        request->position = position;
        request->orientation = orientation;
        request->pose = pose;
        link->send(request, MonsterLink::Route::HOST, true);
        return;
    }
    auto spawned = boost::make_shared<SpawnStatueClone>();
    // -1 takes the next free id, and the id the host picks is the one every other copy reuses.
    spawned->cloneId = createClone(position, orientation, pose, -1);
    spawned->position = position;
    spawned->orientation = orientation;
    spawned->pose = pose;
    link->send(spawned, MonsterLink::Route::ALL, true);
}

int StatueClonesSystem::createClone(const algebra::Vector3d& position, const algebra::Quaternion& orientation,
                                    float pose, int cloneId)
{
    auto entity = builder(position, orientation, pose);
    if (cloneId < 0)
    {
        cloneId = clones.add(entity);
    }
    else
    {
        // A clone already under that id would otherwise leave its figure behind.
        if (auto held = getClone(cloneId))
            held->uninitialise();
        clones[cloneId] = entity;
        // Should this copy become the host, its own clones follow the host's.
        if (cloneId > clones.getLastId())
            clones.setLastId(cloneId);
    }

    auto notifier = boost::make_shared<CloneEventsNotifierComponent>();
    entity->addComponent(notifier);
    // A death only queues the id, so the clone is removed on a later tick rather than inside its
    // own signal. These handlers capture this, so the system must outlive the clone's notifier.
    notifier->cloneDied.connect([this, cloneId] { queueRemoval(cloneId); });
    // On a copy that is not the host, this send and the life update do nothing.
    notifier->vanishingStarted.connect([this, cloneId] { sendRemoveClone(cloneId); });
    notifier->lifeChanged.connect([this, cloneId](float life) { sendLifeUpdate(life, cloneId); });
    // New clones take the current highlight.
    entity->addComponent(boost::make_shared<CloneViewComponent>(highlight != 0.0f));
    auto list = survivors;
    // The affector holds the shared survivor list itself, so survivors added or cleared later are
    // seen on each call.
    entity->addComponent(boost::make_shared<CloneAffectorLogic>([list] { return witnessesOf(*list); }, line));
    return cloneId;
}

void StatueClonesSystem::queueRemoval(int cloneId)
{
    removalQueue.push_back(cloneId);
}

void StatueClonesSystem::setHighlight(float value)
{
    highlight = value;
    // The value is also kept so that clones created later match it.
    for (const auto& entry : clones)
        if (auto view = entry.second->getComponent<CloneViewComponent>())
            view->setHighlight(value != 0.0f);
}

void StatueClonesSystem::sendLifeUpdate(float life, int cloneId)
{
    if (link->isHost())
        link->send(boost::make_shared<StatueCloneLifeUpdate>(cloneId, life), MonsterLink::Route::ALL, false);
}

void StatueClonesSystem::sendRemoveClone(int cloneId)
{
    if (link->isHost())
        link->send(boost::make_shared<RemoveStatueClone>(cloneId), MonsterLink::Route::ALL, true);
}

void StatueClonesSystem::clear()
{
    for (const auto& entry : clones)
        entry.second->uninitialise();
    clones.clear();
    clones.setLastId(-1);
    survivors->clear();
    // Ids queued now would name the next stage's clones.
    removalQueue.clear();
}

bool StatueClonesSystem::handle(float elapsed)
{
    // Removal runs right after the limit check, so an over-limit clone is gone before this tick's
    // updates.
    dropOldestOverLimit();
    removeQueued();
    for (int id : getCloneIds())
        if (auto clone = getClone(id))
            clone->update(elapsed);
    return true;
}

void StatueClonesSystem::dropOldestOverLimit()
{
    // Only one clone is queued per tick; two over the limit take two ticks.
    if (static_cast<int>(clones.size()) <= cloneLimit)
        return;
    float bestAge = 0;
    int chosen = -1;
    for (int id : getCloneIds())
    {
        auto lifetime = getClone(id)->getComponent<LifetimeComponent>();
        const float age = lifetime ? lifetime->getAge() : 0;
        // With >= and ascending ids, ties go to the higher id, and clones without a lifetime count
        // as age 0. Example: limit 3 with ids 1 to 4 aged 5, 9, 9 and 2 queues id 3.
        if (age >= bestAge)
        {
            bestAge = age;
            chosen = id;
        }
    }
    if (chosen >= 0)
        queueRemoval(chosen);
}

void StatueClonesSystem::removeQueued()
{
    // Copied and cleared first, so ids queued while clones are removed wait for the next tick
    // instead of changing the list being walked. An id queued twice finds nothing the second time.
    const std::list<int> queued = removalQueue;
    removalQueue.clear();
    for (int id : queued)
    {
        if (auto clone = getClone(id))
        {
            clone->uninitialise();
            clones.erase(id);
        }
    }
}

void StatueClonesSystem::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                      const tolvek_network::Sender& sender)
{
    switch (packet->label())
    {
    case SpawnStatueCloneRequest::LABEL:
        // Built under a fresh id and broadcast, as spawnClone does on the host.
        if (auto request = rebuild<SpawnStatueCloneRequest>(*packet))
        {
            auto spawned = boost::make_shared<SpawnStatueClone>();
            spawned->cloneId = createClone(request->position, request->orientation, request->pose, -1);
            spawned->position = request->position;
            spawned->orientation = request->orientation;
            spawned->pose = request->pose;
            link->send(spawned, MonsterLink::Route::ALL, true);
        }
        break;
    case StageStateRequest::LABEL:
        if (rebuild<StageStateRequest>(*packet))
            answerStageStateRequest(sender);
        break;
    case SpawnStatueClone::LABEL:
        if (auto spawned = rebuild<SpawnStatueClone>(*packet))
            createClone(spawned->position, spawned->orientation, spawned->pose, spawned->cloneId);
        break;
    case SpawnStatueClones::LABEL:
        if (auto all = rebuild<SpawnStatueClones>(*packet))
            for (const StatueCloneData& clone : all->clones)
                createClone(clone.position, clone.orientation, clone.pose, clone.cloneId);
        break;
    case StatueCloneLifeUpdate::LABEL:
        if (auto update = rebuild<StatueCloneLifeUpdate>(*packet))
            if (auto clone = getClone(update->cloneId))
                if (auto life = clone->getComponent<CloneLifeComponent>())
                    life->setLife(update->life);
        break;
    case RemoveStatueClone::LABEL:
        if (auto removal = rebuild<RemoveStatueClone>(*packet))
            if (auto clone = getClone(removal->cloneId))
                clone->addMessage(boost::make_shared<CloneStartVanishingMessage>());
        break;
    default:
        break;
    }
}

void StatueClonesSystem::answerStageStateRequest(const tolvek_network::Sender& sender)
{
    // Sends no reply when there are no clones; clones without a CloneDataComponent are left out of
    // the list.
    if (clones.empty())
        return;
    auto answer = boost::make_shared<SpawnStatueClones>();
    for (int id : getCloneIds())
    {
        auto data = getClone(id)->getComponent<CloneDataComponent>();
        if (!data)
            continue;
        StatueCloneData entry;
        entry.cloneId = id;
        entry.position = data->position;
        entry.orientation = data->orientation;
        entry.pose = data->pose;
        answer->clones.push_back(entry);
    }
    link->send(answer, MonsterLink::Route::REPLY, true, sender);
}

boost::shared_ptr<entities::Entity> StatueClonesSystem::getClone(int cloneId) const
{
    auto found = clones.find(cloneId);
    return found == clones.end() ? boost::shared_ptr<entities::Entity>() : found->second;
}

std::list<int> StatueClonesSystem::getCloneIds() const
{
    std::vector<int> ids;
    for (const auto& entry : clones)
        ids.push_back(entry.first);
    // Sorting makes the order independent of the map's own, and the returned copy lets callers
    // remove clones while walking the ids.
    std::sort(ids.begin(), ids.end());
    return std::list<int>(ids.begin(), ids.end());
}

} // namespace tolvek
