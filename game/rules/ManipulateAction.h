/*
 * Declares the action behind the signals the rules connect to. A grab carries the character, the
 * object id and the world hold point; manipulate carries each new hold point; release carries only
 * the character. REACH and NEAREST bound the horizontal distance between the hold point and the
 * character, and the *_VALUE constants are written into the target entity's custom parameter.
 */
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "game/characters/survivors/ItemActions.h"
#include "game/protocol/CharacterType.h"
#include "game/rules/Aim.h"

namespace generic_character
{
class CharacterData;
}

namespace tolvek
{

// A character's hands on doors, drawers and barricades: aims at one with the
// camera and, while grabbing, keeps a hold point in front of the camera that
// the host's constraint follows.
class ManipulateAction : public Manipulate
{
public:
    typedef boost::signals2::signal<void(CharacterType, int, const algebra::Vector3d&)> GrabSignal;
    typedef boost::signals2::signal<void(CharacterType, const algebra::Vector3d&)> ManipulateSignal;
    typedef boost::signals2::signal<void(CharacterType)> ReleaseSignal;

    // Used both as the aim range and as the horizontal limit that ends a hold.
    static constexpr float REACH = 2.0f;
    static constexpr float NEAREST = 0.5f;
    // The distance adjustment, per second, while the point is outside [NEAREST, REACH].
    static constexpr float DRIFT_PER_SECOND = 0.2f;
    // Scales the sideways push on doors.
    static constexpr float DOOR_PUSH = 0.005f;
    // Below this absolute dot product, sideways input has no effect on a door.
    static constexpr float DOOR_DEAD_ZONE = 0.25f;
    // The shortest gap between two hold points being sent.
    static constexpr float SEND_PERIOD = 1.0f / 30;
    // Written when the entity is aimed at (run), held (each hold call) or let go.
    static constexpr int AIMED_VALUE = 1;
    static constexpr int HELD_VALUE = 2;
    static constexpr int LET_GO_VALUE = 5;

    ManipulateAction(CharacterType type, boost::shared_ptr<generic_character::CharacterData> state,
                     boost::shared_ptr<physics::CollisionTester> tester, Ogre::Camera* camera);

    void run() override;
    void grab() override;
    void hold(float seconds, int sideways) override;
    bool isHolding() const override { return holding; }
    void release() override;

    boost::signals2::connection connectGrab(const GrabSignal::slot_type& slot) { return grabSignal.connect(slot); }
    boost::signals2::connection connectManipulate(const ManipulateSignal::slot_type& slot)
    {
        return manipulateSignal.connect(slot);
    }
    boost::signals2::connection connectRelease(const ReleaseSignal::slot_type& slot)
    {
        return releaseSignal.connect(slot);
    }
    old_entities::Entity* getTarget() const { return target.get(); }
    algebra::Vector3d getPoint() const { return point; }

private:
    void letGo();
    float horizontalDistance(const algebra::Vector3d& to) const;

    CharacterType type;
    boost::shared_ptr<generic_character::CharacterData> state;
    boost::shared_ptr<physics::CollisionTester> tester;
    Ogre::Camera* camera;
    // The aimed entity; it is empty once the entity is let go.
    AimTarget target;
    bool holding = false;
    // The hold point in world coordinates, sent with the grab signal and each manipulate signal.
    algebra::Vector3d point;
    // The distance from the camera along the look direction at which the point is kept.
    float distance = 0;
    // Time gathered since the last manipulate signal was sent.
    float timer = 0;
    GrabSignal grabSignal;
    ManipulateSignal manipulateSignal;
    ReleaseSignal releaseSignal;
};

} // namespace tolvek
