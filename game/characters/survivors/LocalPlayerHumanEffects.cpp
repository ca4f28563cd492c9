/*
 * Turns the local survivor's view of the current monster into warning sounds and two screen
 * effects. Each update follows whichever monster the handler holds and rewires the form and frenzy
 * signals when that monster changes. It then measures distance and line of sight from the camera
 * in lookAtMonster and passes that sight to applySight, which routes it to one warning routine per
 * kind through the shared aroundOn, closeOn and closerOn flags. setSight must run first: without a
 * handler no monster is watched, and without a camera the sight keeps kind -1, so no warning runs.
 * The death effect follows a countdown that startDeathCountdown arms and updateDeathCountdown
 * advances.
 */
#include "game/characters/survivors/LocalPlayerHumanEffects.h"

#include "game/characters/SoundCalls.h"
#include "game/characters/statue/StatueModes.h"

#include <OgreCamera.h>
#include <OgreCompositorInstance.h>

#include "engine/core/boost_wrapper/Random.h"
#include "engine/media/audio/Sound.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "engine/world/generic_game/Conversions.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/ClearLine.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/spectrum/Spectrum.h"
#include "game/characters/statue/Statue.h"

namespace tolvek
{

// Seconds the death countdown runs once it starts ticking; the effect is shown while the countdown
// stays above zero.
const float LocalPlayerHumanEffects::DEATH_EFFECT_TIME = 0.2f;

namespace
{

// Cosine threshold: the camera direction dotted with the unit vector to the monster must exceed
// 0.9, a cone of about 25.8 degrees around the view.
const float SEEN_CONE = 0.9f;
// The touch sound fires below 1.0 and rearms only beyond 1.5, so a monster hovering near 1.0 does
// not replay it every update.
const float TOUCH_DISTANCE = 1.0f;
const float TOUCH_REARM_DISTANCE = 1.5f;


} // namespace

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
        // Removed by name, and only when a post-processing system was given.
        postProcessing->removeCompositor("SeeingStatueEffect");
        postProcessing->removeCompositor("DeathEffect");
    }
}

void LocalPlayerHumanEffects::setSight(boost::shared_ptr<CharacterHandler> handler,
                                       boost::shared_ptr<physics::CollisionTester> tester, Ogre::Camera* view)
{
    characters = handler;
    collisionTester = tester;
    camera = view;
}

// Rewatching only on a change keeps the signal connections from being rebuilt every frame; seconds
// is unused because the death countdown advances in updateDeathCountdown instead.
void LocalPlayerHumanEffects::update(float /*seconds*/)
{
    if (characters && characters->getMonster() != watched)
        watch(characters->getMonster());
    applySight(lookAtMonster());
}

void LocalPlayerHumanEffects::applySight(const MonsterSight& sight)
{
    // A negative kind is the default from lookAtMonster when there is no monster or camera; the
    // screen effects below still update then, and the gaze turns off.
    if (sight.kind >= 0)
        updateWarnings(sight);
    showDeathEffect(deathCountdown > 0);
    // The gaze needs all three: a Statue, in DESTROYER mode, and seen within the cone along a
    // clear line.
    statueGazeShown = sight.kind == Monster::STATUE && sight.statueMode == DESTROYER && sight.seen;
    if (seeingStatueEffect)
        seeingStatueEffect->setEnabled(statueGazeShown);
}

void LocalPlayerHumanEffects::watch(boost::shared_ptr<Monster> monster)
{
    // Old connections go first, so a replaced monster's signals stop reaching this object;
    // scoped_connection also disconnects when destroyed, which ends the lambdas that capture this.
    for (auto& connection : formConnections)
        connection.disconnect();
    watched = monster;
    if (!monster)
        return;
    // Connecting runs the slot at once when the monster is already in that form.
    if (auto* spectrum = dynamic_cast<Spectrum*>(monster.get()))
    {
        Ghost& ghost = spectrum->getGhost();
        // Slots 0 and 1 belong to a Spectrum's ghost, 2 and 3 to a Berserker; other kinds connect
        // nothing.
        formConnections[0] = ghost.connectGhostForm([this] { onGhostForm(); });
        formConnections[1] = ghost.connectPhysicalForm([this] { onPhysicalForm(); });
    }
    else if (auto* berserker = dynamic_cast<Berserker*>(monster.get()))
    {
        formConnections[2] = berserker->connectFrenzyStarted([this] { onFrenzyStarted(); });
        formConnections[3] = berserker->connectFrenzyEnded([this] { onFrenzyEnded(); });
    }
}

