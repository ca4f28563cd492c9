// The character loader's creation entries: who drives each character, where
// its controller runs, the monster-created signal and the dead bodies.

#include <cctype>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <OgreFrameListener.h>
#include <gtest/gtest.h>

#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/CreationFixture.h"
#include "game/characters/monsters/LocalAiMonsterController.h"
#include "game/characters/monsters/LocalPlayerMonsterController.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterController.h"
#include "game/characters/survivors/Human.h"
#include "game/characters/survivors/LocalPlayerHumanController.h"
#include "game/characters/survivors/RemotePlayerHumanController.h"
#include "game/protocol/DeadHumanData.h"

using tolvek::CharacterType;
using tolvek::Monster;
using tolvek::MonsterController;

namespace creation_entries_test
{


// Counts pauses so a test can show the controller is in the "Ingame" input loop. deactivate does
// nothing.
class TestPlayer : public tolvek::LocalPlayerMonsterController
{
public:
    using LocalPlayerMonsterController::LocalPlayerMonsterController;
    void deactivate() override {}
    void onPaused() override { ++pauses; }
    int pauses = 0;
};

// Made on use: the engine's constants are not there before main.
scenes::SpawnPoint spawn()
{
    return scenes::SpawnPoint(algebra::Vector3d(1, 0, 2), algebra::Quaternion(1, 0, 0, 0));
}

// Picks which of the loader's three monster entries create() calls.
enum Entry
{
    LOCAL,
    COMPUTER,
    REMOTE
};

class EntriesTest : public creation_test::CreationFixture
{
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        // Kinds 0 to 3 each get a TestPlayer for the local role, so local entries and
        // takeOverMonster return a controller whose pauses can be read.
        for (int kind = 0; kind < 4; ++kind)
            loader->getMonsterRoles().setLocal(kind, [](boost::shared_ptr<Monster> monster, bool, bool) {
                return boost::make_shared<TestPlayer>(monster);
            });
        // created records each monster the signal reports, in order.
        loader->connectMonsterCreated([this](boost::shared_ptr<Monster> monster) { created.push_back(monster); });
    }

    void TearDown() override
    {
        // Survivors go through the loader first, then the monster's controller, and only then the
        // creation fixture's TearDown.
        for (const auto& survivor : survivors)
            loader->removeHuman(survivor);
        survivors.clear();
        loader->removeMonsterController();
        CreationFixture::TearDown();
    }

    // Every entry uses the same spawn point, the same two false flags and "Hospital", so the rows
    // differ only in entry and type.
    boost::shared_ptr<MonsterController> create(Entry entry, CharacterType type)
    {
        switch (entry)
        {
        case LOCAL:
            return loader->createLocalMonster(type, spawn(), false, false, "Hospital");
        case COMPUTER:
            return loader->createAiMonster(type, spawn(), false, false, "Hospital");
        default:
            return loader->createRemoteMonster(type, spawn(), false, false, "Hospital");
        }
    }

    static boost::shared_ptr<events::EventHandler> periodic(const boost::shared_ptr<MonsterController>& controller)
    {
        // Gives null for a controller that is not an EventHandler.
        return boost::dynamic_pointer_cast<events::EventHandler>(controller);
    }

    template <class Controller>
    boost::shared_ptr<Controller> keep(boost::shared_ptr<Controller> controller)
    {
        // Only non-null controllers are kept, so TearDown passes only real survivors to
        // removeHuman.
        if (controller)
            survivors.push_back(controller);
        return controller;
    }

    std::vector<boost::shared_ptr<Monster>> created;
    std::vector<boost::shared_ptr<tolvek::HumanController>> survivors;
};

struct MonsterEntryCase
{
    const char* name;
    Entry entry;
    CharacterType type;
    int controllerKind;
    bool inIngame;
    bool signalled;
};

void PrintTo(const MonsterEntryCase& row, std::ostream* out)
{
    *out << row.name;
}

