/*
 * Tests the local survivor's controller with a fake keyboard, a fake gamepad and fake game
 * services. The tests check that keys and the stick become the state the controller reports, that
 * the run, slow-walk, grab and flashlight keys reach the survivor's actions, and that death arms
 * spectating. SetUp builds a survivor, fills the controller's Services with the fakes and hands it
 * the fake keyboard. TearDown releases the held keys before the controller is dropped. Tests that
 * loop over rows call TearDown and SetUp themselves, so each row starts with a fresh survivor and
 * controller. The hallucination tests drive a ButtonDisabledEffect against the controller, with
 * its random draws fixed.
 */
#include <vector>

#include <OgreCamera.h>

#include "characters/SurvivorFixture.h"
#include "engine/media/input/FakeDevices.h"
#include "engine/media/input/Joystick.h"
#include "game/characters/insanity/InsanityEffects.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/characters/survivors/LocalPlayerHumanEffects.h"
#include "game/characters/survivors/SurvivorServices.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/HumanInfo.h"
#include "game/session/Controls.h"
#include "harness/FakeSound.h"

using survivor_test::Survivor;
using survivor_test::SurvivorFixture;

namespace
{

// Records each item request as "pick <item id>" or "loot <body id>", in call order, so a test can
// compare the exact requests made by one grab.
class FakeItems : public tolvek::ItemSystem
{
public:
    void requestPickItem(int, int itemId) override { requests.push_back("pick " + std::to_string(itemId)); }
    void requestTakeDeadItems(int, int bodyId) override { requests.push_back("loot " + std::to_string(bodyId)); }
    std::vector<std::string> requests;
};

// Keeps every spectating delay asked for and counts the stops. Firing the spectating signal from a
// test reaches whatever slot the controller connected through connectSpectating.
class FakeSpectator : public tolvek::SpectatorSystem
{
public:
    void startSpectating(float delay) override { delays.push_back(delay); }
    void stopSpectating() override { ++stops; }
    boost::signals2::connection connectSpectating(const boost::function<void()>& slot) override
    {
        return spectating.connect(slot);
    }
    boost::signals2::signal<void()> spectating;
    std::vector<float> delays;
    int stops = 0;
};

// Counts update() calls, so a test can see how often the controller asks for a statue update per
// tick.
class FakeStatueUpdate : public tolvek::StatueTimeToUpdateHandler
{
public:
    void update() override { ++updates; }
    int updates = 0;
};

class LocalSurvivorTest : public SurvivorFixture
{
protected:
    void SetUp() override
    {
        SurvivorFixture::SetUp();
        survivor = &makeSurvivor(tolvek::SURVIVOR_0, true);
        services.items = items;
        services.spectator = spectator;
        services.camera = engine->getGraphicsSystem()->getCamera();
        // Unlike the on-stage test, no post-processing system or compositors are given to the
        // effects here.
        services.effects.reset(new tolvek::LocalPlayerHumanEffects(nullptr, nullptr, nullptr));
        services.statueUpdate = statueUpdate;
        services.controls = controls;
        services.settings = settings;
        // Building the controller already stops spectating once, which
        // TheNewSurvivorStopsTheSpectating checks with no further steps.
        controller.reset(new tolvek::LocalPlayerHumanController(survivor->human, services));
        controller->setKeyboard(&keyboard);
    }

    void TearDown() override
    {
        // Every held key is released and captured before the controller goes. Without this, a key
        // would still read as down in the next row when a loop calls SetUp again on the same
        // keyboard.
        for (int key : held)
            keyboard.release(static_cast<OIS::KeyCode>(key));
        keyboard.capture();
        held.clear();
        controller->release(false);
        controller.reset();
        SurvivorFixture::TearDown();
    }

    // Presses the keys, remembers them for TearDown and captures, so the controller sees them as
    // down on its next update.
    void hold(const std::vector<int>& keys)
    {
        for (int key : keys)
            keyboard.press(static_cast<OIS::KeyCode>(key), 0);
        held.insert(held.end(), keys.begin(), keys.end());
        keyboard.capture();
    }

