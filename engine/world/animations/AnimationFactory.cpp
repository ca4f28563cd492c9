#include "engine/world/animations/AnimationFactory.h"

#include <stdexcept>

#include <boost/algorithm/string/predicate.hpp>
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMesh.h>
#include <OgreSkeleton.h>

#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundSource.h"

namespace animations
{

namespace
{

const std::string SKELETON_EXTENSION = ".skeleton";

Ogre::AnimationState* findState(Ogre::Entity* entity, const std::string& clip)
{
    entity->refreshAvailableAnimationState();
    return entity->hasAnimationState(clip) ? entity->getAnimationState(clip) : nullptr;
}

Ogre::AnimationState* linkAndFind(Ogre::Entity* entity, const AnimationData& data)
{
    // A mesh without a skeleton has nothing a clip could move.
    if (!entity->hasSkeleton())
        return nullptr;
    std::string file = data.skeleton;
    if (!boost::algorithm::ends_with(file, SKELETON_EXTENSION))
        file += SKELETON_EXTENSION;
    try
    {
        entity->getMesh()->getSkeleton()->addLinkedSkeletonAnimationSource(file, 1);
    }
    catch (const Ogre::Exception&)
    {
        // A skeleton file that cannot be loaded holds no clip either.
        return nullptr;
    }
    return findState(entity, data.clipName);
}

} // namespace

boost::shared_ptr<Animation> AnimationFactory::create(boost::shared_ptr<AnimationData> data, Ogre::Entity* entity,
                                                      boost::shared_ptr<audio::SoundSource> soundSource)
{
    Ogre::AnimationState* state = findState(entity, data->clipName);
    if (!state)
        state = linkAndFind(entity, *data);
    if (!state)
        throw std::runtime_error("Couldn't find or load animation " + data->clipName + " from skeleton " +
                                 data->skeleton);
    state->setLoop(data->repeat);
    boost::shared_ptr<audio::Sound> sound = soundSource->createSound(data->soundEffect);
    if (sound)
        sound->setLoop(data->repeat);
    return boost::shared_ptr<Animation>(new Animation(*data, state, sound));
}

} // namespace animations
