/*
 * Builds the local Spectrum player's controller and registers both Spectrum roles with
 * MonsterRoles. registerSpectrum stores two factories. When the local one is called with a
 * monster, setUpSpectrum checks the monster's kind and makes the form views, a light bound to the
 * Spectrum's actor, three spawn sounds and two music tracks. It hands them all to a
 * LocalPlayerSpectrumController through one effects object. The computer factory only checks the
 * kind and wraps the Spectrum in an AI controller.
 */
#include "game/characters/spectrum/SpectrumSetup.h"

#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "engine/media/audio/Sound.h"
#include "engine/world/core/Core.h"
#include "game/characters/NamedSound.h"
#include "game/characters/SystemNames.h"
#include "game/characters/monsters/MonsterLight.h"
#include "game/characters/monsters/MonsterRoles.h"
#include "game/characters/monsters/MonsterViews.h"
#include "game/characters/monsters/RequireKind.h"
#include "game/characters/spectrum/LocalPlayerSpectrumEffects.h"
#include "game/characters/spectrum/Spectrum.h"
#include "game/characters/spectrum/SpectrumControllers.h"

namespace tolvek
{

namespace
{

boost::shared_ptr<LocalPlayerMonsterController>
setUpSpectrum(boost::shared_ptr<Monster> monster, core::Core& core,
              boost::shared_ptr<graphics::PostProcessingSystem> postProcessing, const MonsterPlayerServices& services)
{
    const boost::shared_ptr<Spectrum> spectrum = requireKind<Spectrum>(monster);
    auto views = boost::make_shared<MonsterViews>(postProcessing);
    // All three view names go into the one MonsterViews that the effects object receives.
    for (const char* name : {LocalPlayerSpectrumEffects::PHYSICAL_VIEW, LocalPlayerSpectrumEffects::GHOST_VIEW,
                             LocalPlayerSpectrumEffects::ENERGY_FULL_VIEW})
        views->add(name);
    auto light = boost::make_shared<MonsterLight>(core.getSceneManager(), spectrum->getActor());
    std::vector<boost::shared_ptr<audio::Sound>> spawnSounds;
    for (const char* name : {"monster_spawn.ogg", "monster_spawn2.ogg", "monster_spawn3.ogg"})
        spawnSounds.push_back(namedSound(core, name, core::Core::DEFAULT, false));
    auto effects = boost::make_shared<LocalPlayerSpectrumEffects>(
        light, views, namedSound(core, "monster_music.ogg", AMBIENT_MUSIC, true),
        namedSound(core, "ghost_music.ogg", AMBIENT_MUSIC, true), spawnSounds);
    return boost::make_shared<LocalPlayerSpectrumController>(spectrum, services, effects);
}

} // namespace

void registerSpectrum(MonsterRoles& roles, boost::shared_ptr<core::Core> core,
                      boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                      const MonsterPlayerServices& services)
{
    // The renderer's post-processing is not kept alive by the roles.
    const boost::weak_ptr<graphics::PostProcessingSystem> views = postProcessing;
    // The closure holds the core strongly and the post-processing weakly. If the post-processing
    // is gone when a Spectrum is set up, lock() gives an empty pointer, which is passed on
    // unchanged. The two bool arguments are ignored.
    roles.setLocal(Monster::SPECTRUM, [core, views, services](boost::shared_ptr<Monster> monster, bool, bool) {
        return setUpSpectrum(monster, *core, views.lock(), services);
    });
    roles.setComputer(Monster::SPECTRUM, [](boost::shared_ptr<Monster> monster) {
        return boost::make_shared<LocalAiSpectrumController>(requireKind<Spectrum>(monster));
    });
}

} // namespace tolvek
