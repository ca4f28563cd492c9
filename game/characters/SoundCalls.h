#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/audio/Sound.h"

namespace tolvek
{

// A character's sounds may be missing from a stage's data; playing or
// stopping one that is missing does nothing.
inline void playSound(const boost::shared_ptr<audio::Sound>& sound)
{
    if (sound)
        sound->play();
}

inline void stopSound(const boost::shared_ptr<audio::Sound>& sound)
{
    if (sound)
        sound->stop();
}

} // namespace tolvek
