/*
 * Tests the insanity effects with fake sounds, fake arms, callbacks that record their values and a
 * local-survivor double. fixDraws and fire come from the insanity doubles, and run steps time in
 * twentieths of a second, so delays and durations can be checked against fixed numbers. The early
 * tests build each effect on its own, from a shared FakeSound and a save file at a path that does
 * not exist. The later tests use SurvivorEffectsTest, where a real survivor from SurvivorFixture
 * is bound to the local double, so the flicker, the arms and the trap sound act on its flashlight,
 * speed and position.
 */
#include <cmath>
#include <vector>

#include "characters/InsanityDoubles.h"
#include "characters/MonsterDoubles.h"
#include "characters/SurvivorFixture.h"
#include "engine/world/generic_character/CharacterActions.h"
#include "engine/world/generic_character/Move.h"
#include "engine/media/audio/SoundSource.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/monsters/MonsterArmsEffect.h"
#include "game/session/TolvekSave.h"
#include "game/protocol/HumanInfo.h"
#include "harness/FakeSound.h"

using insanity_test::FakeLocalSurvivor;
using harness::FakeSound;
using insanity_test::fire;
using insanity_test::fixDraws;

namespace
{

// Steps the effect for a while, a twentieth of a second at a time.
void run(tolvek::InsanityEffect& effect, float seconds)
{
    // Steps while t is below seconds, so run(effect, 1.5f) takes about 30 steps; adding up floats
    // can add one more step.
    for (float t = 0; t < seconds; t += 0.05f)
        effect.step(0.05f);
}

TEST(InsanityEffectTest, ThresholdsAndScheduleOfTheEight)
{
    auto sound = boost::make_shared<FakeSound>();
    auto save = boost::make_shared<tolvek::TolvekSave>("/nonexistent/tolvek.save");
    auto local = boost::make_shared<FakeLocalSurvivor>();
    auto noScreen = [](bool) {};
    // All seven share one FakeSound and do-nothing callbacks, because this test checks only
    // timing, not what the effects show or play.
    const boost::shared_ptr<tolvek::InsanityEffect> effects[] = {
        boost::make_shared<tolvek::SoundTurnedDownEffect>(sound, save, [](float) {}),
        boost::make_shared<tolvek::GammaEffect>([](float) {}, local, save, sound, sound),
        boost::make_shared<tolvek::FlashlightFlashingEffect>(sound, local),
        boost::make_shared<tolvek::MonsterArmsEffect>(nullptr, local, sound, sound),
        boost::make_shared<tolvek::ButtonDisabledEffect>(tolvek::ButtonDisabledEffect::ControllerGetter(), sound),
        boost::make_shared<tolvek::BlackAndWhiteEffect>(noScreen, sound),
        boost::make_shared<tolvek::PossessedCharacterEffect>(std::vector<tolvek::ScreenSwitch>(4, noScreen), sound),
    };
    // The three arrays are read in parallel by index; for example, index 1 (gamma) has threshold
    // 300, a minimum delay of 60 and runs for 10 s.
    const float thresholds[] = {200, 300, 400, 500, 600, 700, 900};
    const float minimumDelays[] = {60, 60, 70, 110, 70, 50, 120};
    const float durations[] = {4, 10, 12, 20, 15, 12, 0.2f};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(thresholds[i], effects[i]->getThreshold());
        EXPECT_EQ(durations[i], effects[i]->getDuration());
        if (i == 3)
            continue; // the arms need their objects to fire
        fixDraws(*effects[i]);
        EXPECT_EQ(minimumDelays[i], effects[i]->getDelay());
        // Stepping 0.01 short of the minimum delay must not start the effect, 0.02 more must start
        // it, and its duration plus 0.01 must end it.
        effects[i]->step(minimumDelays[i] - 0.01f);
        EXPECT_FALSE(effects[i]->isRunning());
        effects[i]->step(0.02f);
        EXPECT_TRUE(effects[i]->isRunning());
        effects[i]->step(durations[i] + 0.01f);
        EXPECT_FALSE(effects[i]->isRunning());
    }
}

