/*
 * Tests the CharacterLoader as it swaps the monster's controller between computer, local player
 * and remote, removes controllers and survivors, builds survivors, and feeds CharacterFacts. Fakes
 * record each call the loader makes to the traps, dust, insanity and survivor-action services. The
 * test controllers count ticks and pauses, which shows which engine loops a controller still sits
 * in. LoaderFixture builds the loader over these fakes, has the Blind kind's computer role build a
 * TestComputer, and puts a monster in the handler. install() registers a controller the way its
 * role would and then hands it to the loader. runIngame drives one "Ingame" update and one input
 * pause, and the tests compare the counts before and after each loader call.
 */
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <gtest/gtest.h>

#include "engine/media/audio/SoundSource.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CharacterFacts.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/MonsterFixture.h"
#include "game/characters/monsters/LocalAiMonsterController.h"
#include "game/characters/monsters/LocalPlayerMonsterController.h"
#include "game/characters/monsters/RemotePlayerMonsterController.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/HumanActions.h"
#include "game/characters/survivors/HumanController.h"
#include "game/characters/survivors/NoSurvivorActions.h"
#include "game/characters/survivors/SprintSystem.h"
#include "game/characters/survivors/SurvivorBuilder.h"

using fixtures::MonsterFixture;
using tolvek::CharacterLoader;
using tolvek::Monster;
using tolvek::MonsterController;

namespace character_loader_test
{


struct RecordingTraps : tolvek::ScareTrapReset
{
    void requestReset(float fraction, bool repeat, float interval) override
    {
        // repeat is stored as 1 or 0, so each call becomes a row of three floats that one
        // EXPECT_EQ can compare. For example, requestReset(0.5, true, 2) stores {0.5, 1, 2}.
        resets.push_back({fraction, repeat ? 1.0f : 0.0f, interval});
    }
    std::vector<std::vector<float>> resets;
};

struct CountingDust : tolvek::DustParticles
{
    void clearSceneNode() override { ++clears; }
    int clears = 0;
};

// Notes whose grabbing actions it made.
struct RecordingActions : tolvek::NoSurvivorActions
{
    boost::shared_ptr<tolvek::Manipulate> createManipulate(boost::shared_ptr<generic_character::CharacterData> data,
                                                           tolvek::CharacterType type) override
    {
        types.push_back(type);
        // Keeps the most recent manipulate action, so a test can check that the built survivor
        // holds that very object. types keeps each call's type in call order.
        return made = NoSurvivorActions::createManipulate(data, type);
    }
    std::vector<int> types;
    boost::shared_ptr<tolvek::Manipulate> made;
};

struct CountingInsanity : tolvek::InsanityReset
{
    void reset() override { ++resets; }
    int resets = 0;
};

// Ticks and pauses show where a controller is registered.
class TestComputer : public tolvek::LocalAiMonsterController
{
public:
    using LocalAiMonsterController::LocalAiMonsterController;
    int ticks = 0;

protected:
    // Replacing advance means each "Ingame" update counts a tick instead of driving the monster.
    void advance(float) override { ++ticks; }
};

class TestPlayer : public tolvek::LocalPlayerMonsterController
{
public:
    using LocalPlayerMonsterController::LocalPlayerMonsterController;
    // deactivate only counts here. The removal test expects exactly one call.
    void deactivate() override { ++deactivations; }
    void onPaused() override { ++pauses; }
    int ticks = 0;
    int pauses = 0;
    int deactivations = 0;

protected:
    void updateMonster(float) override { ++ticks; }
};

class TestHumanController : public tolvek::HumanController, public events::EventHandler, public input::InputHandler
{
public:
    // getKind returns the kind given here. In the removal test this kind is the only thing that
    // tells the local survivor apart from the remote one.
    TestHumanController(int kind) : HumanController(nullptr), events::EventHandler(60), kind(kind) {}
    int getKind() const override { return kind; }
    void applyHumanInfo(boost::shared_ptr<tolvek::HumanInfo>) override {}
    void release(bool removeBody) override { released.push_back(removeBody); }
    // The comma expression counts the tick and then returns true.
    bool handle(float) override { return ++ticks, true; }
    void onPaused() override { ++pauses; }
    std::vector<bool> released;
    int ticks = 0;
    int pauses = 0;

private:
    int kind;
};

class LoaderFixture : public fixtures::MonsterFixture
{
protected:
    void SetUp() override
    {
        MonsterFixture::SetUp();
        // The handler is shared with the fixture, so the loader sees the monster set below.
        // survivorActions must not be null, as WithoutTheItemActionsThereIsNoLoader shows.
        loader = boost::make_shared<CharacterLoader>(handler, traps, survivorActions, insanity, dust, nullptr, engine);
        // Makes switchMonsterToAi produce a TestComputer, whose ticks the tests can read.
        loader->getMonsterRoles().setComputer(
            KIND, [](boost::shared_ptr<Monster> monster) { return boost::make_shared<TestComputer>(monster); });
        // The monster is in the handler before any controller exists. The no-monster test relies
        // on no controller being installed here.
        monster = makeMonster(KIND);
        handler->setMonster(monster);
    }

