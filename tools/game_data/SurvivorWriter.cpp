#include "tools/game_data/SurvivorWriter.h"

#include "tools/game_data/Generation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include <Ogre.h>
#include <OgreSkeletonSerializer.h>
#include <SFML/Audio/OutputSoundFile.hpp>

#include "tools/game_data/MeshWriter.h"

namespace game_data
{

namespace
{


// The figure's pose under its small sway: standing, crouched, or falling down.
enum class Pose
{
    Standing,
    Crouched,
    Dying
};

// The clips, each moving the root its own way so a test can tell them apart.
// Moves are made for the speed they are shown at: 1 (slow and crouched walks),
// 2 (walking) and 4 units per second (running).
struct ClipSpec
{
    const char* name;
    float length;
    float stride;
    Pose pose;
};

const ClipSpec CLIPS[] = {
    {"idle", 1.0f, 0, Pose::Standing},
    {"crouch", 1.0f, 0, Pose::Crouched},
    {"slowWalk", 1.0f, 1, Pose::Standing},
    {"slowWalk45Right", 1.0f, 1, Pose::Standing},
    {"slowWalk45Left", 1.0f, 1, Pose::Standing},
    {"slowStrafeRight", 1.0f, 1, Pose::Standing},
    {"slowStrafeLeft", 1.0f, 1, Pose::Standing},
    {"crouchWalk", 1.0f, 1, Pose::Crouched},
    {"crouch45Right", 1.0f, 1, Pose::Crouched},
    {"crouch45Left", 1.0f, 1, Pose::Crouched},
    {"crouchStrafeRight", 1.0f, 1, Pose::Crouched},
    {"crouchStrafeLeft", 1.0f, 1, Pose::Crouched},
    {"walking", 0.5f, 2, Pose::Standing},
    {"walking45Right", 0.5f, 2, Pose::Standing},
    {"walking45Left", 0.5f, 2, Pose::Standing},
    {"strafeRight", 0.5f, 2, Pose::Standing},
    {"strafeLeft", 0.5f, 2, Pose::Standing},
    {"running", 0.25f, 4, Pose::Standing},
    {"running45Right", 0.25f, 4, Pose::Standing},
    {"running45Left", 0.25f, 4, Pose::Standing},
    {"death", 0.6f, 0, Pose::Dying},
};

// The figure is a box around the root, which sits at the centre of the
// standing shape: its feet are this far below the root.
const Ogre::Vector3 FIGURE_HALF_SIZE(0.3f, 1.0f, 0.2f);
// Crouched, the figure keeps its feet on the floor and is as high as the
// crouching shape (0.6 of the standing one). The crouch leaves the mesh
// where it stood, so the clip itself lowers it, and with it the eyes' bone.
const float CROUCHED_HEIGHT = 0.6f;
// The body step lowers the mesh this much more once the death clip has ended
// (its flat shape drops the actor further than the body's mesh offset raises
// it): the clip ends that high above the floor, so the body rests on it.
const float BODY_STEP_DROP = 0.15f;

// Half-way through a clip: aside by its sway, and up as far as its moves bob.
Ogre::Vector3 swayOf(const ClipSpec& spec, float sway)
{
    return Ogre::Vector3(sway, 0.02f * spec.stride, 0);
}

void addStandingKeys(Ogre::NodeAnimationTrack& track, const ClipSpec& spec, float sway)
{
    track.createNodeKeyFrame(0)->setTranslate(Ogre::Vector3::ZERO);
    track.createNodeKeyFrame(spec.length / 2)->setTranslate(swayOf(spec, sway));
    track.createNodeKeyFrame(spec.length)->setTranslate(Ogre::Vector3::ZERO);
}

// Squatting: squeezed to the crouching height about the feet, bobbing as it moves.
void addCrouchedKeys(Ogre::NodeAnimationTrack& track, const ClipSpec& spec, float sway)
{
    const Ogre::Vector3 squeeze(1, CROUCHED_HEIGHT, 1);
    const Ogre::Vector3 lowered(0, -FIGURE_HALF_SIZE.y * (1 - CROUCHED_HEIGHT), 0);
    for (int key = 0; key < 3; ++key)
    {
        Ogre::TransformKeyFrame* frame = track.createNodeKeyFrame(spec.length * float(key) / 2);
        frame->setScale(squeeze);
        frame->setTranslate(lowered + (key == 1 ? swayOf(spec, sway) : Ogre::Vector3::ZERO));
    }
}

// Falling on its back (the face, +z, ends looking up), the lowest edge kept on
// the floor as it goes down, and lying flat at the end.
void addDyingKeys(Ogre::NodeAnimationTrack& track, const ClipSpec& spec)
{
    const float anglesDegrees[] = {0, 10, 35, 75, 90};
    const int keys = int(sizeof(anglesDegrees) / sizeof(anglesDegrees[0]));
    for (int key = 0; key < keys; ++key)
    {
        const float angle = anglesDegrees[key] * PI / 180;
        const bool last = key == keys - 1;
        const float lowestEdge = FIGURE_HALF_SIZE.y * std::cos(angle) + FIGURE_HALF_SIZE.z * std::sin(angle);
        const float height = last ? FIGURE_HALF_SIZE.z + BODY_STEP_DROP : lowestEdge;
        Ogre::TransformKeyFrame* frame = track.createNodeKeyFrame(spec.length * float(key) / float(keys - 1));
        frame->setRotation(Ogre::Quaternion(Ogre::Radian(-angle), Ogre::Vector3::UNIT_X));
        frame->setTranslate(Ogre::Vector3(0, height - FIGURE_HALF_SIZE.y, 0));
    }
}

Ogre::SkeletonPtr makeSurvivorBones()
{
    Ogre::SkeletonPtr skeleton = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().create("survivor.skeleton", GROUP, true));
    Ogre::Bone* root = skeleton->createBone("root", 0);
    Ogre::Bone* camera = skeleton->createBone("bn_camera", 1);
    Ogre::Bone* head = skeleton->createBone("bn_head01", 2);
    Ogre::Bone* shoulder = skeleton->createBone("be_R_shld01", 3);
    Ogre::Bone* hand = skeleton->createBone("be_flashlightHand", 4);
    root->addChild(camera);
    root->addChild(head);
    root->addChild(shoulder);
    shoulder->addChild(hand);
    // Eyes forward along +z; the shoulder at identity aims +z too, the hand
    // half an arm in front of it.
    camera->setPosition(0, 0.75f, 0.1f);
    head->setPosition(0, 0.65f, 0);
    shoulder->setPosition(-0.2f, 0.45f, 0);
    hand->setPosition(0, 0, 0.3f);
    // The hand's +x is the beam: turned so it points where the eyes look.
    hand->setOrientation(Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y));
    skeleton->setBindingPose();
    return skeleton;
}

