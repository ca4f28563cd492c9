/*
 * Timed insanity effects that each take over one part of the local player's sound, picture,
 * flashlight or controls and then give it back. Each effect overrides start, update with the
 * seconds elapsed, stop and reset from InsanityEffect, and keeps its own state between those
 * calls. The sound and gamma effects drive a Fade toward a low value and count down a fadeBack
 * timer, which begins the return fade before the effect's duration is over. Effects that need the
 * survivor ask LocalSurvivor, which reads the players' list and then the character handler, and
 * random choices come from the base's drawInt and drawFloat.
 */
#include "game/characters/insanity/InsanityEffects.h"

#include <cmath>

#include <boost/filesystem/operations.hpp>
#include <OgreLogManager.h>

#include "engine/core/utils/ExtensionPeeker.h"
#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/monsters/MonsterLink.h"
#include "game/characters/survivors/Flashlight.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/protocol/HumanInfo.h"
#include "game/session/TolvekSave.h"

namespace tolvek
{

namespace
{

const float VOLUME_STEEPNESS = 0.02f;
const float SOUND_FADE_SECONDS = 1.0f;
const float SOUND_SILENT_MARGIN = 1.1f;
const float LOW_GAMMA = 0.5f;
const float GAMMA_FADE_SECONDS = 0.1f;
const float GAMMA_LOW_MARGIN = 0.2f;
const float SWITCH_SOUND_SHARE = 0.35714287f;
const float MIN_FLICKER = 0.02f;
const float MAX_FLICKER = 0.18f;
const float MIN_SOUND_DISTANCE = 1.0f;
const float MAX_SOUND_DISTANCE = 6.0f;
const float HALF_PI = 1.5707964f;

// Logs only when an Ogre log manager exists; without one the missing survivor goes unreported.
void logNoSurvivor()
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage("Insanity: the local player has no entry in the players' list; no survivor to act on.");
}

boost::shared_ptr<LocalPlayerHumanController> localPlayerController(
    const ButtonDisabledEffect::ControllerGetter& getter)
{
    // An empty getter is treated like a getter that returns null: there is no controller, so the
    // effect leaves the controls alone.
    const boost::shared_ptr<HumanController> controller = getter ? getter() : nullptr;
    // Only a local player's controller can take the mark. Any other kind yields null before the
    // cast, and the cast itself yields null if the object is not a LocalPlayerHumanController.
    if (!controller || controller->getKind() != HumanController::LOCAL_PLAYER)
        return nullptr;
    return boost::dynamic_pointer_cast<LocalPlayerHumanController>(controller);
}

} // namespace

PlayersLocalSurvivor::PlayersLocalSurvivor(boost::shared_ptr<MonsterLink> link,
                                           boost::shared_ptr<CharacterHandler> characters)
    : link(link), characters(characters)
{
}

boost::shared_ptr<Human> PlayersLocalSurvivor::find() const
{
    // Any negative code counts as no entry, so it is logged and null is returned without asking
    // the character handler.
    const int code = characterCode();
    if (code < 0)
    {
        logNoSurvivor();
        return nullptr;
    }
    return characters->getHuman(code);
}

int PlayersLocalSurvivor::characterCode() const
{
    return link->localCharacterType();
}

float volumeCurve(float percent)
{
    // Maps 0–100 percent onto a 0–1 gain along an exponential. 0 gives 0, 100 gives (e^2 − 1)/(e^2
    // − 1) = 1, and 50 gives (e − 1)/(e^2 − 1) ≈ 0.27, so low settings come out quieter than a
    // straight line would make them.
    return (std::exp(VOLUME_STEEPNESS * percent) - 1) / (std::exp(2.0f) - 1);
}

algebra::Vector3d horizontalDirection(float x)
{
    // Example: x = 1 is a quarter turn, giving (1, 0, 0), and x = 2 gives (0, 0, −1).
    const float angle = x * HALF_PI;
    return algebra::Vector3d(std::sin(angle), 0, std::cos(angle));
}

void Fade::begin(float start, float end, float seconds)
{
    from = start;
    to = end;
    length = seconds;
    elapsed = 0;
    running = true;
}

float Fade::advance(float seconds)
{
    elapsed += seconds;
    if (elapsed >= length)
    {
        running = false;
        return to;
    }
    // The value moves linearly: from 1 to 0 over 1 s, an advance of 0.25 s returns 0.75. Once
    // elapsed reaches length, the target is returned exactly and the fade stops, so a long frame
    // never carries the value past it.
    return from + (to - from) * elapsed / length;
}

void Fade::clear()
{
    length = 0;
    running = false;
    // After clear, elapsed already exceeds the zero length, so a stray advance returns the target
    // at once.
    elapsed = 1.0f;
}

SoundTurnedDownEffect::SoundTurnedDownEffect(boost::shared_ptr<audio::Sound> beep,
                                             boost::shared_ptr<TolvekSave> settings, VolumeSetter setMasterVolume)
    : InsanityEffect(200, 60, 100, 4), beep(beep), settings(settings), setMasterVolume(setMasterVolume)
{
    beep->setVolume(optionsVolume());
    beep->setLoop(true);
}

