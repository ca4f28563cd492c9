#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"

namespace Ogre
{
class Camera;
class CompositorInstance;
}

namespace physics
{
class CollisionTester;
}

namespace tolvek
{

class CharacterHandler;
class Human;

// What the insanity meter reads of the stage around the local survivor.
class InsanityWorld
{
public:
    // The monster as the meter judges it.
    struct MonsterFacts
    {
        bool present = false;
        // A Spectrum in ghost form or a Statue out of killing mode frightens no one.
        bool frightening = false;
        bool statue = false;
        algebra::Vector3d position;
    };

    virtual ~InsanityWorld() = default;

    virtual bool isFlashlightOn(const Human& local) const = 0;
    // The distances to the other living survivors that a clear line joins to the local one.
    virtual std::vector<float> survivorsInSight(const Human& local) const = 0;
    virtual MonsterFacts getMonster() const = 0;
    virtual algebra::Vector3d getCameraPosition() const = 0;
    virtual algebra::Vector3d getCameraDirection() const = 0;
    // Nothing of the default and static groups lies between the two points.
    virtual bool isLineClear(const algebra::Vector3d& from, const algebra::Vector3d& to) const = 0;
    virtual algebra::Vector3d getPosition(const Human& human) const = 0;
    virtual void showMonsterInFov(bool shown) = 0;
};

// The stage as it stands: the character handler's characters, the physics
// world's rays, the render camera and the "MonsterInFovView" compositor.
class StageInsanityWorld : public InsanityWorld
{
public:
    // The compositor may be null when the post-processing has none.
    StageInsanityWorld(boost::shared_ptr<CharacterHandler> characterHandler,
                       boost::shared_ptr<physics::CollisionTester> collisionTester, Ogre::Camera* camera,
                       Ogre::CompositorInstance* monsterInFov);

    bool isFlashlightOn(const Human& local) const override;
    std::vector<float> survivorsInSight(const Human& local) const override;
    MonsterFacts getMonster() const override;
    algebra::Vector3d getCameraPosition() const override;
    algebra::Vector3d getCameraDirection() const override;
    bool isLineClear(const algebra::Vector3d& from, const algebra::Vector3d& to) const override;
    algebra::Vector3d getPosition(const Human& human) const override;
    void showMonsterInFov(bool shown) override;

private:
    boost::shared_ptr<CharacterHandler> characterHandler;
    boost::shared_ptr<physics::CollisionTester> collisionTester;
    Ogre::Camera* camera;
    Ogre::CompositorInstance* monsterInFov;
};

} // namespace tolvek
