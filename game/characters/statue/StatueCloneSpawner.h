#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/core/entities/Component.h"

namespace tolvek
{

class StatueClonesSystem;
class StatuePhysicsComponent;

// Draws uniformly: floats in [min, max), ints in [min, max].
struct SpawnDraws
{
    boost::function<float(float, float)> randomFloat;
    boost::function<int(int, int)> randomInt;
    // The process-wide generator.
    static SpawnDraws processWide();
};

// The closest hit fraction of the Statue's shape swept between two points;
// 1 when nothing is hit.
typedef boost::function<float(const algebra::Vector3d& from, const algebra::Vector3d& to)> StatueSweep;

// A point 1 to 4 units from the Statue with nothing solid in between: up to 50
// random horizontal directions, each swept to 4 units and cut at the hit.
algebra::Vector3d findSpawnPosition(const algebra::Vector3d& statuePosition, const StatueSweep& sweep,
                                    const SpawnDraws& draws);

// On the Statue player's copy: every second trap armed makes a clone near the
// Statue, facing a random way and frozen in a random pose.
class StatueCloneSpawner : public entities::Component
{
public:
    static constexpr int TRAPS_PER_CLONE = 2;
    static constexpr int LAST_POSE = 600;
    static constexpr float POSE_STEP = 0.033333335f;
    typedef boost::function<algebra::Vector3d()> Finder;

    // Without a finder the Statue's own body is swept in the collision world.
    StatueCloneSpawner(boost::shared_ptr<StatueClonesSystem> clonesSystem, SpawnDraws draws, Finder finder = Finder());

    void initialise() override;
    void handleMessage(boost::shared_ptr<entities::Message> message) override;
    void onTrapArmed();
    algebra::Vector3d findSpawnPosition() const;

    int getArmedTraps() const { return armedTraps; }

private:
    boost::shared_ptr<StatuePhysicsComponent> statuePhysics;
    boost::shared_ptr<StatueClonesSystem> clonesSystem;
    SpawnDraws draws;
    Finder finder;
    int trapsPerClone = TRAPS_PER_CLONE;
    int armedTraps = 0;
};

} // namespace tolvek