// With the options' master volume at 80, the looping beep plays at volumeCurve(80); the curve maps
// 0 to 0 and 100 to 1.
TEST(InsanityEffectTest, TheSoundFadesOutAndBackAndTheOptionsVolumeReturns)
{
    auto beep = boost::make_shared<FakeSound>();
    auto save = boost::make_shared<tolvek::TolvekSave>("/nonexistent/tolvek.save");
    save->masterVolume = 80;
    float master = -1;
    tolvek::SoundTurnedDownEffect effect(beep, save, [&master](float v) { master = v; });
    EXPECT_TRUE(beep->loop);
    EXPECT_FLOAT_EQ(tolvek::volumeCurve(80), beep->volume);
    EXPECT_FLOAT_EQ(0.0f, tolvek::volumeCurve(0));
    EXPECT_FLOAT_EQ(1.0f, tolvek::volumeCurve(100));

    fixDraws(effect);
    fire(effect);
    EXPECT_TRUE(beep->playing);
    // Traced over the 4 s run: the master is 0 by 1.5 s, partway back by 3.5 s, and fully restored
    // when the effect ends, with the beep stopped.
    run(effect, 1.5f);
    EXPECT_FLOAT_EQ(0.0f, master);
    run(effect, 2.0f);
    EXPECT_GT(master, 0.0f);
    EXPECT_LT(master, tolvek::volumeCurve(80));
    run(effect, 1.0f);
    EXPECT_FALSE(effect.isRunning());
    EXPECT_FLOAT_EQ(tolvek::volumeCurve(80), master);
    EXPECT_FALSE(beep->playing);

    // A reset mid-firing gives the options' volume back too.
    fire(effect);
    run(effect, 1.5f);
    effect.restart();
    EXPECT_FLOAT_EQ(tolvek::volumeCurve(80), master);
}

// For each code, 0 plays the girl's sound and every other code, including -1, plays the gasp. The
// gamma drops to 0.5 within 0.2 s and is back at the saved 0.9 by about 9.95 s; restarting keeps
// 0.9 and stops both sounds.
TEST(InsanityEffectTest, TheGammaDropsAndComesBackWithTheGaspOfTheCharacter)
{
    auto save = boost::make_shared<tolvek::TolvekSave>("/nonexistent/tolvek.save");
    save->gamma = 0.9f;
    for (int code : {0, 1, 3, -1})
    {
        SCOPED_TRACE(code);
        auto gasping = boost::make_shared<FakeSound>(), girl = boost::make_shared<FakeSound>();
        auto local = boost::make_shared<FakeLocalSurvivor>();
        local->code = code;
        float gamma = -1;
        tolvek::GammaEffect effect([&gamma](float g) { gamma = g; }, local, save, gasping, girl);
        fixDraws(effect);
        fire(effect);
        EXPECT_EQ(code == 0 ? 1 : 0, girl->plays);
        EXPECT_EQ(code == 0 ? 0 : 1, gasping->plays);
        run(effect, 0.2f);
        EXPECT_FLOAT_EQ(0.5f, gamma);
        run(effect, 9.75f);
        EXPECT_FLOAT_EQ(0.9f, gamma);
        effect.restart();
        EXPECT_FLOAT_EQ(0.9f, gamma);
        EXPECT_FALSE(girl->playing || gasping->playing);
    }
}

// The breath loops only while the picture is black and white; after 12.1 s, past the 12 s
// duration, both the picture and the loop are off.
TEST(InsanityEffectTest, TheBreathLoopsOnlyWhileThePictureIsBlackAndWhite)
{
    auto breath = boost::make_shared<FakeSound>();
    bool shown = false;
    tolvek::BlackAndWhiteEffect effect([&shown](bool on) { shown = on; }, breath);
    fixDraws(effect);
    fire(effect);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(breath->loop);
    EXPECT_TRUE(breath->playing);
    run(effect, 12.1f);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(breath->loop);
    EXPECT_FALSE(breath->playing);
}

// The integer draw fixed to draw chooses which of the four views turns on. The effect is still
// running at 0.15 s and has ended by 0.25 s, just past its 0.2 s duration.
TEST(InsanityEffectTest, OneOfFourPossessedPicturesFlashesForAFifthOfASecond)
{
    for (int draw = 0; draw < 4; ++draw)
    {
        SCOPED_TRACE(draw);
        std::vector<bool> shown(4, false);
        std::vector<tolvek::ScreenSwitch> views;
        for (int i = 0; i < 4; ++i)
            views.push_back([&shown, i](bool on) { shown[i] = on; });
        auto interference = boost::make_shared<FakeSound>();
        tolvek::PossessedCharacterEffect effect(views, interference);
        fixDraws(effect, {draw});
        fire(effect);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(i == draw, shown[i]);
        EXPECT_TRUE(interference->playing && interference->loop);
        run(effect, 0.15f);
        EXPECT_TRUE(effect.isRunning());
        run(effect, 0.1f);
        EXPECT_EQ(std::vector<bool>(4, false), shown);
        EXPECT_FALSE(interference->playing);
    }
}

