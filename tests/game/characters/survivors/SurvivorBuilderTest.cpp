/*
 * Tests SurvivorBuilder with an action factory that records what it is asked for. The tests cover
 * a survivor's speeds, its pick masks and manipulate type, its sprint, the missing flare on the
 * local survivor's flashlight, and the errors for a wrong type, a missing manipulate action and a
 * missing sound. Each build makes a fresh actor and flashlight and keeps both, so TearDown can
 * destroy the flashlights and then the actors. The builder shares the fixture's SprintSystem,
 * whose list shows a sprint added on build and dropped after removeBody and one handle.
 */
#include <stdexcept>
#include <string>

#include "characters/SurvivorFixture.h"
#include "engine/world/animations/Animation.h"
#include "game/characters/survivors/SprintSystem.h"
#include "game/characters/survivors/SurvivorBuilder.h"

using survivor_test::FakeInventory;
using survivor_test::FakeManipulate;
using survivor_test::FakePick;
using survivor_test::SurvivorFixture;

namespace
{

// Notes the masks and shader values the survivor's pick actions were asked for.
class RecordingFactory : public tolvek::SurvivorActionFactory
{
public:
    // Writes each request as "low-high idle/aimed". For example, masks 1 and 499 with values 10
    // and 11 give "1-499 10/11".
    boost::shared_ptr<tolvek::PickItem> createPickItem(boost::shared_ptr<generic_character::CharacterData>,
                                                       int lowestMask, int highestMask, int idleValue,
                                                       int aimedValue) override
    {
        picks.push_back(std::to_string(lowestMask) + "-" + std::to_string(highestMask) + " " +
                        std::to_string(idleValue) + "/" + std::to_string(aimedValue));
        return boost::make_shared<FakePick>();
    }
    boost::shared_ptr<tolvek::PickDead> createPickDead(boost::shared_ptr<generic_character::CharacterData>) override
    {
        return boost::make_shared<FakePick>();
    }
    boost::shared_ptr<tolvek::Manipulate> createManipulate(boost::shared_ptr<generic_character::CharacterData>,
                                                           tolvek::CharacterType type) override
    {
        // Keeps the type, so a test can see the builder passes the survivor's own type. With
        // noManipulate set, it returns null to make the build fail.
        manipulateType = type;
        return noManipulate ? nullptr : boost::make_shared<FakeManipulate>();
    }
    std::vector<std::string> picks;
    int manipulateType = -1;
    bool noManipulate = false;
};

class SurvivorBuilderTest : public SurvivorFixture
{
protected:
    // Whether the flashlight is built as the local one's follows local. The actor and flashlight
    // are kept for TearDown.
    boost::shared_ptr<tolvek::Human> build(tolvek::CharacterType type, bool local)
    {
        const boost::shared_ptr<old_entities::Actor> actor =
            entities->createActor("survivor", core::Core::DEFAULT, nullptr);
        actors.push_back(actor);
        boost::shared_ptr<generic_character::CharacterData> data(new generic_character::CharacterData(actor));
        const auto flashlight = tolvek::SurvivorBuilder::makeFlashlight(
            actor, local, engine->getSceneManager(), engine->getGraphicsSystem()->getCamera());
        flashlights.push_back(flashlight);
        return builder.buildHuman(data, type, flashlight, boost::make_shared<FakeInventory>(), false);
    }

    void TearDown() override
    {
        // Flashlights go before the actors they were made for.
        for (const auto& flashlight : flashlights)
            flashlight->destroy();
        for (const auto& actor : actors)
            actor->destroy();
        SurvivorFixture::TearDown();
    }

    boost::shared_ptr<RecordingFactory> factory = boost::make_shared<RecordingFactory>();
    boost::shared_ptr<tolvek::SprintSystem> sprints = boost::make_shared<tolvek::SprintSystem>();
    // Declared after factory and sprints, so both are already built when the builder is
    // initialised from them.
    tolvek::SurvivorBuilder builder{engine, sprints, factory};
    std::vector<boost::shared_ptr<old_entities::Actor>> actors;
    std::vector<boost::shared_ptr<tolvek::Flashlight>> flashlights;
};

TEST_F(SurvivorBuilderTest, ASurvivorGetsItsSpeedsActionsAndSprint)
{
    const boost::shared_ptr<tolvek::Human> human = build(tolvek::SURVIVOR_2, false);
    const generic_character::CharacterData& data = *human->getData();
    EXPECT_EQ(1.0f, data.moveSpeed);
    EXPECT_EQ(1.0f, data.crouchedMoveSpeed);
    EXPECT_EQ(2.5f, data.fastMoveSpeed);
    EXPECT_EQ(1.0f, data.crouchedFastMoveSpeed);
    // One survivor asks for two pick actions: masks 1 to 499, and mask 502 alone, both with values
    // 10 and 11.
    EXPECT_EQ((std::vector<std::string>{"1-499 10/11", "502-502 10/11"}), factory->picks);
    EXPECT_EQ(tolvek::SURVIVOR_2, factory->manipulateType);
    EXPECT_EQ(5.0f, human->getHumanActions()->sprint->getSpeed());
    EXPECT_EQ(1.25f, data.actor->getAnimation("running")->getSpeed());
    ASSERT_EQ(1u, sprints->getSprints().size());
    EXPECT_NE(nullptr, human->getFlashlight()->getFlare());

    // After removeBody, one handle of the sprint system is enough to drop this survivor's sprint
    // from the list.
    human->removeBody();
    sprints->handle(1.0f / 30);
    EXPECT_TRUE(sprints->getSprints().empty());
}

TEST_F(SurvivorBuilderTest, TheLocalSurvivorsFlashlightHasNoFlare)
{
    const boost::shared_ptr<tolvek::Human> human = build(tolvek::SURVIVOR_0, true);
    EXPECT_EQ(nullptr, human->getFlashlight()->getFlare());
    human->removeBody();
}

TEST_F(SurvivorBuilderTest, WrongTypesMissingActionsAndMissingSoundsAreNamedErrors)
{
    // BLIND is refused as a survivor type, and a factory that gives no manipulate action makes the
    // build throw too. Neither failed build leaves a sprint registered.
    EXPECT_THROW(build(tolvek::BLIND, false), std::invalid_argument);
    factory->noManipulate = true;
    EXPECT_THROW(build(tolvek::SURVIVOR_1, false), std::invalid_argument);
    EXPECT_TRUE(sprints->getSprints().empty());
    const boost::shared_ptr<old_entities::Actor> actor =
        entities->createActor("survivor", core::Core::DEFAULT, nullptr);
    actors.push_back(actor);
    try
    {
        // A sound file that can't be found throws runtime_error with the file name in its message.
        // Reaching ADD_FAILURE means nothing was thrown.
        tolvek::SurvivorBuilder::loadSound(actor, "no_such_gasp.ogg");
        ADD_FAILURE();
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE(std::string::npos, std::string(error.what()).find("no_such_gasp.ogg"));
    }
}

} // namespace
