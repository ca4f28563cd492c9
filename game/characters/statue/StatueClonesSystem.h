#pragma once

#include <list>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"
#include "engine/core/entities/Entity.h"
#include "engine/core/events/EventHandler.h"
#include "engine/core/utils/IntPointerMap.h"
#include "engine/core/utils/PointerList.h"
#include "game/characters/statue/CloneAffectorLogic.h"
#include "game/session/NetworkObserver.h"

namespace tolvek
{

class Human;
class MonsterLink;

// Every statue clone of the stage on this copy. The host numbers the clones
// and alone tells the others to create them, how much life they keep and when
// they vanish; every copy runs its clones and keeps them under the limit.
class StatueClonesSystem : public events::EventHandler, public tolvek_network::NetworkObserver
{
public:
    static constexpr float FREQUENCY = 20;
    static constexpr int FIRST_LIMIT = 3;
    // Builds the clone's first six parts at that place, initialised.
    typedef boost::function<boost::shared_ptr<entities::Entity>(const algebra::Vector3d& position,
                                                                const algebra::Quaternion& orientation, float pose)>
        CloneBuilder;

    StatueClonesSystem(boost::shared_ptr<MonsterLink> link, CloneBuilder builder, CloneLine line);

    void addHuman(boost::shared_ptr<Human> human);
    void spawnClone(const algebra::Vector3d& position, const algebra::Quaternion& orientation, float pose);
    // On this copy only; a negative id takes the next free one. Returns the id.
    int createClone(const algebra::Vector3d& position, const algebra::Quaternion& orientation, float pose, int cloneId);
    void queueRemoval(int cloneId);
    void setHighlight(float value);
    void sendLifeUpdate(float life, int cloneId);
    void sendRemoveClone(int cloneId);
    void clear();

    bool handle(float elapsed) override;
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;

    void setCloneLimit(int value) { cloneLimit = value; }
    int getCloneLimit() const { return cloneLimit; }
    float getHighlight() const { return highlight; }
    // The clone of that id; empty when there is none.
    boost::shared_ptr<entities::Entity> getClone(int cloneId) const;
    // The ids held, in ascending order.
    std::list<int> getCloneIds() const;
    const std::list<int>& getRemovalQueue() const { return removalQueue; }
    // The survivors the clones react to.
    const utils::PointerList<Human>& getSurvivors() const { return *survivors; }

private:
    void dropOldestOverLimit();
    void removeQueued();
    void answerStageStateRequest(const tolvek_network::Sender& sender);

    boost::shared_ptr<MonsterLink> link;
    CloneBuilder builder;
    CloneLine line;
    boost::shared_ptr<utils::PointerList<Human>> survivors;
    utils::IntPointerMap<entities::Entity> clones;
    std::list<int> removalQueue;
    float highlight = 0;
    int cloneLimit = FIRST_LIMIT;
};

} // namespace tolvek
