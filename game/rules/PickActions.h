#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/survivors/ItemActions.h"
#include "game/rules/Aim.h"

namespace generic_character
{
class CharacterData;
}

namespace tolvek
{

// Aims the camera at stage objects of a mask range: items and batteries for
// survivors, armable traps for the monster. The shader value marks the aimed one.
class PickItemAction : public PickItem
{
public:
    static constexpr float REACH = 1.5f;

    PickItemAction(boost::shared_ptr<generic_character::CharacterData> state,
                   boost::shared_ptr<physics::CollisionTester> tester, Ogre::Camera* camera, int minMask, int maxMask,
                   int idleValue, int aimedValue);

    void run() override;
    boost::shared_ptr<old_entities::Entity> getTarget() const override;

private:
    bool picks(int mask) const { return mask >= minMask && mask <= maxMask; }

    boost::shared_ptr<generic_character::CharacterData> state;
    boost::shared_ptr<physics::CollisionTester> tester;
    Ogre::Camera* camera;
    int minMask;
    int maxMask;
    int idleValue;
    int aimedValue;
    AimTarget target;
};

// Aims the camera at dead survivors' bodies that still hold their items.
class PickDeadAction : public PickDead
{
public:
    static constexpr float REACH = 1.5f;
    static constexpr int BODY_MASK = -1;
    static constexpr int IDLE_VALUE = 10;
    static constexpr int AIMED_VALUE = 11;

    PickDeadAction(boost::shared_ptr<generic_character::CharacterData> state,
                   boost::shared_ptr<physics::CollisionTester> tester, Ogre::Camera* camera);

    void run() override;
    // Does not own the body: use it at once.
    boost::shared_ptr<old_entities::Entity> getTarget() const override;

private:
    boost::shared_ptr<generic_character::CharacterData> state;
    boost::shared_ptr<physics::CollisionTester> tester;
    Ogre::Camera* camera;
    AimTarget target;
};

} // namespace tolvek
