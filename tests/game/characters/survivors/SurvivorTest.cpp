/*
 * Gtest cases that drive survivors built by SurvivorFixture and check their behaviour: how
 * received network state is applied, how the look is limited, how the remote controller filters
 * records, the flashlight and battery, death, the character handler's bookkeeping, sprint stamina
 * and teardown. Each test gets its survivor from makeSurvivor. It reads results through the
 * survivor's human and actor and through the fixture's counting doubles (plays, releases, clears,
 * holding). Many tests walk a rows table and name the failing row with SCOPED_TRACE or a streamed
 * value. frames(n) lets the engine run whole frames when a check needs time to pass.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "characters/SurvivorFixture.h"
#include "engine/world/animations/Animation.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/survivors/Battery.h"
#include "game/characters/survivors/RemotePlayerHumanController.h"
#include "game/characters/survivors/SprintSystem.h"
#include "game/protocol/HumanInfo.h"

using survivor_test::Survivor;
using survivor_test::SurvivorFixture;

namespace
{

// Malformed input for the remote-record tests; each field that receives it is expected to keep its
// previous value.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Builds the smallest record that applyHumanInfo accepts. It is still and looks along +z, so a
// test changes only the field it probes, and a record left as built points the shoulder at
// (0,0,1).
boost::shared_ptr<tolvek::HumanInfo> record(tolvek::CharacterType type)
{
    boost::shared_ptr<tolvek::HumanInfo> info(new tolvek::HumanInfo);
    info->type = type;
    info->state->still = true;
    info->lookDirection = tolvek::Vector3dInfo(0, 0, 1);
    return info;
}

// Compares component by component. The default 0.002 tolerance absorbs the rounding in normalised
// literals such as 0.385 and 0.923.
void expectNear(const algebra::Vector3d& expected, const algebra::Vector3d& actual, float tolerance = 0.002f)
{
    EXPECT_NEAR(expected.getX(), actual.getX(), tolerance);
    EXPECT_NEAR(expected.getY(), actual.getY(), tolerance);
    EXPECT_NEAR(expected.getZ(), actual.getZ(), tolerance);
}

// The actor starts at x=0 and the state arrives at x=distance. Exactly 10 is not taken at once,
// but 10.01 is, so the jump only happens when the gap is strictly greater than 10.
TEST_F(SurvivorFixture, AReceivedPositionIsTakenAtOnceOnlyBeyondTenUnits)
{
    Survivor& survivor = makeSurvivor();
    const boost::shared_ptr<old_entities::Actor> actor = survivor.data->actor;
    const struct
    {
        float distance;
        bool atOnce;
    } rows[] = {{10.0f, false}, {10.01f, true}, {3.0f, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.distance);
        // Resets the actor before every row, so no row depends on where the previous one left it.
        actor->moveTo(algebra::Vector3d(0, 5, 0), -1);
        boost::shared_ptr<tolvek::CharacterStateInfo> state(new tolvek::CharacterStateInfo);
        state->position = tolvek::Vector3dInfo(row.distance, 5, 0);
        state->still = true;
        survivor.human->applyCharacterState(state);
        // "At once" means x already matches the received value within 1e-4 right after
        // applyCharacterState; a smaller gap leaves the actor short of it.
        EXPECT_EQ(row.atOnce, std::fabs(actor->getPosition().getX() - row.distance) < 1e-4f);
    }
}

// The requested look is asin(0.8), about 53.1 degrees up. The head keeps only about 22.6 degrees
// (0.385, 0.923). After one bone update the shoulder's z axis carries the full 53.1 degrees.
TEST_F(SurvivorFixture, TheShoulderFollowsTheFullPitchAndTheHeadALimitedOne)
{
    Survivor& survivor = makeSurvivor();
    survivor.human->setLookDirection(algebra::Vector3d(0, 0.8f, 0.6f));
    expectNear(algebra::Vector3d(0, 0.385f, 0.923f), survivor.human->getLookDirection());
    survivor.human->updateBones(0.05f);
    expectNear(algebra::Vector3d(0, 0.8f, 0.6f), survivor.human->getShoulderOrientation().zAxis());
}

// The rows must stay in this order: the last two expect (0,0,1) only because the (0,0,3) row left
// the look there.
TEST_F(SurvivorFixture, RemoteLookDirectionsLoseTheirSidewaysPartAndDegenerateOnesAreIgnored)
{
    Survivor& survivor = makeSurvivor();
    tolvek::RemotePlayerHumanController controller(survivor.human);
    const struct
    {
        algebra::Vector3d received;
        algebra::Vector3d shoulder;
    } rows[] = {
        {algebra::Vector3d(0, 0.8f, 0.6f), algebra::Vector3d(0, 0.8f, 0.6f)},
        {algebra::Vector3d(0.5f, 0.8f, 0.6f), algebra::Vector3d(0, 0.8f, 0.6f)},
        {algebra::Vector3d(0, 0, 3), algebra::Vector3d(0, 0, 1)},
        // nothing left once sideways is dropped: the last look stays
        {algebra::Vector3d(1, 0, 0), algebra::Vector3d(0, 0, 1)},
        {algebra::Vector3d(NaN, NaN, NaN), algebra::Vector3d(0, 0, 1)},
    };
    for (const auto& row : rows)
    {
        boost::shared_ptr<tolvek::HumanInfo> info = record(tolvek::SURVIVOR_1);
        // A received x is dropped: (0.5,0.8,0.6) ends as (0,0.8,0.6), (0,0,3) is normalised to
        // (0,0,1), and (1,0,0) leaves nothing to keep.
        info->lookDirection = tolvek::Vector3dInfo(row.received);
        controller.applyHumanInfo(info);
        // Lets the controller carry the received look into the shoulder bone before it is read.
        controller.handle(0.1f);
        expectNear(row.shoulder, survivor.human->getShoulderOrientation().zAxis());
    }
}

TEST_F(SurvivorFixture, RemoteLightFactorAndBatteryAreClampedAndNaNIgnored)
{
    Survivor& survivor = makeSurvivor();
    tolvek::RemotePlayerHumanController controller(survivor.human);
    EXPECT_EQ(tolvek::HumanController::REMOTE_PLAYER, controller.getKind());
    const struct
    {
        float received;
        float kept;
    } rows[] = {{0.5f, 0.5f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {NaN, 0.0f}};
    for (const auto& row : rows)
    {
        boost::shared_ptr<tolvek::HumanInfo> info = record(tolvek::SURVIVOR_1);
        info->lightFactor = row.received;
        info->batteryCharge = row.received;
        controller.applyHumanInfo(info);
        // Exact float equality holds here because clamping yields the literal bounds and 0.5
        // passes through unchanged.
        EXPECT_EQ(row.kept, survivor.human->getFlashlight()->getIntensity()) << row.received;
        EXPECT_EQ(row.kept, survivor.human->getBattery()) << row.received;
    }
}

// The first record leaves the light off, so nothing changes and nothing clicks. Turning the light
// on clicks once and makes noise. Sending the same record again, after the noise flag is cleared,
// adds neither a click nor noise.
TEST_F(SurvivorFixture, ARepeatedFlashlightStateNeitherClicksNorMakesNoise)
{
    Survivor& survivor = makeSurvivor();
    tolvek::RemotePlayerHumanController controller(survivor.human);
    boost::shared_ptr<tolvek::HumanInfo> info = record(tolvek::SURVIVOR_1);
    controller.applyHumanInfo(info);
    EXPECT_EQ(0, survivor.click->plays);
    EXPECT_FALSE(survivor.human->hasMadeNoise());

    info = record(tolvek::SURVIVOR_1);
    info->flashlightOn = true;
    controller.applyHumanInfo(info);
    EXPECT_EQ(1, survivor.click->plays);
    EXPECT_TRUE(survivor.human->hasMadeNoise());
    survivor.human->clearMadeNoise();
    controller.applyHumanInfo(info);
    EXPECT_EQ(1, survivor.click->plays);
    EXPECT_FALSE(survivor.human->hasMadeNoise());

    // Toggling always counts as noise, even without the click.
    survivor.human->toggleFlashlight(true, false);
    // The toggle switched the lit flashlight off, as the record shows, and the click count stays
    // at 1.
    EXPECT_TRUE(survivor.human->hasMadeNoise());
    EXPECT_FALSE(survivor.human->getInfo()->flashlightOn);
    EXPECT_EQ(1, survivor.click->plays);
}

// After death, a record that moves the survivor to x=20, lights the flashlight and sets battery
// and light to 0.3 changes nothing. Position stays, the light stays off, and battery and intensity
// keep their starting 1.0.
TEST_F(SurvivorFixture, ADeadSurvivorsRecordIsDroppedWhole)
{
    Survivor& survivor = makeSurvivor();
    tolvek::RemotePlayerHumanController controller(survivor.human);
    survivor.human->die(true);
    const algebra::Vector3d before = survivor.data->actor->getPosition();
    boost::shared_ptr<tolvek::HumanInfo> info = record(tolvek::SURVIVOR_1);
    info->state->position = tolvek::Vector3dInfo(20, 0, 0);
    info->flashlightOn = true;
    info->batteryCharge = 0.3f;
    info->lightFactor = 0.3f;
    controller.applyHumanInfo(info);
    expectNear(before, survivor.data->actor->getPosition());
    EXPECT_FALSE(survivor.human->getFlashlight()->isOn());
    EXPECT_EQ(1.0f, survivor.human->getBattery());
    EXPECT_EQ(1.0f, survivor.human->getFlashlight()->getIntensity());
    // Compares pointers: the dead survivor does not adopt the received record object.
    EXPECT_NE(info, survivor.human->getInfo());
}

// The second die() is a no-op: one scream, one release of the held object. Right after death the
// mask is -1, but the body collision flags wait until the death clip has ended.
TEST_F(SurvivorFixture, OneDeathOneScreamAndTheBodyAfterTheClip)
{
    Survivor& survivor = makeSurvivor();
    survivor.manipulate->holding = true;
    survivor.human->die();
    survivor.human->die();
    EXPECT_EQ(1, survivor.scream->plays);
    EXPECT_EQ(1, survivor.manipulate->releases);
    EXPECT_TRUE(survivor.human->isDead());
    EXPECT_EQ(-1, survivor.data->actor->getMask());
    EXPECT_NE(tolvek::Die::BODY_COLLISION_FLAGS, survivor.data->actor->getCollisionObject()->getCollisionFlags());

    // Sixty frames are enough for the death clip to end. Only then do the collision flags switch
    // to the body flags, and still without a second scream.
    frames(60);
    EXPECT_TRUE(survivor.data->actor->getAnimation("death")->hasEnded());
    EXPECT_EQ(tolvek::Die::BODY_COLLISION_FLAGS, survivor.data->actor->getCollisionObject()->getCollisionFlags());
    EXPECT_EQ(1, survivor.scream->plays);

    // A ghost phase later the body is still a body.
    survivor.human->hide();
    // Clears the flags while the survivor is hidden, to prove that show() puts the body flags back
    // for a dead survivor.
    survivor.data->actor->getCollisionObject()->setCollisionFlags(0);
    survivor.human->show();
    EXPECT_EQ(tolvek::Die::BODY_COLLISION_FLAGS, survivor.data->actor->getCollisionObject()->getCollisionFlags());
    EXPECT_TRUE(survivor.human->isDead());
}

// The fourth survivor repeats SURVIVOR_2 and replaces the third, so three humans remain and the
// latest of that type wins.
TEST_F(SurvivorFixture, TheHandlerNumbersBodiesFromFiftyAndKeepsOneSurvivorPerType)
{
    tolvek::CharacterHandler handler;
    Survivor& first = makeSurvivor(tolvek::SURVIVOR_0);
    Survivor& second = makeSurvivor(tolvek::SURVIVOR_1);
    Survivor& third = makeSurvivor(tolvek::SURVIVOR_2);
    Survivor& again = makeSurvivor(tolvek::SURVIVOR_2);
    for (Survivor* survivor : {&first, &second, &third, &again})
        handler.addHuman(survivor->human);
    EXPECT_EQ(3u, handler.getHumans().size());
    EXPECT_EQ(again.human, handler.getHuman(tolvek::SURVIVOR_2));

    // A living survivor is no body.
    handler.addDeadHuman(first.human, -1);
    EXPECT_TRUE(handler.getDeadHumans().empty());

    // Body numbers start at 50 and rise by one per death, in the order the handler is told. Each
    // number is also written into the actor's id.
    int expected = 50;
    for (Survivor* survivor : {&first, &second, &again})
    {
        survivor->human->die(true);
        handler.onHumanDied(survivor->human);
        EXPECT_EQ(survivor->human, handler.getDeadHumans().get(expected));
        EXPECT_EQ(expected, survivor->data->actor->getId());
        ++expected;
    }
    // Every survivor that died has left the living list, including the one looked up by type.
    EXPECT_FALSE(handler.getHuman(tolvek::SURVIVOR_0));
    EXPECT_TRUE(handler.getHumans().empty());

    // A dead one is not taken back among the living.
    handler.addHuman(first.human);
    EXPECT_TRUE(handler.getHumans().empty());
}

// The light is hidden before it is switched on. Hiding the survivor hides the light and pauses the
// drain while the flashlight stays logically on; show() restores both.
TEST_F(SurvivorFixture, SwitchingAndHidingTheFlashlight)
{
    Survivor& survivor = makeSurvivor();
    const boost::shared_ptr<tolvek::Flashlight> flashlight = survivor.human->getFlashlight();
    EXPECT_FALSE(flashlight->getLight()->isVisible());
    survivor.human->setFlashlight(true, true);
    EXPECT_TRUE(flashlight->getLight()->isVisible());
    EXPECT_TRUE(flashlight->getBattery()->draining);
    EXPECT_TRUE(survivor.human->getInfo()->flashlightOn);

    survivor.human->hide();
    EXPECT_FALSE(flashlight->getLight()->isVisible());
    EXPECT_FALSE(flashlight->getBattery()->draining);
    EXPECT_TRUE(flashlight->isOn());
    survivor.human->show();
    EXPECT_TRUE(flashlight->getLight()->isVisible());
    EXPECT_TRUE(flashlight->getBattery()->draining);

    // The battery field follows the level also while the light is off.
    survivor.human->setFlashlight(false, true);
    survivor.human->setBattery(0.5f);
    // With the light off, the record's charge still reads 0.5 after this drain.
    survivor.human->drainBattery(10);
    EXPECT_EQ(0.5f, survivor.human->getInfo()->batteryCharge);
}

// With dimming, one 1/60 s tick moves intensity from 1 to 1 - 0.8/60, about 0.98667, i.e. one
// sixtieth of a 0.8 gap. A two-second update without dimming brings it back to exactly 1.
TEST_F(SurvivorFixture, DimmingStepsOneSixtiethOfTheGapPerTick)
{
    Survivor& survivor = makeSurvivor();
    const boost::shared_ptr<tolvek::Flashlight> flashlight = survivor.human->getFlashlight();
    flashlight->updateIntensity(1.0f / 60, true);
    EXPECT_NEAR(1.0f - 0.8f / 60, flashlight->getIntensity(), 1e-5f);
    flashlight->updateIntensity(2.0f, false);
    EXPECT_EQ(1.0f, flashlight->getIntensity());
}

// The hand is 5 units in front of the eye along -z. The flare stays shown at 55 degrees off the
// viewer and is hidden at 65, so the cutoff lies between them.
TEST_F(SurvivorFixture, TheFlareHidesWhenTheBeamTurnsAwayFromTheViewer)
{
    Survivor& survivor = makeSurvivor();
    const boost::shared_ptr<tolvek::Flashlight> flashlight = survivor.human->getFlashlight();
    survivor.human->setFlashlight(true, false);
    Ogre::Camera* camera = engine->getGraphicsSystem()->getCamera();
    const Ogre::Vector3 eye = camera->getDerivedPosition();
    const algebra::Vector3d hand(eye.x, eye.y, eye.z - 5);
    const struct
    {
        float degrees;
        bool shown;
    } rows[] = {{0, true}, {55, true}, {65, false}, {180, false}};
    for (const auto& row : rows)
    {
        // The beam is the hand's x axis; turned about y from pointing at the viewer (+z).
        const float angle = (row.degrees - 90) * 3.14159265f / 180;
        // The cosine and sine of the half angle in the first and third slots make a turn about y.
        // At 0 degrees the angle is -90, which turns the x axis onto +z.
        const algebra::Quaternion turn(std::cos(angle / 2), 0, std::sin(angle / 2), 0);
        flashlight->updateFlare(hand, turn);
        EXPECT_EQ(row.shown, flashlight->getFlareNode()->getAttachedObject(0)->isVisible()) << row.degrees;
    }
}

// The resulting length is not the plain Euclidean length of the inputs: (1,1) gives 1, not about
// 1.414, and (-0.5,0.5) gives 0.25, not about 0.707. Backward input (0,-1) still gives 1.
TEST_F(SurvivorFixture, SprintInputsGiveTheirDirectionLengths)
{
    Survivor& survivor = makeSurvivor();
    const struct
    {
        float sideways;
        float forward;
        float length;
    } rows[] = {{1, 1, 1}, {0.5f, 0, 0.5f}, {0, 0, 0}, {-0.5f, 0.5f, 0.25f}, {0, -1, 1}};
    for (const auto& row : rows)
    {
        survivor.sprint->setDirection(row.sideways, row.forward);
        EXPECT_NEAR(row.length, survivor.sprint->getDirection().length(), 1e-5f)
            << row.sideways << ", " << row.forward;
    }
}

// From full stamina at 30 ticks per second, the sprint ends after about 240 ticks (8 s, plus or
// minus one tick) with a single gasp. The 1000-tick cap keeps an endless sprint from hanging the
// test.
TEST_F(SurvivorFixture, RunningEightSecondsEndsInOneGaspAndSixSecondsRefillTheStartMark)
{
    Survivor& survivor = makeSurvivor();
    tolvek::SprintSystem system;
    system.add(survivor.sprint);
    survivor.sprint->setDirection(0, 1);
    survivor.sprint->run();
    EXPECT_TRUE(survivor.data->actor->getAnimation("running")->isQueued());
    int ticks = 0;
    while (survivor.sprint->isSprinting() && ticks < 1000)
    {
        system.handle(1.0f / 30);
        ++ticks;
    }
    EXPECT_NEAR(8 * 30, ticks, 1);
    EXPECT_EQ(1, survivor.gasp->plays);
    // After 181 ticks (6 s plus one) of rest the sprint may start again, and resting adds no
    // further gasp.
    for (int tick = 0; tick < 6 * 30 + 1; ++tick)
        system.handle(1.0f / 30);
    EXPECT_TRUE(survivor.sprint->getStamina()->canStart());
    EXPECT_EQ(1, survivor.gasp->plays);
}

// With stamina at 0.1, a second of sprinting while hidden neither stops the sprint nor gasps. The
// first stamina update after show() ends the sprint and plays the single gasp.
TEST_F(SurvivorFixture, AHiddenSurvivorOutOfBreathRunsOnSilentlyUntilShown)
{
    Survivor& survivor = makeSurvivor();
    survivor.sprint->getStamina()->setCurrent(0.1f);
    survivor.human->hide();
    survivor.sprint->run();
    for (int tick = 0; tick < 30; ++tick)
        survivor.sprint->updateStamina(1.0f / 30);
    EXPECT_TRUE(survivor.sprint->isSprinting());
    EXPECT_EQ(0, survivor.gasp->plays);
    survivor.human->show();
    survivor.sprint->updateStamina(1.0f / 30);
    EXPECT_FALSE(survivor.sprint->isSprinting());
    EXPECT_EQ(1, survivor.gasp->plays);
}

TEST_F(SurvivorFixture, ARemovedSurvivorLeavesTheSceneAndTheSprintListAsBefore)
{
    Ogre::SceneManager* scene = engine->getSceneManager();
    tolvek::SprintSystem system;
    // One lifecycle round: register the sprint, light up, run two frames, then remove the body.
    // The handle call right after removal is what lets the system drop the sprint, and the
    // inventory must be cleared exactly once.
    const auto round = [&](bool local) {
        Survivor& survivor = makeSurvivor(tolvek::SURVIVOR_0, local);
        system.add(survivor.sprint);
        survivor.human->setFlashlight(true, true);
        frames(2);
        survivor.human->removeBody();
        system.handle(1.0f / 30);
        EXPECT_EQ(1, survivor.inventory->clears);
        survivors.clear();
    };
    // The first survivor leaves the renderer's and the entry's own objects behind.
    round(false);
    // The baseline is counted after the first round, so the three later rounds, local and remote,
    // must each leave exactly as many lights, entities and flares as they found.
    const std::size_t lights = scene->getMovableObjects("Light").size();
    const std::size_t models = scene->getMovableObjects("Entity").size();
    const std::size_t flares = scene->getMovableObjects("BillboardSet").size();
    for (bool local : {false, true, false})
        round(local);
    EXPECT_TRUE(system.getSprints().empty());
    EXPECT_EQ(lights, scene->getMovableObjects("Light").size());
    EXPECT_EQ(models, scene->getMovableObjects("Entity").size());
    EXPECT_EQ(flares, scene->getMovableObjects("BillboardSet").size());
}

TEST_F(SurvivorFixture, ASurvivorOfANonSurvivorTypeIsRefused)
{
    // SPECTRUM is not a survivor type, so building a survivor of it must throw invalid_argument.
    EXPECT_THROW(makeSurvivor(tolvek::SPECTRUM), std::invalid_argument);
}

} // namespace
