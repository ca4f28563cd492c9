#pragma once

namespace Ogre
{
class CompositorInstance;
}

namespace graphics
{
class PostProcessingSystem;
}

#include <boost/shared_ptr.hpp>

#include "game/characters/WarningSounds.h"

namespace tolvek
{

// The local survivor's sense of the monster: the state of its warning sounds
// and the screen effects of dying and of being seen by the Statue.
class LocalPlayerHumanEffects
{
public:
    // The instances may be null when the post-processing has none.
    LocalPlayerHumanEffects(boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                            Ogre::CompositorInstance* deathEffect, Ogre::CompositorInstance* seeingStatueEffect);
    virtual ~LocalPlayerHumanEffects();

    // Each frame: the death effect shows exactly while its countdown runs.
    void update(float seconds);
    void stop();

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

    boost::shared_ptr<graphics::PostProcessingSystem> postProcessing;
    Ogre::CompositorInstance* deathEffect;
    Ogre::CompositorInstance* seeingStatueEffect;
    float deathCountdown = -1.0f;
    int deathDelay = 0;
    bool deathStarted = false;
    bool deathShown = false;
    WarningSounds sounds;
};

} // namespace tolvek
