/*
 * Drives the local survivor's two post-processing compositors and the flags that other code reads
 * about its state. The death effect is armed once by startDeathCountdown, held back one call by
 * updateDeathCountdown, then counted down, and update shows it while the countdown is positive.
 * Form and frenzy changes only set flags here.
 */
#include "game/characters/LocalPlayerHumanEffects.h"

#include <OgreCompositorInstance.h>
#include "engine/media/graphics/PostProcessingSystem.h"

namespace tolvek
{

// Seconds the death effect stays shown once its countdown runs.
const float LocalPlayerHumanEffects::DEATH_EFFECT_TIME = 0.2f;

LocalPlayerHumanEffects::LocalPlayerHumanEffects(boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                                                 Ogre::CompositorInstance* deathEffect,
                                                 Ogre::CompositorInstance* seeingStatueEffect)
    : postProcessing(postProcessing), deathEffect(deathEffect), seeingStatueEffect(seeingStatueEffect)
{
}

LocalPlayerHumanEffects::~LocalPlayerHumanEffects()
{
    // Both are added again with the next local survivor.
    if (postProcessing)
    {
        postProcessing->removeCompositor("SeeingStatueEffect");
        postProcessing->removeCompositor("DeathEffect");
    }
}

void LocalPlayerHumanEffects::update(float /*seconds*/)
{
    // The seconds go unused: visibility follows the countdown, which only updateDeathCountdown
    // moves.
    showDeathEffect(deathCountdown > 0);
}

void LocalPlayerHumanEffects::stop()
{
    showDeathEffect(false);
    if (seeingStatueEffect)
        seeingStatueEffect->setEnabled(false);
}

void LocalPlayerHumanEffects::onGhostForm()
{
    // Ghost form clears the warning flags and stops warnings until the physical form returns.
    aroundOn = false;
    closeOn = false;
    closerOn = false;
    warningsEnabled = false;
}

void LocalPlayerHumanEffects::onPhysicalForm()
{
    // Back in the physical form, touchPlayed is cleared and warnings come back.
    touchPlayed = false;
    warningsEnabled = true;
}

void LocalPlayerHumanEffects::onFrenzyStarted()
{
    berserkerFrenzy = true;
    // Starting and ending a frenzy both set berserkerRearm.
    berserkerRearm = true;
}

void LocalPlayerHumanEffects::onFrenzyEnded()
{
    berserkerFrenzy = false;
    berserkerRearm = true;
}

void LocalPlayerHumanEffects::startDeathCountdown()
{
    // Only the first call arms the countdown; deathStarted is never cleared, so later calls cannot
    // restart it.
    if (deathStarted)
        return;
    deathStarted = true;
    deathCountdown = DEATH_EFFECT_TIME;
    deathDelay = 1;
}

void LocalPlayerHumanEffects::updateDeathCountdown(float seconds)
{
    if (deathCountdown <= 0)
        return;
    if (deathDelay > 0)
    {
        // Trace: start sets 0.2 and a delay of 1; the first call only uses up the delay, and then
        // at 1/60 s per call about twelve calls bring it to 0 or below.
        --deathDelay;
        return;
    }
    deathCountdown -= seconds;
    if (deathCountdown <= 0)
        deathCountdown = -1.0f;
}

void LocalPlayerHumanEffects::showDeathEffect(bool shown)
{
    // deathShown is recorded even when there is no compositor to enable.
    deathShown = shown;
    if (deathEffect)
        deathEffect->setEnabled(shown);
}

} // namespace tolvek
