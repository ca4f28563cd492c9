/*
 * Assembles a survivor from a placed character. buildHuman sets the move speeds, registers a fall
 * system of the survivor's own with the engine, builds moves and clips, and loads breath and
 * scream sounds by type. It then fills HumanActions from the item factory plus Sprint and Die,
 * constructs the Human and registers its Sprint with the sprint system. makeFlashlight and
 * loadSound are static helpers for the flashlight model and for one-shot sounds on the actor's
 * sound source.
 */
#include "game/characters/survivors/SurvivorBuilder.h"

#include <stdexcept>
#include <OgreBillboardSet.h>
#include <OgreSceneManager.h>
#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/world/core/Core.h"
#include "engine/world/generic_character/CharacterActionsFactory.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/CharacterNames.h"
#include "game/characters/survivors/Die.h"
#include "game/characters/survivors/Flashlight.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/HumanActions.h"
#include "game/characters/survivors/Sprint.h"
#include "game/characters/survivors/SprintSystem.h"

namespace tolvek
{

namespace
{
// moveSpeed, the slow walk, is 1 and fastMoveSpeed, the walk, is 2.5; the sprint's 5 is twice the
// walk.
const float SLOW_WALK_SPEED = 1.0f;
const float CROUCH_WALK_SPEED = 1.0f;
const float WALK_SPEED = 2.5f;
const float CROUCHED_WALK_SPEED = 1.0f;
const float SPRINT_SPEED = 5.0f;
// Passed to createPickItem as the lowest and highest mask for items; the battery pick uses its
// single mask for both.
const int ITEM_MASKS[] = {1, 499};
const int BATTERY_MASK = 502;
// The idle and aimed shader values given to both item picks.
const int IDLE_VALUE = 10;
const int AIMED_VALUE = 11;
// Billboard pool size and square size of a remote flashlight's flare.
const int FLARE_POOL = 20;
const float FLARE_SIZE = 0.75f;

// Footsteps on grass: slow walks, walks and crouched walks, runs.
void attachGrassSteps(const boost::shared_ptr<old_entities::Actor>& actor, const HumanAnimationNames& names)
{
    // Indices into the animation name table; each listed clip gets the sound attached.
    for (int index = 2; index <= 6; ++index)
        attachAnimationSound(actor, names.at(index), "slow_walking_grass.ogg");
    for (int index = 7; index <= 21; ++index)
        attachAnimationSound(actor, names.at(index), "walking_grass.ogg");
    for (int index = 27; index <= 29; ++index)
        attachAnimationSound(actor, names.at(index), "running_grass.ogg");
}
} // namespace

SurvivorBuilder::SurvivorBuilder(boost::shared_ptr<core::Core> core, boost::shared_ptr<SprintSystem> sprintSystem,
                                 boost::shared_ptr<SurvivorActionFactory> actions)
    : core(core), sprintSystem(sprintSystem), actions(actions)
{
    // Checked up front so buildHuman can use all three without null tests.
    if (!core || !sprintSystem || !actions)
        throw std::invalid_argument("The survivor builder needs the engine, the sprint system and the item actions.");
}

boost::shared_ptr<Human> SurvivorBuilder::buildHuman(boost::shared_ptr<generic_character::CharacterData> data,
                                                     CharacterType type, boost::shared_ptr<Flashlight> flashlight,
                                                     boost::shared_ptr<Inventory> inventory, bool blackLakeWoods)
{
    if (!isSurvivor(type))
        throw std::invalid_argument("A survivor's type must be 0 to 3.");
    data->moveSpeed = SLOW_WALK_SPEED;
    data->crouchedMoveSpeed = CROUCH_WALK_SPEED;
    data->fastMoveSpeed = WALK_SPEED;
    data->crouchedFastMoveSpeed = CROUCHED_WALK_SPEED;

    // Each survivor gets its own fall system, registered with the engine under the default group
    // and handed to the Human once it exists.
    const boost::shared_ptr<generic_character::FallSystem> fallSystem(new generic_character::FallSystem);
    core->addEventHandler(fallSystem, CharacterLoader::DEFAULT);
    const boost::shared_ptr<HumanAnimationNames> names = fillHumanAnimationNames();
    const auto moves =
        generic_character::CharacterActionsFactory(fallSystem, core->getCollisionTester()).create(data, names);

    // Only SURVIVOR_0 takes the girl's gasp and scream.
    const bool girl = type == SURVIVOR_0;
    const boost::shared_ptr<old_entities::Actor> actor = data->actor;
    const boost::shared_ptr<audio::Sound> breath = loadSound(actor, girl ? "gasping_girl.ogg" : "gasping.ogg");
    const boost::shared_ptr<audio::Sound> scream =
        loadSound(actor, girl ? "screaming_girl.ogg" : "screaming_boy.ogg");
    if (blackLakeWoods)
        attachGrassSteps(actor, *names);

    boost::shared_ptr<HumanActions> humanActions(new HumanActions);
    humanActions->pickItem = actions->createPickItem(data, ITEM_MASKS[0], ITEM_MASKS[1], IDLE_VALUE, AIMED_VALUE);
    humanActions->pickBattery = actions->createPickItem(data, BATTERY_MASK, BATTERY_MASK, IDLE_VALUE, AIMED_VALUE);
    humanActions->pickDead = actions->createPickDead(data);
    humanActions->manipulate = actions->createManipulate(data, type);
    // The right-running clip becomes the second clip, played on negative sideways input, and the
    // left-running clip the third, played on positive input; the gasp is the breath sound loaded
    // above.
    humanActions->sprint.reset(
        new Sprint(data, names->running, names->runningRight, names->runningLeft, SPRINT_SPEED, breath));
    humanActions->die.reset(new Die(data, names->death, scream));

    boost::shared_ptr<Human> human;
    try
    {
        // If the Human's constructor throws, the fall system registered above is removed before
        // rethrowing, so it is not left registered.
        human.reset(new Human(data, type, moves, humanActions, flashlight, inventory));
    }
    catch (...)
    {
        core->removeEventHandler(fallSystem);
        throw;
    }
    human->setFallSystem(fallSystem);
    // The sprint joins the system only after the Human is built, so a failed build never leaves a
    // sprint ticking.
    sprintSystem->add(humanActions->sprint);
    return human;
}

boost::shared_ptr<Flashlight> SurvivorBuilder::makeFlashlight(boost::shared_ptr<old_entities::Actor> actor,
                                                              bool local, Ogre::SceneManager* scene,
                                                              Ogre::Camera* camera)
{
    Ogre::Entity* model = scene->createEntity("flashlight.mesh");
    Ogre::Light* light = scene->createLight();
    const boost::shared_ptr<audio::Sound> click = loadSound(actor, "flashlight_switch.ogg");
    // The local flashlight gets the camera and no flare.
    if (local)
        return boost::shared_ptr<Flashlight>(new Flashlight(model, light, click, camera, Ogre::ColourValue::White));
    // A player never sees the glow of the own lens.
    Ogre::BillboardSet* flare = scene->createBillboardSet(FLARE_POOL);
    flare->setMaterialName("FlareAlpha");
    flare->setDefaultDimensions(FLARE_SIZE, FLARE_SIZE);
    // Oriented along -X as a common direction, with one white billboard at the origin of the set.
    flare->setBillboardType(Ogre::BBT_ORIENTED_COMMON);
    flare->setCommonDirection(Ogre::Vector3(-1, 0, 0));
    flare->createBillboard(Ogre::Vector3::ZERO, Ogre::ColourValue::White);
    return boost::shared_ptr<Flashlight>(new Flashlight(model, light, flare, click, camera, Ogre::ColourValue::White));
}

boost::shared_ptr<audio::Sound> SurvivorBuilder::loadSound(boost::shared_ptr<old_entities::Actor> actor,
                                                           const std::string& fileName)
{
    const boost::shared_ptr<audio::Sound> sound = actor->getSoundSource()->createSound(fileName);
    if (!sound)
        throw std::runtime_error("The survivor's sound \"" + fileName + "\" cannot be loaded.");
    // Looping is switched off, so each play runs the clip once.
    sound->setLoop(false);
    return sound;
}

} // namespace tolvek