// Rows: 0 gives +Z, 1 gives +X, 2 gives -Z, 3 gives -X, and 0.5 lies halfway between +Z and +X
// with both parts near 0.7071; Y is always 0.
TEST(InsanityEffectTest, HorizontalDirectionsTurnAQuarterPerUnit)
{
    const std::pair<float, algebra::Vector3d> rows[] = {
        {0, {0, 0, 1}}, {1, {1, 0, 0}}, {2, {0, 0, -1}}, {3, {-1, 0, 0}}, {0.5f, {0.70710677f, 0, 0.70710677f}}};
    for (const auto& row : rows)
    {
        const algebra::Vector3d d = tolvek::horizontalDirection(row.first);
        EXPECT_NEAR(row.second.getX(), d.getX(), 1e-5f);
        EXPECT_NEAR(0.0f, d.getY(), 1e-5f);
        EXPECT_NEAR(row.second.getZ(), d.getZ(), 1e-5f);
    }
}

// Counts raises, withdrawals and hides, and reports a touch whenever touching is set.
class FakeArms : public tolvek::MonsterArms
{
public:
    void create() override {}
    void destroy() override {}
    void raise(const tolvek::Human&, const RandomFloat&, const RandomInt&) override { ++raised; }
    void withdraw(const RandomFloat&) override { ++withdrawn; }
    void hide() override { ++hidden; }
    bool touches(const tolvek::Human&) override { return touching; }
    int raised = 0;
    int withdrawn = 0;
    int hidden = 0;
    bool touching = false;
};

class SurvivorEffectsTest : public survivor_test::SurvivorFixture
{
protected:
    // Binds the local double to survivor 0's human with code 0, so the effects act on this
    // fixture's survivor.
    void SetUp() override
    {
        SurvivorFixture::SetUp();
        survivor = &makeSurvivor(tolvek::SURVIVOR_0, true);
        local->human = survivor->human;
        local->code = 0;
    }

    void TearDown() override
    {
        // The survivor goes with the engine, not after it.
        local->human.reset();
        SurvivorFixture::TearDown();
    }

    // Speed multipliers of the fast and normal move actions, which the arms change together.
    float speed() const { return survivor->human->getActions()->fastMove->getSpeedMultiplier(); }
    float slowSpeed() const { return survivor->human->getActions()->move->getSpeedMultiplier(); }

    survivor_test::Survivor* survivor = nullptr;
    boost::shared_ptr<FakeLocalSurvivor> local = boost::make_shared<FakeLocalSurvivor>();
};

// For the flashlight both off and on: over about 11.9 s it switches more than 10 times and clicks
// twice. It never marks noise and never changes the flashlightOn info, and at the end it returns
// to the state the player chose.
TEST_F(SurvivorEffectsTest, TheFlickerEndsAsThePlayerLeftItAndMakesNoNoise)
{
    for (bool chosen : {false, true})
    {
        SCOPED_TRACE(chosen);
        survivor->human->setFlashlight(chosen, true);
        survivor->human->clearMadeNoise();
        auto click = boost::make_shared<FakeSound>();
        tolvek::FlashlightFlashingEffect effect(click, local);
        fixDraws(effect);
        fire(effect);
        int switches = 0;
        bool was = survivor->human->getFlashlight()->isOn();
        for (float t = 0; t < 11.9f; t += 0.05f)
        {
            effect.step(0.05f);
            switches += survivor->human->getFlashlight()->isOn() != was;
            was = survivor->human->getFlashlight()->isOn();
            ASSERT_FALSE(survivor->human->hasMadeNoise());
            ASSERT_EQ(chosen, survivor->human->getInfo()->flashlightOn);
        }
        EXPECT_GT(switches, 10);
        EXPECT_EQ(2, click->plays);
        run(effect, 0.2f);
        EXPECT_FALSE(effect.isRunning());
        EXPECT_EQ(chosen, survivor->human->getFlashlight()->isOn());
        EXPECT_FALSE(survivor->human->hasMadeNoise());
    }
}

