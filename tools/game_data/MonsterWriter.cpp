/*
 * Describes four monster kinds as plain data and turns each into files. A two-bone skeleton gets
 * one root-translation clip per entry of the kind's clip list. It is exported as
 * "<name>.skeleton", a box mesh skinned to it is written beside it, and then it is dropped from
 * Ogre's skeleton manager.
 */
#include "tools/game_data/MonsterWriter.h"

#include "tools/game_data/Generation.h"

#include <vector>

#include <Ogre.h>
#include <OgreSkeletonSerializer.h>

#include "tools/game_data/MeshWriter.h"

namespace game_data
{

namespace
{


// stride: units per second the clip is made for; 0 stands still.
struct Clip
{
    const char* name;
    // Clip length in seconds; the sway's last key sits at this time.
    float length;
    float stride;
};

// One monster kind: name gives the file and skeleton names, halfExtents the box and the eyes'
// forward offset, eyeHeight the eyes' height.
struct MonsterSpec
{
    const char* name;
    Ogre::Vector3 halfExtents;
    float eyeHeight;
    std::vector<Clip> clips;
};

// Five one-second walk clips that share one stride.
std::vector<Clip> walks(float stride)
{
    std::vector<Clip> clips;
    for (const char* name : {"walking", "walk45Right", "walk45Left", "walkStrafeRight", "walkStrafeLeft"})
        clips.push_back({name, 1.0f, stride});
    return clips;
}

// first is taken by value and returned, so callers' lists stay untouched; the order is kept, and
// that order sets each clip's index.
std::vector<Clip> join(std::vector<Clip> first, const std::vector<Clip>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Attacks in clip time: the cooldown of 0.75 s times the speed each kind plays it at.
std::vector<MonsterSpec> monsters()
{
    // Half-second run clips at stride 3, used only by monster2.
    const std::vector<Clip> runs = {{"run", 0.5f, 3.0f},
                                    {"run45Right", 0.5f, 3.0f},
                                    {"run45Left", 0.5f, 3.0f},
                                    {"runStrafeRight", 0.5f, 3.0f},
                                    {"runStrafeLeft", 0.5f, 3.0f}};
    return {
        {"monster0", Ogre::Vector3(0.3f, 1.0f, 0.2f), 0.8f,
         join(join({{"idle", 1.0f, 0}}, walks(3.5f)), {{"attack", 2.5f, 0}})},
        {"monster1", Ogre::Vector3(0.3f, 1.0f, 0.2f), 0.8f,
         join(join({{"idle", 1.0f, 0}}, walks(3.5f)), {{"attack01", 1.2f, 0}})},
        {"monster2", Ogre::Vector3(0.35f, 1.0f, 0.25f), 0.8f,
         join(join(join({{"idle", 1.0f, 0}}, walks(0.64f)), runs), {{"attack", 1.2f, 0}, {"berserkerIdle", 1.0f, 0}})},
        {"monster3", Ogre::Vector3(0.3f, 1.0f, 0.2f), 0.8f,
         join(join({{"idle", 1.0f, 0}}, walks(2.55f)), {{"attack", 0.6f, 0}})},
    };
}

// Creates a manually loaded skeleton with "bn_camera" under "root", placed on the box's front
// face. setBindingPose comes after the placement so that pose is the one recorded.
Ogre::SkeletonPtr makeBones(const MonsterSpec& spec)
{
    Ogre::SkeletonPtr skeleton = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().create(std::string(spec.name) + ".skeleton", GROUP, true));
    Ogre::Bone* root = skeleton->createBone("root", 0);
    Ogre::Bone* eyes = skeleton->createBone("bn_camera", 1);
    root->addChild(eyes);
    eyes->setPosition(0, spec.eyeHeight, spec.halfExtents.z);
    skeleton->setBindingPose();
    return skeleton;
}

// A sway of its own per clip, so a picture tells them apart; moves bob twice
// per cycle, higher the faster they are made for.
void addClip(Ogre::Skeleton& skeleton, const Clip& clip, int index)
{
    Ogre::Animation* animation = skeleton.createAnimation(clip.name, clip.length);
    Ogre::Bone* root = skeleton.getBone("root");
    Ogre::NodeAnimationTrack* track = animation->createNodeTrack(root->getHandle(), root);
    // Worked example: monster0's "walking" is index 1 with stride 3.5, giving (0.02, 0.07, 0); its
    // "idle" (index 0, stride 0) only sways to x = 0.01.
    const Ogre::Vector3 middle(0.01f * float(index + 1), 0.02f * clip.stride, 0);
    track->createNodeKeyFrame(0)->setTranslate(Ogre::Vector3::ZERO);
    track->createNodeKeyFrame(clip.length / 2)->setTranslate(middle);
    track->createNodeKeyFrame(clip.length)->setTranslate(Ogre::Vector3::ZERO);
}

} // namespace

void writeMonsters(const std::string& meshFolder)
{
    for (const MonsterSpec& spec : monsters())
    {
        Ogre::SkeletonPtr skeleton = makeBones(spec);
        // Restarts for each monster, so a given list position gives the same sway in every kind.
        int index = 0;
        for (const Clip& clip : spec.clips)
            addClip(*skeleton, clip, index++);
        const std::string base = meshFolder + "/" + spec.name;
        Ogre::SkeletonSerializer().exportSkeleton(skeleton.get(), base + ".skeleton");
        writeSkinnedBoxMesh(base + ".mesh", spec.halfExtents, "monster_mat", skeleton);
        // Removed only after both files are written, because the mesh writer is handed this
        // skeleton.
        Ogre::SkeletonManager::getSingleton().remove(skeleton);
    }
}

} // namespace game_data
