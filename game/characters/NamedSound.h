#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

namespace audio
{
class Sound;
}

namespace core
{
class Core;
}

namespace tolvek
{

// The shared sound of that name in that sound system, looping or not. A file
// that cannot be loaded ends the caller with a std::runtime_error naming it,
// where it is fetched rather than at its first use.
boost::shared_ptr<audio::Sound> namedSound(core::Core& core, const std::string& name, const std::string& system,
                                           bool loop);

} // namespace tolvek