// Only the local entry signals creation, and only the remote entry stays out of "Ingame".
const MonsterEntryCase monsterEntryCases[] = {
    {"LocalSpectrum", LOCAL, tolvek::SPECTRUM, MonsterController::LOCAL_PLAYER, true, true},
    {"ComputerBlind", COMPUTER, tolvek::BLIND, MonsterController::COMPUTER, true, false},
    {"RemoteBerserker", REMOTE, tolvek::BERSERKER, MonsterController::REMOTE_PLAYER, false, false},
    {"ComputerStatue", COMPUTER, tolvek::STATUE, MonsterController::COMPUTER, true, false},
};

class MonsterEntry : public EntriesTest, public ::testing::WithParamInterface<MonsterEntryCase>
{
};

struct OutsideCase
{
    const char* name;
    Entry entry;
    CharacterType type;
};

void PrintTo(const OutsideCase& row, std::ostream* out)
{
    *out << row.name;
}

// Each row passes a type that is not a monster type to a different entry.
const OutsideCase outsideCases[] = {
    {"LocalSurvivorType", LOCAL, tolvek::SURVIVOR_3},
    {"ComputerRandom", COMPUTER, tolvek::RANDOM_CHARACTER},
    {"RemoteNoCharacter", REMOTE, tolvek::NO_CHARACTER},
};

class OutsideType : public EntriesTest, public ::testing::WithParamInterface<OutsideCase>
{
};

struct MissingCase
{
    const char* file;
    // true: the local survivor; false: a computer Spectrum.
    bool survivor;
};

void PrintTo(const MissingCase& row, std::ostream* out)
{
    *out << row.file;
}

// Each row removes one sound file from the data folder. The survivor flag picks the path expected
// to need it.
const MissingCase missingCases[] = {
    {"monster_out.ogg", false},
    {"one_heart.ogg", true},
    {"beserk_close.ogg", true},
};

class MissingSound : public EntriesTest, public ::testing::WithParamInterface<MissingCase>
{
protected:
    // The fixture's data folder lacks only this row's file.
    std::string dataFolder() override { return dataWithout("Resources/Sounds/" + std::string(GetParam().file)); }
};

