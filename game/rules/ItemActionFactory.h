#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/survivors/SurvivorBuilder.h"

namespace physics
{
class CollisionTester;
}

namespace tolvek
{

class ManipulationSystem;

// Makes the camera's item, body and grabbing actions of the characters on this
// copy; every grabbing action reports to the one manipulation system.
class ItemActionFactory : public SurvivorActionFactory
{
public:
    ItemActionFactory(boost::shared_ptr<physics::CollisionTester> tester, Ogre::Camera* camera,
                      boost::shared_ptr<ManipulationSystem> manipulation);

    boost::shared_ptr<PickItem> createPickItem(boost::shared_ptr<generic_character::CharacterData> data,
                                               int lowestMask, int highestMask, int idleValue,
                                               int aimedValue) override;
    boost::shared_ptr<PickDead> createPickDead(boost::shared_ptr<generic_character::CharacterData> data) override;
    boost::shared_ptr<Manipulate> createManipulate(boost::shared_ptr<generic_character::CharacterData> data,
                                                   CharacterType type) override;

private:
    boost::shared_ptr<physics::CollisionTester> tester;
    Ogre::Camera* camera;
    boost::shared_ptr<ManipulationSystem> manipulation;
};

} // namespace tolvek
