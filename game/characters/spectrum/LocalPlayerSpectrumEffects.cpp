/*
 * Turns the ghost's form and energy events into the local player's light, compositor switches,
 * music and hint. Ghost form hides the light and switches to the ghost view and its music.
 * Physical form does the reverse and may play a random transformation sound. Full energy swaps the
 * ghost view for the energy-full view.
 */
#include "game/characters/spectrum/LocalPlayerSpectrumEffects.h"

#include "game/characters/SoundCalls.h"

#include "engine/core/boost_wrapper/Random.h"
#include "engine/media/audio/Sound.h"
#include "game/characters/monsters/MonsterLight.h"
#include "game/characters/monsters/MonsterViews.h"
#include "game/session/MessageSystem.h"

namespace tolvek
{

namespace
{
// The Spectrum's sounds start again from their beginning.
void restart(const boost::shared_ptr<audio::Sound>& sound)
{
    stopSound(sound);
    playSound(sound);
}
} // namespace

LocalPlayerSpectrumEffects::LocalPlayerSpectrumEffects(
    boost::shared_ptr<MonsterLight> light, boost::shared_ptr<MonsterViews> views,
    boost::shared_ptr<audio::Sound> physicalMusic, boost::shared_ptr<audio::Sound> ghostMusic,
    std::vector<boost::shared_ptr<audio::Sound>> transformationSounds)
    : light(light),
      views(views),
      physicalMusic(physicalMusic),
      ghostMusic(ghostMusic),
      transformationSounds(std::move(transformationSounds)),
      randomInt(boost_wrapper::randomInt)
{
}

LocalPlayerSpectrumEffects::~LocalPlayerSpectrumEffects() = default;

void LocalPlayerSpectrumEffects::onGhostForm()
{
    light->setVisible(false);
    views->enable(PHYSICAL_VIEW, false);
    views->enable(GHOST_VIEW, true);
    stopSound(physicalMusic);
    // Music starts only when it is not already playing, so a repeated form signal does not restart
    // it.
    if (ghostMusic && !ghostMusic->isPlaying())
        ghostMusic->play();
}

void LocalPlayerSpectrumEffects::onPhysicalForm(bool spawnSound)
{
    views->enable(GHOST_VIEW, false);
    // The energy-full view is cleared here and not in onGhostForm, because a ghost, once full,
    // stays full until it turns physical.
    views->enable(ENERGY_FULL_VIEW, false);
    views->enable(PHYSICAL_VIEW, true);
    light->setVisible(true);
    stopSound(ghostMusic);
    if (physicalMusic && !physicalMusic->isPlaying())
        physicalMusic->play();
    // The bounds passed are 0 and size minus one, e.g. 0 and 2 for three sounds; the empty check
    // keeps the upper bound from becoming -1.
    if (spawnSound && !transformationSounds.empty())
        restart(transformationSounds[randomInt(0, static_cast<int>(transformationSounds.size()) - 1)]);
}

void LocalPlayerSpectrumEffects::onEnergyFull()
{
    views->enable(GHOST_VIEW, false);
    views->enable(ENERGY_FULL_VIEW, true);
    showMessage(ENERGY_FULL_HINT);
}

void LocalPlayerSpectrumEffects::remove()
{
    views->removeAll();
    light->remove();
    stopSound(physicalMusic);
    stopSound(ghostMusic);
}

} // namespace tolvek
