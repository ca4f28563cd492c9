/*
 * Wires the Spectrum: a maker that builds a Spectrum from the pieces the loader gathers, and its
 * roles, which are registered with the core, its post-processing and the shared monster player
 * services.
 */
#include "app/tolvek/SpectrumWiring.h"

#include <boost/make_shared.hpp>

#include "app/tolvek/MonsterKindParts.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/monsters/MonsterBuilder.h"
#include "game/characters/spectrum/Spectrum.h"
#include "game/characters/spectrum/SpectrumSetup.h"

namespace tolvek
{

void wireSpectrum(const MonsterKindParts& parts)
{
    // The lambda captures nothing, so the maker keeps no system alive.
    parts.loader->getMonsterMakers().set(Monster::SPECTRUM, [](const MonsterParts& made) {
        return boost::make_shared<Spectrum>(made.data, made.moves, made.actions, made.formSound, made.blackLakeWoods);
    });
    registerSpectrum(parts.loader->getMonsterRoles(), parts.core,
                     parts.core->getGraphicsSystem()->getPostProcessingSystem(), monsterPlayerServices(parts));
}

} // namespace tolvek