LocalPlayerHumanEffects::MonsterSight LocalPlayerHumanEffects::lookAtMonster() const
{
    MonsterSight sight;
    if (!watched || !camera)
        return sight;
    sight.kind = watched->getKind();
    // Non-statues keep statueMode 0.
    if (const auto* statue = dynamic_cast<const Statue*>(watched.get()))
        sight.statueMode = statue->getMode();
    const algebra::Vector3d eye = generic_game::toVector3d(camera->getDerivedPosition());
    const algebra::Vector3d target = watched->getActor()->getPosition();
    const algebra::Vector3d toMonster = target - eye;
    // Example: a monster 5 ahead along the view gives distance 5 and dot 1, above 0.9, so it is
    // seen if clearLine finds nothing between; the same monster 5 to the side gives dot 0 and is
    // not seen. Without a collision tester the line counts as clear.
    sight.distance = toMonster.length();
    // At the camera itself there is no direction to look along.
    sight.seen = sight.distance > 0 &&
                 algebra::dot(generic_game::toVector3d(camera->getDerivedDirection()),
                              (1.0f / sight.distance) * toMonster) > SEEN_CONE &&
                 (!collisionTester || clearLine(*collisionTester, eye, target));
    return sight;
}

void LocalPlayerHumanEffects::updateWarnings(const MonsterSight& sight)
{
    // While warnings are off the touch check runs for any kind; while they are on it never runs.
    // Kinds not listed below get no warning.
    if (!warningsEnabled)
        return warnTouch(sight.distance);
    if (sight.kind == Monster::SPECTRUM)
        warnSpectrum(sight);
    else if (sight.kind == Monster::BLIND)
        warnBlind(sight);
    else if (sight.kind == Monster::BERSERKER)
        warnBerserker(sight);
}

// The branches form an else-if chain, so at most one transition happens per update. Trace: unseen
// at 12 with the flags clear plays close; seen at 8 then stops close and plays closer; moving past
// 15 drops back to close, and closeOn stays set. The last branch only marks aroundOn.
void LocalPlayerHumanEffects::warnSpectrum(const MonsterSight& sight)
{
    const float d = sight.distance;
    if (sight.seen && d <= 10 && !closerOn)
    {
        closeOn = closerOn = aroundOn = true;
        stopSound(sounds.around);
        stopSound(sounds.close);
        playSound(sounds.closer);
    }
    else if (d > 15 && closerOn)
    {
        closerOn = false;
        stopSound(sounds.closer);
        playSound(sounds.close);
    }
    else if (d <= 15 && !closeOn)
    {
        aroundOn = closeOn = true;
        stopSound(sounds.around);
        playSound(sounds.close);
    }
    else if (!aroundOn)
    {
        aroundOn = true;
    }
}

// Two hysteresis bands: closer turns on when seen within 10 and off beyond 15; around turns on
// within 16 and off beyond 20, both only while closer is off. Trace: at 18 nothing starts, at 16
// around plays, and back at 18 it keeps playing until the monster is past 20.
void LocalPlayerHumanEffects::warnBlind(const MonsterSight& sight)
{
    const float d = sight.distance;
    if (sight.seen && d <= 10 && !closerOn)
    {
        closerOn = true;
        playSound(sounds.blindClose);
        stopSound(sounds.around);
    }
    else if (d > 15 && closerOn)
    {
        closerOn = false;
        stopSound(sounds.blindClose);
    }
    else if (d <= 16 && !closerOn && !aroundOn)
    {
        aroundOn = true;
        playSound(sounds.around);
    }
    else if (d > 20 && !closerOn && aroundOn)
    {
        aroundOn = false;
        stopSound(sounds.around);
    }
}

