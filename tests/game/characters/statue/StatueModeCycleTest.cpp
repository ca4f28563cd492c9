// The Statue's entity through its modes: traps, seeker, destroyer, phase-out.

#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/entities/Entity.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/Move.h"
#include "game/characters/statue/DestroyerLogicComponent.h"
#include "game/characters/statue/PovComponent.h"
#include "game/characters/statue/SeekerLogicComponent.h"
#include "game/characters/statue/StageComponent.h"
#include "game/characters/statue/StatueMessages.h"
#include "game/characters/statue/StatueRules.h"
#include "game/characters/statue/StatueSpeedComponent.h"
#include "game/characters/statue/StatueStateComponent.h"
#include "game/session/MessageSystem.h"

namespace
{

using namespace tolvek;

// Remembers the modes the entity announced.
class ModeRecorder : public entities::Component
{
public:
    void handleMessage(boost::shared_ptr<entities::Message> message) override
    {
        // The checks are independent, so one message can raise several counts.
        if (auto changed = messageAs<StateChangedMessage>(message))
            modes.push_back(changed->mode);
        if (messageAs<StartTransformMessage>(message))
            ++transforms;
        if (messageAs<DestroyerEndedMessage>(message))
            ++ended;
    }
    std::vector<int> modes;
    int transforms = 0;
    int ended = 0;
};

class StatueModeCycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink captures this fixture, and TearDown puts back the default sink so that later
        // tests do not write into a destroyed vector.
        setMessageSink([this](const std::string& text) { texts.push_back(text); });
        move = boost::make_shared<generic_character::Move>(
            boost::make_shared<generic_character::CharacterData>(nullptr), "", "", "", "", "", 1.0f);
        entity->addComponent(boost::make_shared<PovComponent>());
        entity->addComponent(state);
        // Only the seeker's sight and the destroyer's duration are set up; other collaborators are
        // null or empty.
        entity->addComponent(boost::make_shared<StageComponent>("Factory", false));
        entity->addComponent(boost::make_shared<StatueSpeedComponent>(move));
        entity->addComponent(seeker);
        entity->addComponent(destroyer);
        entity->addComponent(recorder);
        entity->initialise();
    }

    void TearDown() override { setMessageSink(MessageSink()); }

    void armTraps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            entity->addMessage(boost::make_shared<TrapArmedMessage>());
            entity->update(0.05f);
        }
    }

    void run(float seconds)
    {
        // The 1e-4 margin absorbs the float error of adding 0.05 repeatedly, so run(1) makes 20
        // updates rather than 21.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f)
            entity->update(0.05f);
    }

    bool survivorInSight = false;
    boost::shared_ptr<entities::Entity> entity = boost::make_shared<entities::Entity>();
    boost::shared_ptr<StatueStateComponent> state = boost::make_shared<StatueStateComponent>();
    boost::shared_ptr<SeekerLogicComponent> seeker = boost::make_shared<SeekerLogicComponent>(
        SeekerLogicComponent::RANGE, [this](const utils::PointerList<Human>&, float) { return survivorInSight; },
        nullptr);
    boost::shared_ptr<DestroyerLogicComponent> destroyer =
        boost::make_shared<DestroyerLogicComponent>(DestroyerLogicComponent::DURATION);
    boost::shared_ptr<ModeRecorder> recorder = boost::make_shared<ModeRecorder>();
    boost::shared_ptr<generic_character::Move> move;
    std::vector<std::string> texts;
};