    void TearDown() override
    {
        loader.reset();
        MonsterFixture::TearDown();
    }

    boost::shared_ptr<MonsterController> install(int role)
    {
        boost::shared_ptr<MonsterController> controller;
        // A local player joins both the "Ingame" input and event loops, a computer joins only the
        // event loop, and a remote controller joins neither. The tests then check that the loader
        // undoes exactly these registrations.
        if (role == MonsterController::LOCAL_PLAYER)
        {
            auto player = boost::make_shared<TestPlayer>(monster);
            engine->addInputHandler(player, INGAME);
            engine->addEventHandler(player, INGAME);
            controller = player;
        }
        else if (role == MonsterController::COMPUTER)
        {
            auto computer = boost::make_shared<TestComputer>(monster);
            engine->addEventHandler(computer, INGAME);
            controller = computer;
        }
        else
            controller = boost::make_shared<tolvek::RemotePlayerMonsterController>(monster);
        // The loader learns of the controller only after the engine registration, so a later
        // switch or removal has registrations to undo.
        loader->setMonsterController(controller);
        return controller;
    }

    // One long "Ingame" period, and a pause of its input.
    void runIngame()
    {
        // A single update gives each "Ingame" event handler one tick, which is why computer rows
        // expect newTicks of 1.
        ingameEvents->update(1.0f);
        // Pausing calls onPaused on the input handlers, and pausesOf reads that count. Resuming
        // restores the loop for the next run.
        ingameInput->pause();
        ingameInput->resume();
    }

    static int ticksOf(const boost::shared_ptr<MonsterController>& controller)
    {
        // A remote controller is neither test class, so it reports 0 ticks, matching the remote
        // rows.
        if (auto computer = boost::dynamic_pointer_cast<TestComputer>(controller))
            return computer->ticks;
        if (auto player = boost::dynamic_pointer_cast<TestPlayer>(controller))
            return player->ticks;
        return 0;
    }

    static int pausesOf(const boost::shared_ptr<MonsterController>& controller)
    {
        auto player = boost::dynamic_pointer_cast<TestPlayer>(controller);
        return player ? player->pauses : 0;
    }