void addClip(Ogre::Skeleton& skeleton, const ClipSpec& spec, int index)
{
    Ogre::Animation* clip = skeleton.createAnimation(spec.name, spec.length);
    Ogre::Bone* root = skeleton.getBone("root");
    Ogre::NodeAnimationTrack* track = clip->createNodeTrack(root->getHandle(), root);
    // A small sway of its own for every clip.
    const float sway = 0.01f * float(index + 1);
    if (spec.pose == Pose::Crouched)
        addCrouchedKeys(*track, spec, sway);
    else if (spec.pose == Pose::Dying)
        addDyingKeys(*track, spec);
    else
        addStandingKeys(*track, spec, sway);
}

void writeFlashlight(const std::string& meshFolder)
{
    Ogre::SkeletonPtr skeleton = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().create("flashlight.skeleton", GROUP, true));
    Ogre::Bone* root = skeleton->createBone("root", 0);
    Ogre::Bone* lens = skeleton->createBone("be_flashlight", 1);
    root->addChild(lens);
    // The model faces its own +z; the lens bone's +x is the beam, so it is
    // turned to point along the model's front.
    lens->setPosition(0, 0, 0.12f);
    lens->setOrientation(Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y));
    skeleton->setBindingPose();
    writeSkeleton(skeleton, meshFolder + "/flashlight.skeleton");
    writeSkinnedBoxMesh(meshFolder + "/flashlight.mesh", Ogre::Vector3(0.025f, 0.025f, 0.12f), "flashlight_mat",
                        skeleton);
    Ogre::SkeletonManager::getSingleton().remove(skeleton);
}

void writeSound(const std::string& file, float seconds, const std::function<float(float)>& signal)
{
    sf::OutputSoundFile output;
    if (!output.openFromFile(file, SAMPLE_RATE, 1))
        throw std::runtime_error("Cannot write the sound " + file);
    std::vector<sf::Int16> samples(std::size_t(seconds * SAMPLE_RATE));
    for (std::size_t index = 0; index < samples.size(); ++index)
    {
        const float value = std::max(-1.0f, std::min(1.0f, signal(float(index) / SAMPLE_RATE)));
        samples[index] = sf::Int16(value * 30000);
    }
    output.write(samples.data(), samples.size());
}

// A tone gliding from one pitch to another, fading out.
std::function<float(float)> quietGlide(float from, float to, float seconds, float fade)
{
    return [=](float t) {
        const float frequency = from + (to - from) * t / seconds;
        return 0.6f * std::sin(2 * PI * frequency * t) * std::exp(-fade * t);
    };
}

void writeSurvivorSounds(const std::string& soundsFolder)
{
    const auto path = [&](const std::string& name) { return soundsFolder + "/" + name; };
    writeSound(path("gasping.ogg"), 0.8f, quietGlide(300, 180, 0.8f, 2));
    writeSound(path("gasping_girl.ogg"), 0.8f, quietGlide(520, 340, 0.8f, 2));
    writeSound(path("screaming_boy.ogg"), 1.0f, quietGlide(420, 300, 1.0f, 1.5f));
    writeSound(path("screaming_girl.ogg"), 1.0f, quietGlide(880, 620, 1.0f, 1.5f));
    writeSound(path("flashlight_switch.ogg"), 0.08f, quietGlide(2400, 2400, 0.08f, 60));
    writeSound(path("slow_walking_grass.ogg"), 0.5f, quietGlide(140, 90, 0.5f, 12));
    writeSound(path("walking_grass.ogg"), 0.4f, quietGlide(160, 100, 0.4f, 14));
    writeSound(path("running_grass.ogg"), 0.25f, quietGlide(180, 110, 0.25f, 18));
}

} // namespace

void writeSurvivor(const std::string& meshFolder, const std::string& soundsFolder)
{
    Ogre::SkeletonPtr skeleton = makeSurvivorBones();
    int index = 0;
    for (const ClipSpec& spec : CLIPS)
        addClip(*skeleton, spec, index++);
    writeSkeleton(skeleton, meshFolder + "/survivor.skeleton");
    writeSkinnedBoxMesh(meshFolder + "/survivor.mesh", FIGURE_HALF_SIZE, "survivor_mat", skeleton);
    Ogre::SkeletonManager::getSingleton().remove(skeleton);
    writeFlashlight(meshFolder);
    writeSurvivorSounds(soundsFolder);
}

} // namespace game_data