// Keeps only letters and digits, so "monster_out.ogg" becomes "monsteroutogg", a name gtest
// accepts.
std::string rowName(const char* name)
{
    std::string result;
    for (const char* c = name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            result += *c;
    return result;
}


// Each monster entry makes the monster of the game, drops the controller
// before it, and runs its own in "Ingame" only when it drives the monster here.
TEST_P(MonsterEntry, ReplacesTheControllerAndRegistersTheDriver)
{
    const MonsterEntryCase& row = GetParam();
    // A computer Blind comes first, so every row replaces an existing controller.
    const auto before = loader->createAiMonster(tolvek::BLIND, spawn(), false, false, "Hospital");
    // The old fall system is kept to show it leaves the Default loop once its monster is replaced.
    const auto beforeFall = before->getMonster()->getFallSystem();

    const auto controller = create(row.entry, row.type);

    ASSERT_TRUE(controller);
    EXPECT_EQ(controller, loader->getMonsterController());
    EXPECT_EQ(row.controllerKind, controller->getKind());
    // The monster's kind is the character type minus FIRST_MONSTER_TYPE.
    EXPECT_EQ(row.type - Monster::FIRST_MONSTER_TYPE, controller->getMonster()->getKind());
    EXPECT_EQ(controller->getMonster(), handler->getMonster());
    EXPECT_EQ(row.inIngame, inIngame(periodic(controller)));
    // No monster controller joins the Default loop, whatever the entry.
    EXPECT_FALSE(inDefault(periodic(controller)));
    EXPECT_EQ(row.signalled ? std::vector<boost::shared_ptr<Monster>>{controller->getMonster()}
                            : std::vector<boost::shared_ptr<Monster>>{},
              created);
    // The replaced controller leaves "Ingame" and its fall system leaves Default, while the new
    // monster's fall system joins Default.
    EXPECT_FALSE(inIngame(periodic(before)));
    EXPECT_FALSE(inDefault(beforeFall));
    EXPECT_TRUE(inDefault(controller->getMonster()->getFallSystem()));
}

INSTANTIATE_TEST_SUITE_P(ByDriver, MonsterEntry, ::testing::ValuesIn(monsterEntryCases),
                         [](const ::testing::TestParamInfo<MonsterEntryCase>& info) { return info.param.name; });

TEST_P(OutsideType, BuildsNothingAndEmitsNothing)
{
    // A remote Blind comes first, and the entry with an outside type must hand back this same
    // controller.
    const auto before = loader->createRemoteMonster(tolvek::BLIND, spawn(), false, false, "Hospital");

    EXPECT_EQ(before, create(GetParam().entry, GetParam().type));
    EXPECT_EQ(before, loader->getMonsterController());
    EXPECT_EQ(before->getMonster(), handler->getMonster());
    EXPECT_TRUE(created.empty());
}

INSTANTIATE_TEST_SUITE_P(MonsterEntries, OutsideType, ::testing::ValuesIn(outsideCases),
                         [](const ::testing::TestParamInfo<OutsideCase>& info) { return info.param.name; });

TEST_F(EntriesTest, SurvivorEntriesBuildNothingForAMonsterType)
{
    tolvek::DeadHumanData body;
    // A monster type in the body record makes the dead entry build nothing.
    body.type = tolvek::BLIND;

    EXPECT_FALSE(loader->createLocalHuman(tolvek::BLIND, spawn(), false));
    EXPECT_FALSE(loader->createRemoteHuman(tolvek::NO_CHARACTER, false));
    EXPECT_FALSE(loader->createDeadRemoteHuman(body, false));
    EXPECT_TRUE(handler->getHumans().empty());
    EXPECT_TRUE(handler->getDeadHumans().empty());
}

// Taking over the computer's monster takes it out of "Ingame" and hands the
// same monster to the local player's controller, announced once.
TEST_F(EntriesTest, TakeOverReplacesTheComputerAndEmitsOnce)
{
    const auto computer = loader->createAiMonster(tolvek::BERSERKER, spawn(), false, false, "Hospital");

    const auto player = loader->takeOverMonster(false, false);

    ASSERT_TRUE(player);
    EXPECT_EQ(MonsterController::LOCAL_PLAYER, player->getKind());
    EXPECT_EQ(computer->getMonster(), player->getMonster());
    EXPECT_FALSE(inIngame(periodic(computer)));
    EXPECT_TRUE(inIngame(periodic(player)));
    EXPECT_EQ(std::vector<boost::shared_ptr<Monster>>{player->getMonster()}, created);
    // Pausing the "Ingame" input reaches the player exactly once, which shows its input
    // registration.
    ingameInput->pause();
    EXPECT_EQ(1, boost::dynamic_pointer_cast<TestPlayer>(player)->pauses);
    // The monster keeps its fall system.
    EXPECT_TRUE(inDefault(player->getMonster()->getFallSystem()));
}

TEST_F(EntriesTest, TakeOverFromARemotePlayerUnregistersNothing)
{
    const auto remote = loader->createRemoteMonster(tolvek::STATUE, spawn(), false, false, "Hospital");

    const auto player = loader->takeOverMonster(false, false);

    EXPECT_EQ(MonsterController::LOCAL_PLAYER, player->getKind());
    EXPECT_EQ(remote->getMonster(), player->getMonster());
    // Taking over a remote monster still signals creation once.
    EXPECT_EQ(1u, created.size());
}

TEST_F(EntriesTest, TakeOverWithoutMonsterOrWithItAlreadyLocalDoesNothing)
{
    EXPECT_FALSE(loader->takeOverMonster(false, false));
    const auto local = loader->createLocalMonster(tolvek::BLIND, spawn(), false, false, "Hospital");
    // Cleared so that only a signal from takeOverMonster would show.
    created.clear();

    EXPECT_EQ(local, loader->takeOverMonster(false, false));
    EXPECT_TRUE(created.empty());
    EXPECT_TRUE(inIngame(periodic(local)));
}

TEST_F(EntriesTest, RemovedMonsterLeavesNoFallSystem)
{
    const auto computer = loader->createAiMonster(tolvek::SPECTRUM, spawn(), false, false, "Hospital");
    const auto fall = computer->getMonster()->getFallSystem();

    // Removing the computer's controller takes the monster's fall system with it.
    loader->removeMonsterController();

    EXPECT_FALSE(inDefault(fall));
    EXPECT_FALSE(computer->getMonster()->getFallSystem());
    EXPECT_FALSE(handler->getMonster());
}

// A body rebuilt for a joiner lies where the record says, under its id, and
// never screams or counts as living.
TEST_F(EntriesTest, DeadRemoteSurvivorLiesAtItsPlaceUnderItsIdSilently)
{
    tolvek::DeadHumanData body;
    body.type = tolvek::SURVIVOR_2;
    body.position = tolvek::Vector3dInfo(4, 0.5f, -3);
    body.orientation = tolvek::QuaternionInfo(algebra::Quaternion(0.7071068f, 0, 0.7071068f, 0));
    // This id becomes both the actor's id and the key in the handler's dead humans.
    body.bodyId = 57;

    const auto controller = keep(loader->createDeadRemoteHuman(body, false));

    ASSERT_TRUE(controller);
    const boost::shared_ptr<tolvek::Human> human = controller->getHuman();
    EXPECT_TRUE(human->isDead());
    EXPECT_EQ(human, handler->getDeadHumans().get(57));
    EXPECT_EQ(57, human->getActor()->getId());
    EXPECT_TRUE(handler->getHumans().empty());
    // A dead survivor's controller runs in Default, not in "Ingame".
    EXPECT_TRUE(inDefault(controller));
    EXPECT_FALSE(inIngame(controller));
    for (const boost::shared_ptr<audio::Sound>& sound : human->getActor()->getSoundSource()->getSounds())
        EXPECT_FALSE(sound->isPlaying());

    Ogre::FrameEvent frame;
    frame.timeSinceLastFrame = frame.timeSinceLastEvent = 1.0f / 60;
    // Twelve frames of 1/60 s let the physics run. X and Z must stay at the record's values within
    // 1e-3; Y is not checked.
    for (int i = 0; i < 12; ++i)
        engine->frameStarted(frame);
    const algebra::Vector3d position = human->getActor()->getPosition();
    EXPECT_NEAR(4, position.getX(), 1e-3);
    EXPECT_NEAR(-3, position.getZ(), 1e-3);
}

TEST_F(EntriesTest, SurvivorsJoinTheLivingAndTheirSystems)
{
    // A computer monster is present while both survivors are built.
    loader->createAiMonster(tolvek::BLIND, spawn(), false, false, "Hospital");

    const auto local = keep(loader->createLocalHuman(tolvek::SURVIVOR_0, spawn(), false));
    const auto remote = keep(loader->createRemoteHuman(tolvek::SURVIVOR_1, false));

    ASSERT_TRUE(local && remote);
    EXPECT_EQ(local->getHuman(), handler->getHuman(tolvek::SURVIVOR_0));
    EXPECT_EQ(remote->getHuman(), handler->getHuman(tolvek::SURVIVOR_1));
    EXPECT_TRUE(inIngame(local));
    EXPECT_TRUE(inIngame(remote));
    // The remote survivor runs in "Ingame" but not in Default.
    EXPECT_FALSE(inDefault(remote));
}

// Missing data ends the entry with an error naming the file; nothing is left half made.
TEST_P(MissingSound, NamesTheFile)
{
    try
    {
        // A true row builds the local SURVIVOR_1 and keeps it for TearDown. A false row builds a
        // computer Spectrum.
        if (GetParam().survivor)
            keep(loader->createLocalHuman(tolvek::SURVIVOR_1, spawn(), false));
        else
            loader->createAiMonster(tolvek::SPECTRUM, spawn(), false, false, "Hospital");
        FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        // The error text must contain the missing file's name; the text is printed if it does not.
        EXPECT_NE(std::string::npos, std::string(error.what()).find(GetParam().file)) << error.what();
    }
    // After the error, the handler holds no survivor and no monster, and nothing was signalled.
    EXPECT_TRUE(handler->getHumans().empty());
    EXPECT_FALSE(handler->getMonster());
    EXPECT_TRUE(created.empty());
}

INSTANTIATE_TEST_SUITE_P(Sounds, MissingSound, ::testing::ValuesIn(missingCases),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                             return rowName(info.param.file);
                         });

} // namespace creation_entries_test
