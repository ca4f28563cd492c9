#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "game/characters/insanity/InsanityEffect.h"

namespace audio
{
class Sound;
}

namespace old_entities
{
class EntitySystem;
class Object;
}

namespace physics
{
class CollisionTester;
}

namespace tolvek
{

class Human;
class LocalSurvivor;
class Stage;

// The arms in the world: objects of the "monster_arm" entry, hidden between firings.
class MonsterArms
{
public:
    typedef InsanityEffect::RandomFloat RandomFloat;
    typedef InsanityEffect::RandomInt RandomInt;

    virtual ~MonsterArms() = default;
    // At stage load, hidden; at stage unload, gone.
    virtual void create() = 0;
    virtual void destroy() = 0;
    // Places, drops, turns and animates the arms around the survivor.
    virtual void raise(const Human& survivor, const RandomFloat& randomFloat, const RandomInt& randomInt) = 0;
    // Every arm sinks back into the floor.
    virtual void withdraw(const RandomFloat& randomFloat) = 0;
    virtual void hide() = 0;
    virtual bool touches(const Human& survivor) = 0;
};

// Monster arms rise from the floor around the survivor; one that touches it
// slows it for a while and frightens it.
class MonsterArmsEffect : public InsanityEffect
{
public:
    typedef boost::signals2::signal<void()> GrabbedSignal;

    MonsterArmsEffect(boost::shared_ptr<MonsterArms> arms, boost::shared_ptr<LocalSurvivor> local,
                      boost::shared_ptr<audio::Sound> gaspingGirl, boost::shared_ptr<audio::Sound> gasping);

    boost::signals2::connection connectGrabbed(const GrabbedSignal::slot_type& slot);
    void onStageLoaded(boost::shared_ptr<Stage> stage);
    void onStageUnloaded();

    float getGrabCooldown() const { return grabCooldown; }
    bool isRetracted() const { return retracted; }

    static const float GRABBED_SPEED;
    static const float GRAB_SECONDS;

protected:
    void start() override;
    void update(float elapsed) override;
    void stop() override;
    void reset() override;

private:
    void grab(Human& survivor);
    static void setSpeed(Human& survivor, float multiplier);

    boost::shared_ptr<MonsterArms> arms;
    boost::shared_ptr<LocalSurvivor> local;
    boost::shared_ptr<audio::Sound> gaspingGirl;
    boost::shared_ptr<audio::Sound> gasping;
    boost::shared_ptr<Human> survivor;
    float retractTimer = -1.0f;
    float grabCooldown = -1.0f;
    bool retracted = false;
    GrabbedSignal grabbed;
};

// The arms as objects of the entity system, placed by sweeps of the physics world.
class ObjectMonsterArms : public MonsterArms
{
public:
    ObjectMonsterArms(boost::shared_ptr<old_entities::EntitySystem> entities,
                      boost::shared_ptr<physics::CollisionTester> collisionTester);

    // Throws std::runtime_error naming the clip when "monster_arm" lacks one.
    void create() override;
    void destroy() override;
    void raise(const Human& survivor, const RandomFloat& randomFloat, const RandomInt& randomInt) override;
    void withdraw(const RandomFloat& randomFloat) override;
    void hide() override;
    bool touches(const Human& survivor) override;

    const std::vector<boost::shared_ptr<old_entities::Object>>& getArms() const { return objects; }

    static const int ARM_MASK;

private:
    bool place(old_entities::Object& arm, const Human& survivor, const RandomFloat& randomFloat);
    void drop(old_entities::Object& arm);
    float sweep(old_entities::Object& arm, const algebra::Vector3d& from, const algebra::Vector3d& to,
                const Human* survivor);

    boost::shared_ptr<old_entities::EntitySystem> entities;
    boost::shared_ptr<physics::CollisionTester> collisionTester;
    std::vector<boost::shared_ptr<old_entities::Object>> objects;
};

} // namespace tolvek
