#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/world/animations/Animation.h"

namespace Ogre
{
class Entity;
}

namespace audio
{
class SoundSource;
}

namespace animations
{

// Binds an animation entry to one renderer entity.
class AnimationFactory
{
public:
    virtual ~AnimationFactory() = default;

    // A clip the entity's own skeleton lacks is looked for in the entry's
    // skeleton file, which is then linked to the entity's skeleton.
    boost::shared_ptr<Animation> create(boost::shared_ptr<AnimationData> data, Ogre::Entity* entity,
                                        boost::shared_ptr<audio::SoundSource> soundSource);
};

} // namespace animations
