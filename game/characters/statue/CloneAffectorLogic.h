#pragma once

#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/core/entities/Component.h"
#include "engine/core/utils/PointerList.h"

class btCollisionObject;

namespace core
{
class Core;
}

namespace tolvek
{

class CloneLifeComponent;
class CloneObjectComponent;
class Human;

// One living survivor as a clone sees it.
struct CloneWitness
{
    algebra::Vector3d position;
    // Where the survivor looks, in the world.
    algebra::Vector3d view;
    bool flashlightOn = false;
    float battery = 0;
    const btCollisionObject* body = nullptr;
};

// What the survivors do to a clone in one update.
struct CloneExposure
{
    bool seen = false;
    // Life per second taken off; 0 when nobody wears it down.
    float rate = 0;
};

// True when nothing solid but the two bodies stands between a survivor and the clone.
typedef boost::function<bool(const CloneWitness& witness, const algebra::Vector3d& clonePosition,
                             const btCollisionObject* cloneBody)>
    CloneLine;

// The line through the collision world, ignoring the survivor's and the clone's bodies.
CloneLine physicsCloneLine(boost::shared_ptr<core::Core> core);

// Seen: within 30 units with a clear line, and within 3 units or facing it.
// Worn down: within 3 units, facing it, with a lit flashlight of 0.2 or more;
// 1.25 a second for the first survivor, 0.25 more for each other.
CloneExposure exposeClone(const algebra::Vector3d& clonePosition, const btCollisionObject* cloneBody,
                          const std::vector<CloneWitness>& witnesses, const CloneLine& line);

// The living survivors of the list as witnesses, in list order.
std::vector<CloneWitness> witnessesOf(const utils::PointerList<Human>& survivors);

// Lets the survivors see the clone and wear it down with their lights.
class CloneAffectorLogic : public entities::Component
{
public:
    typedef boost::function<std::vector<CloneWitness>()> Witnesses;

    CloneAffectorLogic(Witnesses witnesses, CloneLine line);

    void initialise() override;
    void update(float dt) override;

private:
    boost::shared_ptr<CloneLifeComponent> life;
    boost::shared_ptr<CloneObjectComponent> object;
    Witnesses witnesses;
    CloneLine line;
};

} // namespace tolvek