float SoundTurnedDownEffect::optionsVolume() const
{
    return volumeCurve(settings->masterVolume);
}

void SoundTurnedDownEffect::start()
{
    // The fade runs from 1 to 0. update multiplies the options percent by this factor before
    // applying the curve, so a setting of 80 at factor 0.5 plays as volumeCurve(40) ≈ 0.19.
    fade.begin(1, 0, SOUND_FADE_SECONDS);
    // The fade back starts 1.1 s before the end and lasts 1 s, so full volume returns 0.1 s before
    // the duration is over. With a duration under 1.1 s this value is negative, no fade back
    // starts, and only stop restores the volume.
    fadeBack = getDuration() - SOUND_SILENT_MARGIN;
    beep->play();
}

void SoundTurnedDownEffect::update(float elapsed)
{
    if (fade.isRunning())
        setMasterVolume(volumeCurve(settings->masterVolume * fade.advance(elapsed)));
    // −1 marks the countdown as idle, so the fade back begins once, on the frame the countdown
    // crosses zero.
    if (fadeBack >= 0)
    {
        fadeBack -= elapsed;
        if (fadeBack < 0)
            fade.begin(0, 1, SOUND_FADE_SECONDS);
    }
}

void SoundTurnedDownEffect::stop()
{
    // Sets the gain straight from the saved options rather than through the fade, so stopping
    // mid-fade still restores the player's volume.
    setMasterVolume(optionsVolume());
    beep->stop();
}

void SoundTurnedDownEffect::reset()
{
    // stop runs first so the volume and beep are restored. Clearing afterwards keeps a later
    // update from carrying on with an old fade or countdown.
    stop();
    fade.clear();
    fadeBack = -1.0f;
}

GammaEffect::GammaEffect(GammaSetter setGamma, boost::shared_ptr<LocalSurvivor> local,
                         boost::shared_ptr<TolvekSave> settings, boost::shared_ptr<audio::Sound> gasping,
                         boost::shared_ptr<audio::Sound> gaspingGirl)
    : InsanityEffect(300, 60, 100, 10), setGamma(setGamma), local(local), settings(settings), gasping(gasping),
      gaspingGirl(gaspingGirl)
{
}

void GammaEffect::start()
{
    // Unlike the volume effect, the fade value here is the gamma itself: it goes from the saved
    // setting down to 0.5 in 0.1 s.
    fade.begin(settings->gamma, LOW_GAMMA, GAMMA_FADE_SECONDS);
    // The return fade starts 0.2 s before the end and takes 0.1 s, so gamma is back at the setting
    // 0.1 s before the duration is over.
    fadeBack = getDuration() - GAMMA_LOW_MARGIN;
    // The chosen sound is kept so that stop ends the same one start played.
    chosen = local->characterCode() == SURVIVOR_0 ? gaspingGirl : gasping;
    chosen->play();
}

void GammaEffect::update(float elapsed)
{
    if (fade.isRunning())
        setGamma(fade.advance(elapsed));
    if (fadeBack >= 0)
    {
        fadeBack -= elapsed;
        if (fadeBack < 0)
            fade.begin(LOW_GAMMA, settings->gamma, GAMMA_FADE_SECONDS);
    }
}

void GammaEffect::stop()
{
    // chosen is null until the first start. stop leaves the gamma to the fade back; only reset
    // forces it to the setting.
    if (chosen)
        chosen->stop();
}

void GammaEffect::reset()
{
    stop();
    // Puts the saved gamma back at once, whatever point the fade had reached.
    setGamma(settings->gamma);
    fade.clear();
    fadeBack = -1.0f;
}

FlashlightFlashingEffect::FlashlightFlashingEffect(boost::shared_ptr<audio::Sound> switchSound,
                                                   boost::shared_ptr<LocalSurvivor> local)
    : InsanityEffect(400, 70, 110, 12), switchSound(switchSound), local(local)
{
}

void FlashlightFlashingEffect::start()
{
    // This may be null when the local player has no survivor. Then update does nothing for this
    // run and stop skips the restore.
    survivor = local->find();
    // The switch sound repeats on its own timer, a fixed share of the duration, separate from the
    // random flicker.
    soundTimer = getDuration() * SWITCH_SOUND_SHARE;
    // Each flicker waits a random 0.02–0.18 s before the light toggles again.
    flickerTimer = drawFloat(MIN_FLICKER, MAX_FLICKER);
}

void FlashlightFlashingEffect::update(float elapsed)
{
    if (!survivor)
        return;
    soundTimer -= elapsed;
    if (soundTimer < 0)
    {
        switchSound->play();
        soundTimer = getDuration() * SWITCH_SOUND_SHARE;
    }
    flickerTimer -= elapsed;
    if (flickerTimer < 0)
    {
        // Inverts whatever the light shows now. With click false this takes the toggle path.
        switchQuietly(!survivor->getFlashlight()->isOn(), false);
        flickerTimer = drawFloat(MIN_FLICKER, MAX_FLICKER);
    }
}

void FlashlightFlashingEffect::stop()
{
    if (survivor)
        switchQuietly(survivor->getInfo()->flashlightOn, true);
}

