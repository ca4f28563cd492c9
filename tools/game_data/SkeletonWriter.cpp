/*
 * Builds skeletons with one shared three-bone layout and writes them with their clips, plus box
 * meshes skinned to them. Each clip animates one bone through keys of translation and turn about
 * y. A skeleton has to get its clips before it is written. It is removed from Ogre's skeleton
 * manager only after the mesh that uses it is written.
 */
#include "tools/game_data/SkeletonWriter.h"

#include "tools/game_data/Generation.h"

#include <Ogre.h>
#include <OgreSkeletonSerializer.h>

#include "tools/game_data/MeshWriter.h"

namespace game_data
{

namespace
{


// One key frame: time in seconds, a bone offset, and a turn about the y axis.
struct Key
{
    float time;
    Ogre::Vector3 translation;
    Ogre::Radian turn;
};

// Manually loaded; "bn_camera" and "bn_head01" are both children of "root", with handles 1 and 2.
Ogre::SkeletonPtr makeBones(const std::string& name)
{
    Ogre::SkeletonPtr skeleton = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().create(name, GROUP, true));
    Ogre::Bone* root = skeleton->createBone("root", 0);
    Ogre::Bone* camera = skeleton->createBone("bn_camera", 1);
    Ogre::Bone* head = skeleton->createBone("bn_head01", 2);
    root->addChild(camera);
    root->addChild(head);
    // Eyes forward along +z above the centre; the head a little below them.
    camera->setPosition(0, 0.4f, 0.1f);
    head->setPosition(0, 0.3f, 0);
    // Records the positions above as the bind pose, so it has to come after them.
    skeleton->setBindingPose();
    return skeleton;
}

// A clip that moves and turns one bone about y through the given keys.
void addClip(Ogre::Skeleton& skeleton, const std::string& name, float length, const std::string& bone,
             const std::vector<Key>& keys)
{
    Ogre::Animation* clip = skeleton.createAnimation(name, length);
    Ogre::Bone* moved = skeleton.getBone(bone);
    // One track per clip, so every key in the list moves the same bone.
    Ogre::NodeAnimationTrack* track = clip->createNodeTrack(moved->getHandle(), moved);
    for (const Key& key : keys)
    {
        Ogre::TransformKeyFrame* frame = track->createNodeKeyFrame(key.time);
        frame->setTranslate(key.translation);
        frame->setRotation(Ogre::Quaternion(key.turn, Ogre::Vector3::UNIT_Y));
    }
}

} // namespace

void writePuppet(const std::string& meshFolder)
{
    Ogre::SkeletonPtr skeleton = makeBones("puppet.skeleton");
    addClip(*skeleton, "idle", 1.0f, "root",
            {{0, Ogre::Vector3::ZERO, Ogre::Radian(0)}, {0.5f, Ogre::Vector3(0, 0.05f, 0), Ogre::Radian(0)},
             {1.0f, Ogre::Vector3::ZERO, Ogre::Radian(0)}});
    addClip(*skeleton, "walk", 1.0f, "root",
            {{0, Ogre::Vector3::ZERO, Ogre::Radian(0)}, {0.5f, Ogre::Vector3(0, 0, 0.2f), Ogre::Radian(0)},
             {1.0f, Ogre::Vector3::ZERO, Ogre::Radian(0)}});
    // Ends at its length with the head turned a quarter turn, with no key back to rest.
    addClip(*skeleton, "wave", 0.5f, "bn_head01",
            {{0, Ogre::Vector3::ZERO, Ogre::Radian(0)}, {0.5f, Ogre::Vector3::ZERO, Ogre::Radian(Ogre::Math::HALF_PI)}});
    // A character's moves and one-shots: each clip its own, so a test sees which one plays.
    for (const char* clip : {"walk45Right", "walk45Left", "walkStrafeRight", "walkStrafeLeft", "crouch"})
    {
        addClip(*skeleton, clip, 1.0f, "root",
                {{0, Ogre::Vector3::ZERO, Ogre::Radian(0)}, {0.5f, Ogre::Vector3(0.1f, 0, 0), Ogre::Radian(0)},
                 {1.0f, Ogre::Vector3::ZERO, Ogre::Radian(0)}});
    }
    for (const char* clip : {"jump", "fall", "land", "crouchDown", "standUp"})
    {
        // Two keys only: the one-shots end 0.1 lower than they start.
        addClip(*skeleton, clip, 0.5f, "root",
                {{0, Ogre::Vector3::ZERO, Ogre::Radian(0)}, {0.5f, Ogre::Vector3(0, -0.1f, 0), Ogre::Radian(0)}});
    }
    writeSkeleton(skeleton, meshFolder + "/puppet.skeleton");

    // A second skeleton with the same bones but only "dance", a half turn over 2 s; no mesh is
    // skinned to it.
    Ogre::SkeletonPtr extra = makeBones("puppet_extra.skeleton");
    addClip(*extra, "dance", 2.0f, "root",
            {{0, Ogre::Vector3::ZERO, Ogre::Radian(0)}, {2.0f, Ogre::Vector3::ZERO, Ogre::Radian(Ogre::Math::PI)}});
    writeSkeleton(extra, meshFolder + "/puppet_extra.skeleton");

    // Skinned to the main skeleton, after both skeletons are written and before either is removed.
    writeSkinnedBoxMesh(meshFolder + "/puppet.mesh", 0.5f, "puppet_mat", skeleton);
    Ogre::SkeletonManager::getSingleton().remove(skeleton);
    Ogre::SkeletonManager::getSingleton().remove(extra);
}

void writeAnimatedProp(const std::string& meshFolder, const std::string& name, const Ogre::Vector3& halfExtents,
                       const std::string& material, const std::vector<PropClip>& clips)
{
    Ogre::SkeletonPtr skeleton = makeBones(name + ".skeleton");
    for (const PropClip& clip : clips)
    {
        std::vector<Key> keys;
        for (const PropKey& key : clip.keys)
            keys.push_back(Key{key.time, key.translation, Ogre::Radian(0)});
        addClip(*skeleton, clip.name, clip.length, "root", keys);
    }
    writeSkeleton(skeleton, meshFolder + "/" + name + ".skeleton");
    writeSkinnedBoxMesh(meshFolder + "/" + name + ".mesh", halfExtents, material, skeleton);
    Ogre::SkeletonManager::getSingleton().remove(skeleton);
}

} // namespace game_data
