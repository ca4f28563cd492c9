/*
 * Fetches the named sound from the core's sound system and sets whether it loops. An empty result
 * throws at once, so callers never hold an empty sound.
 */
#include "game/characters/NamedSound.h"

#include <stdexcept>

#include "engine/media/audio/Sound.h"
#include "engine/world/core/Core.h"

namespace tolvek
{

boost::shared_ptr<audio::Sound> namedSound(core::Core& core, const std::string& name, const std::string& system,
                                           bool loop)
{
    const boost::shared_ptr<audio::Sound> sound = core.getSound(name, system);
    if (!sound)
        throw std::runtime_error("The sound \"" + name + "\" cannot be loaded.");
    sound->setLoop(loop);
    return sound;
}

} // namespace tolvek
