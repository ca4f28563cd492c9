#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/monsters/MonsterPlayerServices.h"

namespace core
{
class Core;
}

namespace graphics
{
class PostProcessingSystem;
}

namespace tolvek
{

class MonsterRoles;

// Gives the Spectrum its player's local set-up (the views that follow its
// form, the light, the music and the spawn sounds) and the computer's Spectrum.
// The set-up throws std::invalid_argument for a monster of another kind.
void registerSpectrum(MonsterRoles& roles, boost::shared_ptr<core::Core> core,
                      boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                      const MonsterPlayerServices& services);

} // namespace tolvek