// Traced: a touch while sprinting gives one grab, one gasp, no sprint, empty stamina and both
// speeds at 0.2. Held 2.9 s more, there is no second grab. Released and stepped 0.2 s, past three
// seconds, both speeds return to 1.
TEST_F(SurvivorEffectsTest, TheArmsSlowACaughtSurvivorForThreeSecondsAndSignalOnce)
{
    auto arms = boost::make_shared<FakeArms>();
    auto gasp = boost::make_shared<FakeSound>();
    tolvek::MonsterArmsEffect effect(arms, local, gasp, boost::make_shared<FakeSound>());
    int grabs = 0;
    effect.connectGrabbed([&grabs] { ++grabs; });
    fixDraws(effect);
    fire(effect);
    EXPECT_EQ(1, arms->raised);
    survivor->sprint->setSprinting(true);
    arms->touching = true;
    effect.step(0.05f);
    EXPECT_EQ(1, grabs);
    EXPECT_EQ(1, gasp->plays);
    EXPECT_FALSE(survivor->sprint->isSprinting());
    EXPECT_TRUE(survivor->sprint->getStamina()->isEmpty());
    EXPECT_FLOAT_EQ(0.2f, speed());
    EXPECT_FLOAT_EQ(0.2f, slowSpeed());
    run(effect, 2.9f);
    EXPECT_EQ(1, grabs) << "no catch while held";
    EXPECT_FLOAT_EQ(0.2f, speed());
    arms->touching = false;
    run(effect, 0.2f);
    EXPECT_FLOAT_EQ(1.0f, speed());
    EXPECT_FLOAT_EQ(1.0f, slowSpeed());

    // A fresh touch after release counts as a second grab. The arms withdraw once within 15 s, the
    // effect ends 2 s later without a second withdrawal, and the arms are hidden at least once.
    arms->touching = true;
    effect.step(0.05f);
    EXPECT_EQ(2, grabs);
    run(effect, 15.0f);
    EXPECT_EQ(1, arms->withdrawn);
    run(effect, 2.0f);
    EXPECT_FALSE(effect.isRunning());
    EXPECT_EQ(1, arms->withdrawn);
    EXPECT_FLOAT_EQ(1.0f, speed());
    EXPECT_GE(arms->hidden, 1);
}

// With playerId -1 the player's survivor cannot be found, so firing and 21 s of steps raise no
// arms and leave the speed at 1. Setting the link's character then lets find return the human, so
// find looks it up on each call.
TEST_F(SurvivorEffectsTest, AKickedCopyWithoutAPlayersEntryHasNoSurvivorToActOn)
{
    auto link = boost::make_shared<monster_doubles::FakeLink>();
    link->playerId = -1;
    auto characters = boost::make_shared<tolvek::CharacterHandler>();
    characters->addHuman(survivor->human);
    auto kicked = boost::make_shared<tolvek::PlayersLocalSurvivor>(link, characters);
    EXPECT_FALSE(kicked->find());

    auto arms = boost::make_shared<FakeArms>();
    arms->touching = true;
    tolvek::MonsterArmsEffect effect(arms, kicked, boost::make_shared<FakeSound>(), boost::make_shared<FakeSound>());
    fixDraws(effect);
    EXPECT_NO_THROW(fire(effect));
    EXPECT_NO_THROW(run(effect, 21));
    EXPECT_EQ(0, arms->raised);
    EXPECT_FLOAT_EQ(1.0f, speed());

    link->character = tolvek::SURVIVOR_0;
    EXPECT_EQ(survivor->human, kicked->find());
}

TEST_F(SurvivorEffectsTest, ATrapSoundPlaysAtARandomSpotNearTheSurvivor)
{
    survivor->human->getActor()->setPosition(algebra::Vector3d(3, 1, -2));
    const auto source = engine->createSoundSource(core::Core::DEFAULT);
    tolvek::SoundSourceEffect effect(source, local,
                                     harness::gameDataFolder() + core::Core::RESOURCES_FOLDER + "/Sounds/Traps/");
    // The trap sounds must load from the game data, or the position check below means nothing.
    ASSERT_GE(source->getSoundCount(), 1u);
    // Draws: a quarter turn (+X), then the nearest distance.
    effect.setRandom([](float min, float) { return min == 0 ? 1.0f : min; }, [](int min, int) { return min; });
    effect.restart();
    fire(effect);
    const algebra::Vector3d spot = source->getPosition();
    EXPECT_NEAR(4.0f, spot.getX(), 1e-4f);
    EXPECT_NEAR(1.0f, spot.getY(), 1e-4f);
    EXPECT_NEAR(-2.0f, spot.getZ(), 1e-4f);

    // A folder with no sounds must still fire without throwing.
    tolvek::SoundSourceEffect empty(source, local, "/nonexistent/Traps/");
    fixDraws(empty);
    EXPECT_NO_THROW(fire(empty));
}

} // namespace