    // Axis 1 is the stick's x and axis 0 its y, as the rows use them. A y of -32767 reads as full
    // forward, and an x of 20000 reads as a push to the right.
    void addGamepad(int x, int y)
    {
        gamepad.setAxis(1, x);
        gamepad.setAxis(0, y);
        utils::IntPointerMap<input::Joystick> pads;
        pads.add(boost::make_shared<input::Joystick>(241, &gamepad));
        controller->setJoysticks(pads);
    }

    // The state the controller would send, read through peekHumanInfo.
    const tolvek::CharacterStateInfo& state() const { return *controller->peekHumanInfo()->state; }

    Survivor* survivor = nullptr;
    boost::shared_ptr<FakeItems> items = boost::make_shared<FakeItems>();
    boost::shared_ptr<FakeSpectator> spectator = boost::make_shared<FakeSpectator>();
    boost::shared_ptr<FakeStatueUpdate> statueUpdate = boost::make_shared<FakeStatueUpdate>();
    boost::shared_ptr<tolvek::Controls> controls = boost::make_shared<tolvek::Controls>();
    boost::shared_ptr<tolvek::GameSettings> settings = boost::make_shared<tolvek::GameSettings>();
    tolvek::LocalPlayerHumanController::Services services;
    boost::shared_ptr<tolvek::LocalPlayerHumanController> controller;
    fakes::FakeKeyboard keyboard;
    fakes::FakeJoystick gamepad;
    std::vector<int> held;
};

// One input setup: the keys held, whether run is pressed, the stamina set first and the stick
// position, followed by the state fields expected after one update.
struct Binding
{
    const char* what;
    std::vector<int> keys;
    bool run;
    float stamina;
    int stickX;
    int stickY;
    bool still;
    bool sprinting;
    bool normalWalk;
    float strafe;
    float forward;
};

TEST_F(LocalSurvivorTest, KeysAndGamepadsBecomeTheSentState)
{
    const tolvek::Controls keys;
    const int W = keys.moveForward, S = keys.moveBack, A = keys.moveLeft, D = keys.moveRight;
    const int C = keys.crouch, ALT = keys.slowWalk;
    // Opposite keys don't cancel out: W with S gives forward 1, and A with D gives strafe 1, so
    // left is positive strafe. Backwards is half speed, at -0.5. A run is refused backwards,
    // sideways, crouched, or with stamina at 1.9. A held key wins over the stick. A part push of
    // the stick gives strafe -1 with normalWalk false, the flag the slow-walk key also clears.
    const Binding rows[] = {
        {"nothing", {}, false, 8, 0, 0, true, false, false, 0, 0},
        {"opposite forward keys", {W, S}, false, 8, 0, 0, false, false, true, 0, 1},
        {"opposite sideways keys", {A, D}, false, 8, 0, 0, false, false, true, 1, 0},
        {"backwards", {S}, false, 8, 0, 0, false, false, true, 0, -0.5f},
        {"run forward", {W}, true, 8, 0, 0, false, true, false, 0, 1},
        {"run backwards refused", {S}, true, 8, 0, 0, false, false, true, 0, -0.5f},
        {"run sideways refused", {A}, true, 8, 0, 0, false, false, true, 1, 0},
        {"run short of stamina refused", {W}, true, 1.9f, 0, 0, false, false, true, 0, 1},
        {"run crouched refused", {W, C}, true, 8, 0, 0, false, false, true, 0, 1},
        {"gamepad under a key ignored", {W}, false, 8, 32767, 0, false, false, true, 0, 1},
        {"gamepad pushed fully forward", {}, false, 8, 0, -32767, false, false, true, 0, 1},
        {"gamepad pushed a little right", {}, false, 8, 20000, 0, false, false, false, -1, 0},
    };
    (void)ALT;
    for (const Binding& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Rebuilds the survivor and controller, so the stamina, the crouch and any started run
        // from the last row don't carry over.
        TearDown();
        SetUp();
        // Set before the run press, because the 1.9 row shows that a run won't start on that
        // little stamina.
        survivor->sprint->getStamina()->setCurrent(row.stamina);
        hold(row.keys);
        addGamepad(row.stickX, row.stickY);
        if (row.run)
            controller->buttonPressed(controls->run, 0, 0);
        controller->update(1.0f / 60);
        EXPECT_EQ(row.still, state().still);
        EXPECT_EQ(row.sprinting, state().sprinting);
        EXPECT_EQ(row.sprinting, survivor->sprint->isSprinting());
        EXPECT_EQ(row.normalWalk, state().normalWalk);
        EXPECT_EQ(row.strafe, state().strafe);
        EXPECT_EQ(row.forward, state().forward);
    }
}

TEST_F(LocalSurvivorTest, SlowWalkingWhileTheKeyIsHeld)
{
    hold({controls->moveForward});
    controller->buttonPressed(controls->slowWalk, 0, 0);
    controller->update(1.0f / 60);
    EXPECT_FALSE(state().normalWalk);
    // While the slow-walk key is held, the survivor's noise drops to SLOW_WALK_NOISE, and the next
    // update after release restores the normal walk.
    EXPECT_EQ(tolvek::Human::SLOW_WALK_NOISE, survivor->human->getNoiseLevel());
    controller->buttonReleased(controls->slowWalk, 0);
    controller->update(1.0f / 60);
    EXPECT_TRUE(state().normalWalk);
}

TEST_F(LocalSurvivorTest, ARunUnderWayGoesOnBelowTheStartMarkAndStopsWithoutForward)
{
    hold({controls->moveForward});
    controller->buttonPressed(controls->run, 0, 0);
    controller->update(1.0f / 60);
    // Stamina of 1.0 is below the 1.9 that refuses a start, yet the run already under way goes on.
    survivor->sprint->getStamina()->setCurrent(1.0f);
    controller->update(1.0f / 60);
    EXPECT_TRUE(state().sprinting);
    // Releasing forward alone ends the sprint and leaves the survivor still. The key stays in
    // held, and TearDown releases it again harmlessly.
    keyboard.release(static_cast<OIS::KeyCode>(controls->moveForward));
    keyboard.capture();
    controller->update(1.0f / 60);
    EXPECT_FALSE(survivor->sprint->isSprinting());
    EXPECT_TRUE(state().still);
}

struct GrabCase
{
    const char* what;
    bool item;
    bool body;
    bool battery;
    const char* request;
    int grabs;
};

TEST_F(LocalSurvivorTest, GrabPicksTheItemThenTheBodyThenTheBatteryThenGrabs)
{
    const boost::shared_ptr<old_entities::Actor> itemEntity = entities->createActor("survivor", "Default", nullptr);
    const boost::shared_ptr<old_entities::Actor> bodyEntity = entities->createActor("survivor", "Default", nullptr);
    const boost::shared_ptr<old_entities::Actor> batteryEntity =
        entities->createActor("survivor", "Default", nullptr);
    itemEntity->setId(7);
    bodyEntity->setId(50);
    batteryEntity->setId(9);
    // The order the rows prove: an item wins over a body, and a body wins over a battery. A
    // battery goes out as a pick request with its own id, 9. Manipulate's grab runs only in the
    // last row, where no pick action has a target.
    const GrabCase rows[] = {
        {"item and body", true, true, false, "pick 7", 0},
        {"body and battery", false, true, true, "loot 50", 0},
        {"battery", false, false, true, "pick 9", 0},
        {"nothing to take", false, false, false, "", 1},
    };
    // A running total, because manipulate's grab counter is not reset between rows.
    int grabs = 0;
    for (const GrabCase& row : rows)
    {
        SCOPED_TRACE(row.what);
        items->requests.clear();
        survivor->pickItem->target = row.item ? itemEntity : nullptr;
        survivor->pickDead->target = row.body ? bodyEntity : nullptr;
        survivor->pickBattery->target = row.battery ? batteryEntity : nullptr;
        controller->buttonPressed(controls->grab, 0, 0);
        grabs += row.grabs;
        EXPECT_EQ(grabs, survivor->manipulate->grabs);
        if (*row.request)
            EXPECT_EQ(std::vector<std::string>{row.request}, items->requests);
        else
            EXPECT_TRUE(items->requests.empty());
    }
    // Pick targets are cleared before the actors are destroyed, so no pick action is left pointing
    // at a destroyed actor.
    survivor->pickItem->target.reset();
    survivor->pickDead->target.reset();
    survivor->pickBattery->target.reset();
    for (const auto& actor : {itemEntity, bodyEntity, batteryEntity})
        actor->destroy();
}

TEST_F(LocalSurvivorTest, TheFlashlightKeyUnlessDisabled)
{
    controller->buttonPressed(controls->switchFlashlight, 0, 0);
    EXPECT_TRUE(survivor->human->getFlashlight()->isOn());
    controller->setFlashlightDisabled(true);
    controller->buttonPressed(controls->switchFlashlight, 0, 0);
    // The second press, made while the flashlight is disabled, leaves the light on, and the
    // reported flashlightOn follows the light.
    EXPECT_TRUE(survivor->human->getFlashlight()->isOn());
    EXPECT_TRUE(controller->getHumanInfo()->flashlightOn);
}

TEST_F(LocalSurvivorTest, AfterDeathSpectatingIsArmedOnceAndTheDeathEffectShowsForAFifthOfASecond)
{
    survivor->human->die();
    const boost::shared_ptr<tolvek::LocalPlayerHumanEffects> effects = services.effects;
    int shownUpdates = 0;
    // 30 ticks at 60 per second is half a second. A fifth of a second is 12 ticks, and showing
    // from the first update adds one, giving about 13.
    for (int tick = 0; tick < 30; ++tick)
    {
        controller->update(1.0f / 60);
        effects->update(1.0f / 60);
        shownUpdates += effects->isDeathEffectShown() ? 1 : 0;
    }
    // Shown from the first update; the countdown starts running one update later.
    EXPECT_NEAR(13, shownUpdates, 1);
    // Spectating is asked for once, with a five-second delay, even though the controller was
    // updated 30 times after death.
    EXPECT_EQ(std::vector<float>{5.0f}, spectator->delays);
    controller->buttonPressed(controls->switchFlashlight, 0, 0);
    // After death the flashlight key no longer switches the light.
    EXPECT_FALSE(survivor->human->getFlashlight()->isOn());
}

TEST_F(LocalSurvivorTest, NoSpectatingWhenTheLobbyForbidsIt)
{
    settings->spectatorsAllowed = false;
    survivor->human->die(true);
    controller->update(1.0f / 60);
    EXPECT_TRUE(spectator->delays.empty());
}

// A late joiner spectates until it has a survivor: the new survivor's camera
// takes over from the spectator's.
TEST_F(LocalSurvivorTest, TheNewSurvivorStopsTheSpectating)
{
    EXPECT_EQ(1, spectator->stops);
    EXPECT_TRUE(controller->isCameraFollowing());
}

TEST_F(LocalSurvivorTest, TheCameraStopsFollowingOnceSpectatingBegins)
{
    EXPECT_TRUE(controller->isCameraFollowing());
    // Firing the signal stops the camera following even though the survivor is alive.
    spectator->spectating();
    EXPECT_FALSE(controller->isCameraFollowing());
    EXPECT_FALSE(survivor->human->isDead());
}

TEST_F(LocalSurvivorTest, TheTickRunsTheActionsAndTheBatteryFieldFollowsTheLevel)
{
    survivor->manipulate->holding = true;
    // With holding set, one tick runs each pick action once, doesn't run manipulate, and asks for
    // one statue update.
    controller->handle(1.0f / 60);
    EXPECT_EQ(1, survivor->pickItem->runs);
    EXPECT_EQ(1, survivor->pickBattery->runs);
    EXPECT_EQ(1, survivor->pickDead->runs);
    EXPECT_EQ(0, survivor->manipulate->runs);
    EXPECT_EQ(1, statueUpdate->updates);
    survivor->human->setBattery(0.25f);
    controller->handle(1.0f / 60);
    // The battery level set on the human shows in the info only after the next handle.
    EXPECT_EQ(0.25f, controller->getHumanInfo()->batteryCharge);
}

// One hallucination draw: the index the effect picks, the keys then held, and the expected state.
struct TakenControl
{
    int draw;
    std::vector<int> keys;
    bool still;
    float forward;
    float strafe;
};

TEST_F(LocalSurvivorTest, AHallucinationTakesOneControlAwayAndGivesItBackWithTheBindingsUntouched)
{
    const tolvek::Controls keys;
    const std::vector<std::int32_t> bindings = controls->bindings();
    // Draws 0 to 3 take the four move keys, so holding the taken key leaves the survivor still.
    // Draw 4 takes run: forward still moves, but sprinting stays false. Draw 5 takes crouch.
    const TakenControl rows[] = {
        {0, {keys.moveForward}, true, 0, 0},  {1, {keys.moveBack}, true, 0, 0},
        {2, {keys.moveLeft}, true, 0, 0},     {3, {keys.moveRight}, true, 0, 0},
        {4, {keys.moveForward}, false, 1, 0}, {5, {keys.crouch}, true, 0, 0},
    };
    for (const TakenControl& row : rows)
    {
        SCOPED_TRACE(row.draw);
        TearDown();
        SetUp();
        auto sound = boost::make_shared<harness::FakeSound>();
        tolvek::ButtonDisabledEffect effect([this] { return controller; }, sound);
        // The float draw always returns its minimum, so the delay and the length are the shortest
        // possible. The int draw returns the row's control index.
        effect.setRandom([](float min, float) { return min; }, [&row](int, int) { return row.draw; });
        effect.restart();
        // Stepping just past the delay starts the effect, which plays its sound once.
        effect.step(effect.getDelay() + 0.01f);
        EXPECT_EQ(1, sound->plays);
        hold(row.keys);
        controller->buttonPressed(controls->run, 0, 0);
        controller->update(1.0f / 60);
        EXPECT_EQ(row.still, state().still);
        EXPECT_EQ(row.forward, state().forward);
        EXPECT_FALSE(state().sprinting);
        EXPECT_FALSE(survivor->human->isCrouching());
        // An options change meanwhile saves the bindings as they are.
        EXPECT_EQ(bindings, controls->bindings());
        // Past the effect's shortest length, it stops and gives the control back, and the
        // controller reports NO_CONTROL.
        effect.step(15.1f);
        EXPECT_FALSE(effect.isRunning());
        EXPECT_EQ(tolvek::LocalPlayerHumanController::NO_CONTROL, controller->getDisabledControl());
        controller->update(1.0f / 60);
        // The still-held key now works: crouch takes hold, and for the move keys the survivor
        // moves.
        if (row.draw == tolvek::LocalPlayerHumanController::CROUCH)
            EXPECT_TRUE(survivor->human->isCrouching());
        else
            EXPECT_FALSE(state().still);
        EXPECT_EQ(bindings, controls->bindings());
    }
}

TEST_F(LocalSurvivorTest, TheFlashlightKeyIsTakenAwayAndWorksAgainAfterwards)
{
    tolvek::ButtonDisabledEffect effect([this] { return controller; }, boost::make_shared<harness::FakeSound>());
    // Draw 6 takes the flashlight key.
    effect.setRandom([](float min, float) { return min; }, [](int, int) { return 6; });
    effect.restart();
    effect.step(effect.getDelay() + 0.01f);
    controller->buttonPressed(controls->switchFlashlight, 0, 0);
    EXPECT_FALSE(survivor->human->getFlashlight()->isOn());
    // Restarting the effect clears its choice to NONE and gives the flashlight key back before any
    // new draw.
    effect.restart();
    EXPECT_EQ(tolvek::ButtonDisabledEffect::NONE, effect.getChosen());
    controller->buttonPressed(controls->switchFlashlight, 0, 0);
    EXPECT_TRUE(survivor->human->getFlashlight()->isOn());
}

} // namespace