TEST_F(StatueModeCycleTest, OneFullCycleThroughTheThreeModes)
{
    EXPECT_FLOAT_EQ(StatueSpeedComponent::BASE_SPEED, move->getSpeedMultiplier());
    armTraps(15);
    EXPECT_EQ(TRAPPER, state->getMode());
    // The third message follows the third trap. After the sixteenth, one more update switches the
    // mode to Seeker.
    EXPECT_EQ("Traps: 3 / 16", texts.at(2));
    armTraps(1);
    EXPECT_EQ("Traps: 16 / 16", texts.back());
    entity->update(0.05f);
    EXPECT_EQ(SEEKER, state->getMode());
    EXPECT_FLOAT_EQ(1.0909091f, move->getSpeedMultiplier());

    // Nobody in sight: the seeker keeps seeking.
    run(3);
    EXPECT_EQ(SEEKER, state->getMode());
    survivorInSight = true;
    entity->update(0.05f);
    entity->update(0.05f);
    // Seeing a survivor starts one transform and slows the Statue. The Destroyer begins after
    // about 2 s of transforming and one more update, and it does not transform again.
    EXPECT_EQ(1, recorder->transforms);
    EXPECT_FLOAT_EQ(0.72727275f, move->getSpeedMultiplier());
    run(1.9f);
    EXPECT_EQ(SEEKER, state->getMode());
    run(0.1f);
    entity->update(0.05f);
    EXPECT_EQ(DESTROYER, state->getMode());
    EXPECT_FLOAT_EQ(0.92727274f, move->getSpeedMultiplier());
    EXPECT_EQ(1, recorder->transforms);

    // The Destroyer lasts about 30 s. Its end is reported once, resets the traps to 0 of 16 and
    // restores the base speed.
    run(29.5f);
    EXPECT_EQ(DESTROYER, state->getMode());
    run(0.6f);
    EXPECT_EQ(TRAPPER, state->getMode());
    EXPECT_EQ(1, recorder->ended);
    EXPECT_EQ(0, state->getTrapsArmed());
    EXPECT_EQ(16, state->getTrapsNeeded());
    EXPECT_FLOAT_EQ(StatueSpeedComponent::BASE_SPEED, move->getSpeedMultiplier());
}

TEST_F(StatueModeCycleTest, APhaseOutReturnsFourSecondsLaterInTheSameDestroyerTime)
{
    state->setMode(DESTROYER);
    entity->update(0.05f);
    run(10);
    const float t = destroyer->getElapsed();
    ASSERT_TRUE(statue_rules::canPhaseOut(t, destroyer->getReturnTime(), destroyer->getDuration()));
    // The recorded return time is the elapsed Destroyer time. Back in the Trapper mode, the
    // Destroyer returns after about 4 s.
    destroyer->setReturnTime(t);
    state->setMode(TRAPPER);
    destroyer->scheduleReturn();
    run(3.9f);
    EXPECT_EQ(TRAPPER, state->getMode());
    run(0.2f);
    entity->update(0.05f);
    EXPECT_EQ(DESTROYER, state->getMode());
    // The destroyer time runs on from where it was: it ends 30 s after it began.
    EXPECT_TRUE(destroyer->isActive());
    EXPECT_FALSE(statue_rules::canPhaseOut(destroyer->getElapsed(), destroyer->getReturnTime(), 30));
    // Running until 30 s of Destroyer time in total, plus 0.1, ends the Destroyer with one report.
    run(30 - destroyer->getElapsed() + 0.1f);
    EXPECT_EQ(TRAPPER, state->getMode());
    EXPECT_EQ(1, recorder->ended);
}

TEST_F(StatueModeCycleTest, EnteringTheDestroyerAgainWhileActiveKeepsItsTime)
{
    state->setMode(DESTROYER);
    run(20);
    // Setting the mode again at 20 s does not restart the timer, so 10.1 s more ends the
    // Destroyer.
    state->setMode(DESTROYER);
    run(10.1f);
    EXPECT_EQ(TRAPPER, state->getMode());
}

TEST_F(StatueModeCycleTest, EveryModeChangeIsAnnouncedEvenToTheSameMode)
{
    state->setMode(TRAPPER);
    state->setMode(TRAPPER);
    // Both announcements of the same mode are recorded, and they reach the recorder only when the
    // entity updates.
    entity->update(0.05f);
    EXPECT_EQ((std::vector<int>{TRAPPER, TRAPPER}), recorder->modes);
}

} // namespace
