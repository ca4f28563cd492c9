/*
 * Reacts to the local Berserker's frenzy and teleport events. Availability events show a hint that
 * names the button bound to the action. Starting or ending a frenzy swaps the light, the frenzy
 * and ghost views, and the two music tracks. Each frame, the energy and its gain are pushed into
 * the ghost view's listener. remove() takes all of this down and stops both tracks.
 */
#include "game/characters/berserker/LocalPlayerBerserkerEffects.h"

#include "game/characters/SoundCalls.h"

#include "engine/media/audio/Sound.h"
#include "engine/media/input/ButtonTranslator.h"
#include "game/characters/Energy.h"
#include "game/characters/berserker/BerserkerGhostViewLogic.h"
#include "game/characters/monsters/MonsterLight.h"
#include "game/characters/monsters/MonsterViews.h"
#include "game/session/Controls.h"
#include "game/session/MessageSystem.h"

namespace tolvek
{

namespace
{
// Starts the sound only when it exists and is not already playing. A repeated frenzy start or end
// therefore leaves the running track going instead of restarting it.
void playLooping(const boost::shared_ptr<audio::Sound>& sound)
{
    if (sound && !sound->isPlaying())
        sound->play();
}

} // namespace

LocalPlayerBerserkerEffects::LocalPlayerBerserkerEffects(
    boost::shared_ptr<MonsterLight> light, boost::shared_ptr<MonsterViews> views,
    boost::shared_ptr<BerserkerGhostViewLogic> logic, boost::shared_ptr<audio::Sound> frenzyMusic,
    boost::shared_ptr<audio::Sound> normalMusic, boost::shared_ptr<Energy> energy,
    boost::shared_ptr<Controls> controls, boost::shared_ptr<input::ButtonTranslator> buttonTranslator)
    : light(light),
      views(views),
      logic(logic),
      frenzyMusic(frenzyMusic),
      normalMusic(normalMusic),
      energy(energy),
      controls(controls),
      buttonTranslator(buttonTranslator)
{
}

LocalPlayerBerserkerEffects::~LocalPlayerBerserkerEffects() = default;

void LocalPlayerBerserkerEffects::onFrenzyAvailable()
{
    showMessage("Click " + buttonTranslator->getButtonName(controls->transform) + " to enter frenzied mode");
}

void LocalPlayerBerserkerEffects::onTeleportAvailable()
{
    showMessage("Click " + buttonTranslator->getButtonName(controls->teleport) + " to teleport");
}

void LocalPlayerBerserkerEffects::onFrenzyStarted()
{
    light->setVisible(true);
    views->enable(FRENZY_VIEW, true);
    views->enable(GHOST_VIEW, false);
    stopSound(normalMusic);
    playLooping(frenzyMusic);
}

void LocalPlayerBerserkerEffects::onFrenzyEnded()
{
    light->setVisible(false);
    views->enable(FRENZY_VIEW, false);
    // The ghost view gets the current energy and gain before it is enabled again, so it reappears
    // with current numbers rather than stale ones.
    updateEnergyView();
    views->enable(GHOST_VIEW, true);
    stopSound(frenzyMusic);
    playLooping(normalMusic);
}

void LocalPlayerBerserkerEffects::updateEnergyView()
{
    setEnergyView(energy->getCurrent(), energy->getGain());
}

void LocalPlayerBerserkerEffects::remove()
{
    views->removeAll();
    light->remove();
    // Zeroing both values leaves the ghost view's listener empty, though its view has already been
    // removed.
    setEnergyView(0, 0);
    stopSound(frenzyMusic);
    stopSound(normalMusic);
}

// Returns silently while there is no logic or its listener is missing, so either value set before
// then is simply lost.
void LocalPlayerBerserkerEffects::setEnergyView(float value, float gain)
{
    // The listener exists once the ghost view's first instance does.
    if (!logic || !logic->getListener())
        return;
    logic->getListener()->setEnergy(value);
    logic->getListener()->setGain(gain);
}

} // namespace tolvek
