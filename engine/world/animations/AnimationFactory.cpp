/*
 * Finds the renderer's animation state for an entry's clip on an entity. The states the entity
 * already has are searched first; otherwise the clips of the entry's skeleton file are merged into
 * the mesh's skeleton and the search is repeated. The state's loop flag and the sound made from
 * the entry's sound effect both follow the entry's repeat setting, and an Animation wraps them.
 */
#include "engine/world/animations/AnimationFactory.h"

#include <stdexcept>

#include <boost/algorithm/string/predicate.hpp>
#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMesh.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>

#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundSource.h"

namespace animations
{

namespace
{

const std::string SKELETON_EXTENSION = ".skeleton";

Ogre::AnimationState* findState(Ogre::Entity* entity, const std::string& clip)
{
    // Refreshed first, since clips merged into the skeleton appear as states only after this call.
    entity->refreshAvailableAnimationState();
    return entity->hasAnimationState(clip) ? entity->getAnimationState(clip) : nullptr;
}

// The clips of another skeleton file with the same bones join the entity's
// skeleton, so every entity of the mesh can play them.
void linkSkeleton(Ogre::Skeleton& skeleton, const std::string& file)
{
    Ogre::SkeletonPtr source = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().load(file, skeleton.getGroup()));
    Ogre::StringVector clips;
    // Clips the target already has are skipped, so linking the same file again merges nothing and
    // returns early.
    for (unsigned short i = 0; i < source->getNumAnimations(); ++i)
    {
        const std::string& clip = source->getAnimation(i)->getName();
        if (!skeleton.hasAnimation(clip))
            clips.push_back(clip);
    }
    if (clips.empty())
        return;
    Ogre::Skeleton::BoneHandleMap bones;
    // Source bones are matched to target bones by name; the merge then moves the listed clips onto
    // the target through that map.
    skeleton._buildMapBoneByName(source.get(), bones);
    skeleton._mergeSkeletonAnimations(source.get(), bones, clips);
}

Ogre::AnimationState* linkAndFind(Ogre::Entity* entity, const AnimationData& data)
{
    // A mesh without a skeleton has nothing a clip could move.
    if (!entity->hasSkeleton())
        return nullptr;
    std::string file = data.skeleton;
    // Example: "self" becomes "self.skeleton", while "hero.skeleton" is kept as it is.
    if (!boost::algorithm::ends_with(file, SKELETON_EXTENSION))
        file += SKELETON_EXTENSION;
    try
    {
        linkSkeleton(*entity->getMesh()->getSkeleton(), file);
    }
    catch (const Ogre::Exception&)
    {
        // A skeleton file that cannot be loaded or matched holds no clip either.
        return nullptr;
    }
    return findState(entity, data.clipName);
}

} // namespace

boost::shared_ptr<Animation> AnimationFactory::create(boost::shared_ptr<AnimationData> data, Ogre::Entity* entity,
                                                      boost::shared_ptr<audio::SoundSource> soundSource)
{
    // The entity's own states are tried first, so no skeleton file is loaded for a clip it already
    // has.
    Ogre::AnimationState* state = findState(entity, data->clipName);
    if (!state)
        state = linkAndFind(entity, *data);
    if (!state)
        throw std::runtime_error("Couldn't find or load animation " + data->clipName + " from skeleton " +
                                 data->skeleton);
    state->setLoop(data->repeat);
    // The sound may be null; the animation then plays without one.
    boost::shared_ptr<audio::Sound> sound = soundSource->createSound(data->soundEffect);
    if (sound)
        sound->setLoop(data->repeat);
    return boost::shared_ptr<Animation>(new Animation(*data, state, sound));
}

} // namespace animations
