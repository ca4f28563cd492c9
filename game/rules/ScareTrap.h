#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"

namespace audio
{
class Sound;
}

namespace old_entities
{
class Actor;
class Object;
}

namespace physics
{
class CollisionTester;
}

namespace tolvek
{

// A stage object that scares a survivor who comes near while it is armed.
class ScareTrap
{
public:
    static constexpr const char HIGHLIGHT_MATERIAL[] = "highlight_mat";

    ScareTrap(boost::shared_ptr<physics::CollisionTester> tester, boost::shared_ptr<old_entities::Object> object,
              float range);
    virtual ~ScareTrap() = default;

    algebra::Vector3d getPosition() const;
    // Within range on the ground plane, with nothing in between.
    bool canSee(const old_entities::Actor& actor) const;
    // Plays one of its animations, or its collision sound, and disarms.
    void scare();
    boost::shared_ptr<audio::Sound> getSound() const;
    void highlight();
    void restoreMaterials();

    boost::shared_ptr<old_entities::Object> getObject() const { return object; }
    float getRange() const { return range; }
    bool isArmed() const { return armed; }
    void setArmed(bool value) { armed = value; }

private:
    boost::shared_ptr<physics::CollisionTester> tester;
    boost::shared_ptr<old_entities::Object> object;
    float range;
    bool armed = false;
};

} // namespace tolvek
