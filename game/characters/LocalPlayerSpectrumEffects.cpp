/*
 * Switches the local player's views, light and music between the monster's ghost and physical
 * forms, and tears them all down at the end. Each form call hides the other form's views, stops
 * the other form's music and starts its own only if it is not already playing, so calling it twice
 * does not restart the track. The physical form can also play one transformation sound chosen at
 * random. onEnergyFull swaps the ghost view for the energy-full view and shows a hint. remove
 * takes away every view and the light and stops both musics.
 */
#include "game/characters/LocalPlayerSpectrumEffects.h"

#include "engine/core/boost_wrapper/Random.h"
#include "engine/media/audio/Sound.h"
#include "game/characters/MonsterLight.h"
#include "game/characters/MonsterViews.h"
#include "game/session/MessageSystem.h"

namespace tolvek
{

namespace
{
// Stops the sound before playing it, so a sound that is still playing is started again rather than
// left running; an empty pointer is ignored.
void play(const boost::shared_ptr<audio::Sound>& sound)
{
    if (sound)
    {
        sound->stop();
        sound->play();
    }
}

void stop(const boost::shared_ptr<audio::Sound>& sound)
{
    if (sound)
        sound->stop();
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
    stop(physicalMusic);
    if (ghostMusic && !ghostMusic->isPlaying())
        ghostMusic->play();
}

// The energy-full view is hidden here as well, so taking the physical form never leaves it shown.
void LocalPlayerSpectrumEffects::onPhysicalForm(bool spawnSound)
{
    views->enable(GHOST_VIEW, false);
    views->enable(ENERGY_FULL_VIEW, false);
    views->enable(PHYSICAL_VIEW, true);
    light->setVisible(true);
    stop(ghostMusic);
    if (physicalMusic && !physicalMusic->isPlaying())
        physicalMusic->play();
    // The index is drawn from 0 to size - 1; for example, three sounds give randomInt(0, 2). The
    // emptiness check keeps the range from becoming 0 to -1.
    if (spawnSound && !transformationSounds.empty())
        play(transformationSounds[randomInt(0, static_cast<int>(transformationSounds.size()) - 1)]);
}

void LocalPlayerSpectrumEffects::onEnergyFull()
{
    views->enable(GHOST_VIEW, false);
    views->enable(ENERGY_FULL_VIEW, true);
    showMessage(ENERGY_FULL_HINT);
}

void LocalPlayerSpectrumEffects::remove()
{
    // Views and light go first, then both musics, because either one may be playing at this point.
    views->removeAll();
    light->remove();
    stop(physicalMusic);
    stop(ghostMusic);
}

} // namespace tolvek