void FlashlightFlashingEffect::reset()
{
    // Releases this effect's hold on the survivor; start looks it up again.
    survivor.reset();
}

void FlashlightFlashingEffect::switchQuietly(bool on, bool click)
{
    // A hallucination: the Blind must not hear it.
    const bool noiseBefore = survivor->hasMadeNoise();
    // Restoring uses the explicit set. A flicker toggles only when the state differs, so asking
    // for the state already shown changes nothing.
    if (click)
        survivor->setFlashlight(on, false);
    else if (survivor->getFlashlight()->isOn() != on)
        survivor->toggleFlashlight(false, false);
    // Clears the noise mark only when this call set it, so noise the survivor made earlier stays
    // recorded.
    if (!noiseBefore)
        survivor->clearMadeNoise();
}

ButtonDisabledEffect::ButtonDisabledEffect(ControllerGetter localController, boost::shared_ptr<audio::Sound> sound)
    : InsanityEffect(600, 70, 110, 15), localController(localController), sound(sound)
{
}

void ButtonDisabledEffect::start()
{
    // The sound plays even when no local controller is found and nothing is disabled.
    sound->play();
    const boost::shared_ptr<LocalPlayerHumanController> controller = localPlayerController(localController);
    if (!controller)
        return;
    // Draws a value from 0 to 6. 6 disables the flashlight through its own flag; any other value
    // is passed to the controller as the disabled control.
    chosen = drawInt(0, FLASHLIGHT);
    if (chosen == FLASHLIGHT)
        controller->setFlashlightDisabled(true);
    else
        controller->setDisabledControl(chosen);
}

void ButtonDisabledEffect::stop()
{
    const boost::shared_ptr<LocalPlayerHumanController> controller = localPlayerController(localController);
    // Each undo needs the controller. Without one, chosen keeps its value so a later stop or reset
    // can try again.
    if (controller && chosen == FLASHLIGHT)
        controller->setFlashlightDisabled(false);
    else if (controller && chosen != NONE)
        controller->setDisabledControl(LocalPlayerHumanController::NO_CONTROL);
    if (controller)
        chosen = NONE;
}

void ButtonDisabledEffect::reset()
{
    // Skips the controller lookup when nothing was disabled.
    if (chosen != NONE)
        stop();
}

BlackAndWhiteEffect::BlackAndWhiteEffect(ScreenSwitch view, boost::shared_ptr<audio::Sound> breath)
    : InsanityEffect(700, 50, 90, 12), view(view), breath(breath)
{
}

void BlackAndWhiteEffect::start()
{
    view(true);
    // The breath is a shared one-shot elsewhere: it loops only while this runs.
    breath->setLoop(true);
    breath->play();
}

void BlackAndWhiteEffect::stop()
{
    view(false);
    breath->stop();
    breath->setLoop(false);
}

SoundSourceEffect::SoundSourceEffect(boost::shared_ptr<audio::SoundSource> source,
                                     boost::shared_ptr<LocalSurvivor> local, const std::string& folder)
    : InsanityEffect(800, 50, 90, 1), source(source), local(local)
{
    // A missing folder leaves the list empty, and start then plays nothing.
    if (!boost::filesystem::is_directory(folder))
        return;
    const auto names = utils::ExtensionPeeker(folder, ".ogg").getFileNames();
    for (const std::string& name : *names)
    {
        const boost::shared_ptr<audio::Sound> sound = source->createSound(name);
        // Files the source fails to turn into a sound are skipped rather than stored as null.
        if (!sound)
            continue;
        sound->setLoop(false);
        sounds.push_back(sound);
    }
}

void SoundSourceEffect::start()
{
    if (sounds.empty())
        return;
    if (const boost::shared_ptr<Human> survivor = local->find())
    {
        // Example: a draw of 1 points along +X, and a distance of 3 puts the source 3 units along
        // +X from the survivor at the same height. Without a survivor the source keeps its last
        // position and the sound still plays.
        const algebra::Vector3d direction = horizontalDirection(drawFloat(0, 4));
        const float distance = drawFloat(MIN_SOUND_DISTANCE, MAX_SOUND_DISTANCE);
        source->setPosition(survivor->getActor()->getPosition() + distance * direction);
    }
    sounds[drawInt(0, static_cast<int>(sounds.size()) - 1)]->play();
}

PossessedCharacterEffect::PossessedCharacterEffect(std::vector<ScreenSwitch> views,
                                                   boost::shared_ptr<audio::Sound> interference)
    : InsanityEffect(900, 120, 160, 0.2f), views(views), interference(interference)
{
    // Looping is set once here, because start and stop only play and stop the sound.
    interference->setLoop(true);
}

void PossessedCharacterEffect::start()
{
    // The index stays set after stop. It is −1 only before the first start.
    chosen = drawInt(0, static_cast<int>(views.size()) - 1);
    views[chosen](true);
    interference->play();
}

void PossessedCharacterEffect::stop()
{
    // The −1 check covers a stop or reset that comes before any start.
    if (chosen >= 0)
        views[chosen](false);
    interference->stop();
}

} // namespace tolvek