    // CharacterFacts reports this monster as KIND + FIRST_MONSTER_TYPE.
    static constexpr int KIND = Monster::BLIND;
    const boost::shared_ptr<tolvek::CharacterHandler> handler = boost::make_shared<tolvek::CharacterHandler>();
    const boost::shared_ptr<RecordingTraps> traps = boost::make_shared<RecordingTraps>();
    const boost::shared_ptr<RecordingActions> survivorActions = boost::make_shared<RecordingActions>();
    const boost::shared_ptr<CountingInsanity> insanity = boost::make_shared<CountingInsanity>();
    const boost::shared_ptr<CountingDust> dust = boost::make_shared<CountingDust>();
    boost::shared_ptr<CharacterLoader> loader;
    boost::shared_ptr<fixtures::TestMonster> monster;
};

struct SwitchCase
{
    const char* name;
    int from;
    bool toComputer;
    int newKind;
    // Whether the new controller runs in "Ingame".
    int newTicks;
};

// Rows show by name in the test list.
void PrintTo(const SwitchCase& row, std::ostream* out)
{
    *out << row.name;
}

// Every row that ends at the computer expects one tick and one trap reset. Every remote row
// expects neither. The rows start from each of the three roles.
const SwitchCase switchCases[] = {
    {"ComputerToRemote", MonsterController::COMPUTER, false, MonsterController::REMOTE_PLAYER, 0},
    {"PlayerToRemote", MonsterController::LOCAL_PLAYER, false, MonsterController::REMOTE_PLAYER, 0},
    {"RemoteToRemote", MonsterController::REMOTE_PLAYER, false, MonsterController::REMOTE_PLAYER, 0},
    {"RemoteToComputer", MonsterController::REMOTE_PLAYER, true, MonsterController::COMPUTER, 1},
    {"PlayerToComputer", MonsterController::LOCAL_PLAYER, true, MonsterController::COMPUTER, 1},
    {"ComputerToComputer", MonsterController::COMPUTER, true, MonsterController::COMPUTER, 1},
};

class MonsterSwitch : public LoaderFixture, public ::testing::WithParamInterface<SwitchCase>
{
};

struct EntityCase
{
    const char* name;
    int type;
};

// Rows show by name in the test list.
void PrintTo(const EntityCase& row, std::ostream* out)
{
    *out << row.name;
}

// Each type, negative ones included, must come back as the actor's id with the same ±100 bounds.
const EntityCase entityCases[] = {{"None", 9}, {"Random", 8}, {"Negative", -3}, {"FirstMonster", 4}};

class CharacterEntity : public fixtures::MonsterFixture, public ::testing::WithParamInterface<EntityCase>
{
};


// The old controller leaves every system it was in; the new one joins "Ingame"
// only when it is the computer's. Only the computer resets the traps.
TEST_P(MonsterSwitch, LeavesExactlyOneDriverInTheFrameLoop)
{
    const SwitchCase& row = GetParam();
    // The counts are taken after one run with the old controller in place, so the second run shows
    // whether it got any more.
    const boost::shared_ptr<MonsterController> old = install(row.from);
    runIngame();
    const int oldTicks = ticksOf(old);
    const int oldPauses = pausesOf(old);

    const boost::shared_ptr<MonsterController> next =
        row.toComputer ? loader->switchMonsterToAi() : loader->switchMonsterToRemote();
    runIngame();
    EXPECT_EQ(oldTicks, ticksOf(old));
    EXPECT_EQ(oldPauses, pausesOf(old));
    ASSERT_TRUE(next);
    EXPECT_EQ(next, loader->getMonsterController());
    EXPECT_EQ(row.newKind, next->getKind());
    EXPECT_EQ(monster, next->getMonster());
    EXPECT_EQ(row.newTicks, ticksOf(next));
    EXPECT_FALSE(monster->getActor()->isDestroyed());
    // A switch to the computer makes exactly one reset request: fraction 0, no repeat, interval 0.
    const std::vector<std::vector<float>> reset = {{0.0f, 0.0f, 0.0f}};
    EXPECT_EQ(row.toComputer ? reset : std::vector<std::vector<float>>(), traps->resets);
}

INSTANTIATE_TEST_SUITE_P(Rows, MonsterSwitch, ::testing::ValuesIn(switchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST_F(LoaderFixture, WithoutAMonsterTheSwitchesAndTheRemovalDoNothing)
{
    // No controller is installed, so both switches return null and the three removal calls must
    // not throw.
    EXPECT_FALSE(loader->switchMonsterToAi());
    EXPECT_FALSE(loader->switchMonsterToRemote());
    loader->removeMonsterController();
    loader->unregisterAiMonsterController();
    loader->unregisterPlayerMonsterController();
    EXPECT_FALSE(loader->getMonsterController());
    EXPECT_TRUE(traps->resets.empty());
}

TEST_F(LoaderFixture, RemovingThePlayersControllerUnregistersAndDeactivatesIt)
{
    const boost::shared_ptr<TestPlayer> player =
        boost::dynamic_pointer_cast<TestPlayer>(install(MonsterController::LOCAL_PLAYER));
    loader->removeMonsterController();
    runIngame();
    EXPECT_EQ(0, player->ticks);
    EXPECT_EQ(0, player->pauses);
    EXPECT_EQ(1, player->deactivations);
    EXPECT_FALSE(loader->getMonsterController());
    // Removing the controller also clears the handler's monster.
    EXPECT_FALSE(handler->getMonster());
}

TEST_F(LoaderFixture, RemovingTheComputersControllerTakesTheMonsterOut)
{
    const boost::shared_ptr<TestComputer> computer =
        boost::dynamic_pointer_cast<TestComputer>(install(MonsterController::COMPUTER));
    loader->removeMonsterController();
    runIngame();
    EXPECT_EQ(0, computer->ticks);
    // With the computer's controller, removal also destroys the monster's actor.
    EXPECT_TRUE(monster->getActor()->isDestroyed());
    EXPECT_FALSE(handler->getMonster());
}

TEST_F(LoaderFixture, AnInvalidMonsterTypeLeavesTheControllerRegistered)
{
    // Kind 7 makes every loader call below throw, so this installs a computer over the new
    // monster.
    monster = makeMonster(7);
    const boost::shared_ptr<MonsterController> computer = install(MonsterController::COMPUTER);
    // Each call gets its own try, so one throw does not skip the rest. ADD_FAILURE is reached only
    // when a call returns normally.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        try
        {
            if (attempt == 0)
                loader->switchMonsterToRemote();
            else if (attempt == 1)
                loader->switchMonsterToAi();
            else
                loader->removeMonsterController();
            ADD_FAILURE() << "attempt " << attempt << " did not throw";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ("Invalid monster type", error.what());
        }
    }
    runIngame();
    // The computer still ticks once, so none of the three failed calls unregistered it.
    EXPECT_EQ(1, ticksOf(computer));
    EXPECT_EQ(computer, loader->getMonsterController());
    EXPECT_FALSE(monster->getActor()->isDestroyed());
}

TEST_F(LoaderFixture, RemovingTheLocalSurvivorClearsItsDustAndInsanityButARemoteOneNeither)
{
    auto local = boost::make_shared<TestHumanController>(tolvek::HumanController::LOCAL_PLAYER);
    auto remote = boost::make_shared<TestHumanController>(tolvek::HumanController::REMOTE_PLAYER);
    // Both controllers start in both "Ingame" loops, so any difference afterwards comes from
    // removeHuman.
    for (const auto& controller : {local, remote})
    {
        engine->addEventHandler(controller, INGAME);
        engine->addInputHandler(controller, INGAME);
    }

    // The remote survivor is removed first, so the zero counts show its removal alone touches
    // neither service.
    loader->removeHuman(remote);
    EXPECT_EQ(0, dust->clears);
    EXPECT_EQ(0, insanity->resets);
    loader->removeHuman(local);
    EXPECT_EQ(1, dust->clears);
    EXPECT_EQ(1, insanity->resets);

    runIngame();
    EXPECT_EQ(0, local->ticks);
    EXPECT_EQ(0, remote->ticks);
    EXPECT_EQ(0, local->pauses);
    // A remote survivor takes no input, so only its event part is removed.
    EXPECT_EQ(1, remote->pauses);
    // Both survivors are released with their bodies removed, whichever kind they are.
    EXPECT_EQ(std::vector<bool>{true}, local->released);
    EXPECT_EQ(std::vector<bool>{true}, remote->released);
}

// The survivors' actions come from the item rules the loader was given, their
// sprints join the loader's own sprint system until their bodies go, and the
// loader registers none of them.
TEST_F(LoaderFixture, BuildsSurvivorsWithTheGivenItemActionsAndItsOwnSprintSystem)
{
    std::vector<boost::shared_ptr<tolvek::Human>> humans;
    // The tests' own "char0" is not a survivor.
    for (tolvek::CharacterType type : {tolvek::SURVIVOR_1, tolvek::SURVIVOR_3})
    {
        const boost::shared_ptr<old_entities::Actor> actor = tolvek::loadCharacterEntity(type);
        const auto flashlight = tolvek::SurvivorBuilder::makeFlashlight(actor, false, engine->getSceneManager(),
                                                                        engine->getGraphicsSystem()->getCamera());
        // buildHuman gets a new CharacterData around the loaded actor, a flashlight made for that
        // actor, and an empty inventory.
        humans.push_back(loader->buildHuman(boost::make_shared<generic_character::CharacterData>(actor), type,
                                            flashlight, boost::make_shared<tolvek::NoInventory>(), false));
        EXPECT_EQ(survivorActions->made, humans.back()->getHumanActions()->manipulate);
        EXPECT_EQ(type, humans.back()->getType());
    }
    // The recorded types arrive in build order and compare equal to 1 and 3.
    EXPECT_EQ((std::vector<int>{1, 3}), survivorActions->types);
    // Both sprints join the loader's sprint system, yet the handler gains no humans, so buildHuman
    // does not register survivors.
    EXPECT_EQ(2u, loader->getSprintSystem()->getSprints().size());
    EXPECT_TRUE(handler->getHumans().empty());

    for (const auto& human : humans)
        human->removeBody();
    // One sprint-system step of 1/30 s after removeBody drops both sprints.
    loader->getSprintSystem()->handle(1.0f / 30);
    EXPECT_TRUE(loader->getSprintSystem()->getSprints().empty());
}

TEST_F(LoaderFixture, WithoutTheItemActionsThereIsNoLoader)
{
    // A null third argument, the survivor actions, makes the constructor throw
    // std::invalid_argument.
    EXPECT_THROW(CharacterLoader(handler, traps, nullptr, insanity, dust, nullptr, engine), std::invalid_argument);
}

TEST_F(LoaderFixture, TheMessageRulesLearnTheMonsterItsDriverAndWhereItStands)
{
    // The facts read the monster from the handler and its controller from the loader.
    const tolvek::CharacterFacts facts(boost::make_shared<tolvek_network::SessionFacts>(), handler, loader);
    monster->getActor()->moveTo(algebra::Vector3d(2, 1, 3), -1);
    install(MonsterController::COMPUTER);
    // With KIND as Blind, the reported type is KIND + FIRST_MONSTER_TYPE. FIRST_MONSTER_TYPE alone
    // and type 0 find no character.
    EXPECT_EQ(KIND + Monster::FIRST_MONSTER_TYPE, facts.monsterKind());
    EXPECT_EQ(MonsterController::COMPUTER, facts.monsterControllerKind());
    algebra::Vector3d position;
    ASSERT_TRUE(facts.characterPosition(KIND + Monster::FIRST_MONSTER_TYPE, position));
    EXPECT_EQ(algebra::Vector3d(2, 1, 3), position);
    EXPECT_FALSE(facts.characterPosition(Monster::FIRST_MONSTER_TYPE, position));
    EXPECT_FALSE(facts.characterPosition(0, position));

    loader->removeMonsterController();
    // After removal, both queries report -1 and the position lookup fails.
    EXPECT_EQ(-1, facts.monsterKind());
    EXPECT_EQ(-1, facts.monsterControllerKind());
    EXPECT_FALSE(facts.characterPosition(KIND + Monster::FIRST_MONSTER_TYPE, position));
}

TEST_P(CharacterEntity, TakesTheTypeAsItsIdAndBoundsOfAHundred)
{
    const boost::shared_ptr<old_entities::Actor> actor = tolvek::loadCharacterEntity(GetParam().type);
    EXPECT_EQ(GetParam().type, actor->getId());
    const Ogre::AxisAlignedBox bounds = actor->getOgreEntity()->getMesh()->getBounds();
    // The bounds are the same ±100 box for every row, whatever the type.
    EXPECT_EQ(Ogre::Vector3(-100, -100, -100), bounds.getMinimum());
    EXPECT_EQ(Ogre::Vector3(100, 100, 100), bounds.getMaximum());
}

INSTANTIATE_TEST_SUITE_P(Rows, CharacterEntity, ::testing::ValuesIn(entityCases),
                         [](const ::testing::TestParamInfo<EntityCase>& info) { return info.param.name; });

TEST_F(MonsterFixture, AnEntityAtASpawnPointStandsThereAtOnce)
{
    const scenes::SpawnPoint spawn(algebra::Vector3d(4, 1, -7), algebra::Quaternion(0, 0, 1, 0));
    // The actor stands at the spawn point as soon as it is loaded; the orientation's Y is then
    // checked against 1 within 1e-5.
    const boost::shared_ptr<old_entities::Actor> actor = tolvek::loadCharacterEntityAt(4, spawn);
    EXPECT_EQ(algebra::Vector3d(4, 1, -7), actor->getPosition());
    EXPECT_NEAR(1, actor->getOrientation().getY(), 1e-5f);
}

TEST_F(MonsterFixture, AnAnimationSoundNeedsTheAnimationAndAFileThatOpens)
{
    const boost::shared_ptr<old_entities::Actor> actor = tolvek::loadCharacterEntity(4);
    const std::size_t before = actor->getSoundSource()->getSoundCount();
    // A missing file and an unknown animation each add nothing. Only a known animation with a file
    // that opens adds one sound.
    tolvek::attachAnimationSound(actor, "walking", "no_such_footsteps.ogg");
    tolvek::attachAnimationSound(actor, "no_such_animation", "metal.ogg");
    EXPECT_EQ(before, actor->getSoundSource()->getSoundCount());
    tolvek::attachAnimationSound(actor, "walking", "metal.ogg");
    EXPECT_EQ(before + 1, actor->getSoundSource()->getSoundCount());
}

} // namespace character_loader_test
