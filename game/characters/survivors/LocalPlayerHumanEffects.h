#pragma once

namespace Ogre
{
class CompositorInstance;
}

namespace Ogre
{
class Camera;
}

namespace graphics
{
class PostProcessingSystem;
}

namespace physics
{
class CollisionTester;
}

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "engine/core/algebra/Vector3d.h"

#include "game/characters/survivors/WarningSounds.h"

namespace tolvek
{

class CharacterHandler;
class Monster;

// The local survivor's sense of the monster: the state of its warning sounds
// and the screen effects of dying and of being seen by the Statue.
class LocalPlayerHumanEffects
{
public:
    // The monster as the warnings judge it from the camera.
    struct MonsterSight
    {
        int kind = -1;
        int statueMode = 0;
        float distance = 0;
        // Looked at (within the 0.9 cone) along a clear line.
        bool seen = false;
    };

    // The instances may be null when the post-processing has none.
    LocalPlayerHumanEffects(boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                            Ogre::CompositorInstance* deathEffect, Ogre::CompositorInstance* seeingStatueEffect);
    virtual ~LocalPlayerHumanEffects();

    // Where the warnings look from and what they look for; the monster is
    // taken from the handler at each update.
    void setSight(boost::shared_ptr<CharacterHandler> characters,
                  boost::shared_ptr<physics::CollisionTester> collisionTester, Ogre::Camera* camera);
    // The touch sound's draw, by default the operating system's source.
    void setRandom(boost::function<int(int, int)> value) { randomInt = value; }

    // Each frame: the warnings from the monster's sight, then the screen
    // effects: death exactly while its countdown runs, the Statue's gaze
    // exactly while a killing Statue is seen.
    void update(float seconds);
    void applySight(const MonsterSight& sight);
    // Starts and stops the warning sounds by kind, distance and sight.
    void updateWarnings(const MonsterSight& sight);
    // Silences every warning, clears their flags and lets go of the monster.
    void stop();
    MonsterSight lookAtMonster() const;

    // The monster's form and frenzy changes; each is safe to run twice.
    void onGhostForm();
    void onPhysicalForm();
    void onFrenzyStarted();
    void onFrenzyEnded();

    // Starts the 0.2 s death countdown one update late; only the first call acts.
    void startDeathCountdown();
    void updateDeathCountdown(float seconds);
    float getDeathCountdown() const { return deathCountdown; }
    bool isDeathEffectShown() const { return deathShown; }
    bool isStatueGazeShown() const { return statueGazeShown; }

    bool aroundOn = false;
    bool closeOn = false;
    bool closerOn = false;
    bool touchPlayed = false;
    bool warningsEnabled = true;
    bool berserkerFrenzy = false;
    bool berserkerRearm = false;

    void setWarningSounds(const WarningSounds& value) { sounds = value; }
    const WarningSounds& getWarningSounds() const { return sounds; }

    static const float DEATH_EFFECT_TIME;

private:
    void showDeathEffect(bool shown);
    void watch(boost::shared_ptr<Monster> monster);
    void warnSpectrum(const MonsterSight& sight);
    void warnBlind(const MonsterSight& sight);
    void warnBerserker(const MonsterSight& sight);
    void warnTouch(float distance);

    boost::shared_ptr<graphics::PostProcessingSystem> postProcessing;
    Ogre::CompositorInstance* deathEffect;
    Ogre::CompositorInstance* seeingStatueEffect;
    float deathCountdown = -1.0f;
    int deathDelay = 0;
    bool deathStarted = false;
    bool deathShown = false;
    WarningSounds sounds;
    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<physics::CollisionTester> collisionTester;
    Ogre::Camera* camera = nullptr;
    boost::shared_ptr<Monster> watched;
    boost::function<int(int, int)> randomInt;
    bool statueGazeShown = false;
    boost::signals2::scoped_connection formConnections[4];
};

} // namespace tolvek
