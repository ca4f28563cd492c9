#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

namespace audio
{
class Sound;
}

namespace tolvek
{

// The local survivor's sounds of the monster's nearness: six loops by kind and
// distance, and the heartbeat and breaths of its touch, each played once.
struct WarningSounds
{
    boost::shared_ptr<audio::Sound> around, close, closer, blindClose, berserkerHunting, berserkerClose;
    std::vector<boost::shared_ptr<audio::Sound>> touch;
};

} // namespace tolvek
