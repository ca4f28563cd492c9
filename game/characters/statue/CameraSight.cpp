/*
 * Makes a Sight test that answers whether the current camera can see any living survivor. A
 * survivor counts when within range on the horizontal, inside a narrow cone around the camera's
 * direction, and with a clear line through the collision world. The closure holds the core and
 * reads the camera and the collision tester again on every call.
 */
#include <OgreCamera.h>

#include "engine/core/algebra/Vector3d.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/ClearLine.h"
#include "game/characters/statue/SeekerLogicComponent.h"
#include "game/characters/survivors/Human.h"

namespace tolvek
{

namespace
{

const float CONE = 0.9f;

algebra::Vector3d fromOgre(const Ogre::Vector3& vector)
{
    return algebra::Vector3d(vector.x, vector.y, vector.z);
}

} // namespace

SeekerLogicComponent::Sight cameraSight(boost::shared_ptr<core::Core> core)
{
    return [core](const utils::PointerList<Human>& survivors, float range) {
        Ogre::Camera* camera = core->getGraphicsSystem()->getCamera();
        // With no camera, or later with no collision tester, nobody counts as seen and the test
        // returns false.
        if (!camera)
            return false;
        const algebra::Vector3d eye = fromOgre(camera->getDerivedPosition());
        const algebra::Vector3d direction = fromOgre(camera->getDerivedDirection());
        auto tester = core->getCollisionTester();
        for (const auto& survivor : survivors)
        {
            if (!survivor || survivor->isDead())
                continue;
            const algebra::Vector3d position = survivor->getActor()->getPosition();
            const algebra::Vector3d toSurvivor = position - eye;
            if (toSurvivor.horizontalLength() > range)
                continue;
            // The dot product of the unit direction to the survivor and the view direction must be
            // above 0.9; a survivor at exactly 0.9 is outside the cone.
            if (algebra::dot(algebra::normalised(toSurvivor), direction) <= CONE)
                continue;
            if (tester && clearLine(*tester, eye, position))
                return true;
        }
        return false;
    };
}

} // namespace tolvek