// berserkerRearm, set by either frenzy signal, lets the close warning replay while closeOn is
// still set, picking the hunting sound during a frenzy. Moving beyond 10 stops both clips.
void LocalPlayerHumanEffects::warnBerserker(const MonsterSight& sight)
{
    const float d = sight.distance;
    if (sight.seen && d <= 7 && (!closeOn || berserkerRearm))
    {
        berserkerRearm = false;
        closeOn = true;
        playSound(berserkerFrenzy ? sounds.berserkerHunting : sounds.berserkerClose);
    }
    else if (d > 10 && closeOn)
    {
        closeOn = false;
        stopSound(sounds.berserkerHunting);
        stopSound(sounds.berserkerClose);
    }
}

void LocalPlayerHumanEffects::warnTouch(float distance)
{
    if (distance > TOUCH_REARM_DISTANCE)
        touchPlayed = false;
    if (distance < TOUCH_DISTANCE && !touchPlayed && !sounds.touch.empty())
    {
        touchPlayed = true;
        // The empty check above keeps last from being -1; with three sounds the draw runs with
        // bounds 0 and 2. A function given through setRandom replaces the default source.
        const int last = static_cast<int>(sounds.touch.size()) - 1;
        playSound(sounds.touch[randomInt ? randomInt(0, last) : boost_wrapper::randomInt(0, last)]);
    }
}

// warningsEnabled, the frenzy flags and the death countdown are left as they are; the next update
// shows the death effect again if the countdown still runs, and watches the handler's monster
// again.
void LocalPlayerHumanEffects::stop()
{
    for (const auto& sound : {sounds.around, sounds.close, sounds.closer, sounds.blindClose, sounds.berserkerHunting,
                              sounds.berserkerClose})
        stopSound(sound);
    for (const auto& sound : sounds.touch)
        stopSound(sound);
    aroundOn = closeOn = closerOn = touchPlayed = false;
    for (auto& connection : formConnections)
        connection.disconnect();
    watched.reset();
    showDeathEffect(false);
    statueGazeShown = false;
    if (seeingStatueEffect)
        seeingStatueEffect->setEnabled(false);
}

void LocalPlayerHumanEffects::onGhostForm()
{
    stopSound(sounds.around);
    stopSound(sounds.close);
    stopSound(sounds.closer);
    aroundOn = false;
    closeOn = false;
    closerOn = false;
    // With warnings off, updateWarnings goes to the touch check only.
    warningsEnabled = false;
}

void LocalPlayerHumanEffects::onPhysicalForm()
{
    // Clearing touchPlayed lets the touch sound play at once when the monster comes within 1.0.
    touchPlayed = false;
    warningsEnabled = true;
}

void LocalPlayerHumanEffects::onFrenzyStarted()
{
    // Stopping the calm clip and setting rearm lets warnBerserker replay with the hunting clip
    // while still close.
    stopSound(sounds.berserkerClose);
    berserkerFrenzy = true;
    berserkerRearm = true;
}

void LocalPlayerHumanEffects::onFrenzyEnded()
{
    stopSound(sounds.berserkerHunting);
    berserkerFrenzy = false;
    berserkerRearm = true;
}

void LocalPlayerHumanEffects::startDeathCountdown()
{
    // deathStarted is never cleared here, so each object runs at most one countdown.
    if (deathStarted)
        return;
    deathStarted = true;
    deathCountdown = DEATH_EFFECT_TIME;
    // One update of delay: with 0.1 s steps, the first call only spends the delay, the next leaves
    // 0.1, and the third reaches 0 and stores -1.
    deathDelay = 1;
}

void LocalPlayerHumanEffects::updateDeathCountdown(float seconds)
{
    if (deathCountdown <= 0)
        return;
    if (deathDelay > 0)
    {
        --deathDelay;
        return;
    }
    deathCountdown -= seconds;
    if (deathCountdown <= 0)
        deathCountdown = -1.0f;
}

void LocalPlayerHumanEffects::showDeathEffect(bool shown)
{
    // Stored even without a compositor, so isDeathEffectShown tracks the requested state.
    deathShown = shown;
    if (deathEffect)
        deathEffect->setEnabled(shown);
}

} // namespace tolvek
