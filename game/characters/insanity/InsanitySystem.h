#pragma once

#include <list>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/events/EventHandler.h"
#include "game/characters/LoaderServices.h"

namespace old_entities
{
class Actor;
class Object;
}

namespace tolvek
{

class Energy;
class GameSettings;
class Human;
class InsanityEffect;
class InsanityWorld;

// The local survivor's insanity meter, 0 to 1000, kept on this copy alone.
// It rises by itself, faster with the monster in view and in steps at
// frightening events, slower (or falls) with the flashlight on and company
// near. Each passed threshold switches on one timed effect.
class InsanitySystem : public events::EventHandler, public InsanityReset
{
public:
    typedef boost::function<bool(const old_entities::Actor&)> TrapSight;

    InsanitySystem(boost::shared_ptr<GameSettings> settings, boost::shared_ptr<InsanityWorld> world);
    ~InsanitySystem() override;

    // Effects switch on in the order they are added: ascending thresholds.
    void addEffect(boost::shared_ptr<InsanityEffect> effect);
    void setLocalHuman(boost::shared_ptr<Human> human) override;
    void reset() override;

    bool handle(float elapsed) override;

    // The trap's own test of whether it sees an actor.
    void onTrapTriggered(const TrapSight& trapSees);
    void onHumanDied(boost::shared_ptr<Human> human);
    void onObjectHit(boost::shared_ptr<old_entities::Object> object);
    void onArmsGrabbed();
    void onStageUnloaded();

    float getInsanity() const;
    float getRate() const;
    bool isMonsterViewOn() const { return monsterViewOn; }
    boost::shared_ptr<Human> getLocalHuman() const { return localHuman; }
    const std::list<boost::shared_ptr<InsanityEffect>>& getWaiting() const { return waiting; }
    const std::list<boost::shared_ptr<InsanityEffect>>& getActive() const { return active; }

    const float maximum = 1000.0f;
    const float baseRate = 1.0f;
    const float survivorRange = 10.0f;
    const float monsterRange = 10.0f;
    const float deathWeight = 60.0f;
    const float objectHitWeight = 0.0f;
    const float trapWeight = 10.0f;
    const float armsWeight = 25.0f;

private:
    bool allowed() const;
    float computeRate();
    float monsterTerm();
    void switchMonsterViewOff();
    void add(float amount);

    boost::shared_ptr<GameSettings> settings;
    boost::shared_ptr<InsanityWorld> world;
    boost::shared_ptr<Energy> insanity;
    boost::shared_ptr<Human> localHuman;
    std::list<boost::shared_ptr<InsanityEffect>> waiting;
    std::list<boost::shared_ptr<InsanityEffect>> active;
    bool monsterViewOn = false;
};

} // namespace tolvek
