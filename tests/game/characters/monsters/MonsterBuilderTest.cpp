// The four monster builders: speeds and clips by kind and stage, grass steps,
// the actions and the character handler's monster.

#include <ostream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/media/audio/SoundSource.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/generic_character/Idle.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/CreationFixture.h"
#include "game/characters/MonsterFixture.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/monsters/MonsterBuilder.h"

using tolvek::CharacterType;
using tolvek::Monster;

namespace
{

// One build: the monster type, the two stage flags passed to the builder, the stage name (which
// only the Statue builder takes), the expected speeds in the order move, crouched move, fast move
// and crouched fast move, and the expected attack clip.
struct BuildCase
{
    const char* name;
    CharacterType type;
    bool blackLakeWoods;
    bool factory;
    const char* stageName;
    float speeds[4];
    // Sounds the build adds to the actor: grass steps, and the Spectrum's form sound.
    std::size_t newSounds;
    const char* attackClip;
    // nullptr: no extra idle; "": one without a clip.
    const char* extraIdleClip;
};

void PrintTo(const BuildCase& row, std::ostream* out)
{
    *out << row.name;
}

// The Blind speeds show precedence: with both flags the woods value 3.25 wins, the factory alone
// gives 3 and neither gives 2.55. The Spectrum adds 11 sounds in the woods against 1 elsewhere,
// and the Berserker 12 against 2, so the woods add ten for both.
const BuildCase buildCases[] = {
    {"SpectrumInWoods", tolvek::SPECTRUM, true, false, "Black_Lake_Woods", {1, 1, 3, 1}, 11, "attack", nullptr},
    {"SpectrumElsewhere", tolvek::SPECTRUM, false, false, "Factory", {1, 1, 3, 1}, 1, "attack", nullptr},
    {"BlindWithBothFlags", tolvek::BLIND, true, true, "Black_Lake_Woods", {1, 1, 3.25f, 1}, 0, "attack01", nullptr},
    {"BlindInFactory", tolvek::BLIND, false, true, "Factory", {1, 1, 3, 1}, 0, "attack01", nullptr},
    {"BlindElsewhere", tolvek::BLIND, false, false, "Hospital", {1, 1, 2.55f, 1}, 0, "attack01", nullptr},
    {"BerserkerInWoods", tolvek::BERSERKER, true, false, "Black_Lake_Woods", {1.2f, 1.2f, 10, 10}, 12, "attack",
     "berserkerIdle"},
    {"BerserkerElsewhere", tolvek::BERSERKER, false, false, "Factory", {0.64f, 0.64f, 10, 10}, 2, "attack",
     "berserkerIdle"},
    {"StatueInWoods", tolvek::STATUE, true, false, "Black_Lake_Woods", {3.25f, 3.25f, 3.25f, 3.25f}, 5, "attack",
     ""},
    {"StatueInFactory", tolvek::STATUE, false, false, "Factory", {2.75f, 2.75f, 2.75f, 2.75f}, 0, "attack", ""},
    // The woods are the stage's flag, whatever its name says; the factory its exact name.
    {"StatueInLowerCaseWoods", tolvek::STATUE, false, true, "black_lake_woods", {2.55f, 2.55f, 2.55f, 2.55f}, 0,
     "attack", ""},
};

class MonsterBuilderTest : public creation_test::CreationFixture
{
protected:
    // Loads the type's character entity and wraps it in fresh CharacterData for the builder.
    boost::shared_ptr<generic_character::CharacterData> placeMonster(CharacterType type)
    {
        return boost::make_shared<generic_character::CharacterData>(tolvek::loadCharacterEntity(type));
    }

    boost::shared_ptr<Monster> build(const BuildCase& row, boost::shared_ptr<generic_character::CharacterData> data)
    {
        // Every type other than the first three falls through to the Statue builder.
        switch (row.type)
        {
        case tolvek::SPECTRUM:
            return loader->buildSpectrum(data, row.blackLakeWoods);
        case tolvek::BLIND:
            return loader->buildBlind(data, row.blackLakeWoods, row.factory);
        case tolvek::BERSERKER:
            return loader->buildBerserker(data, row.blackLakeWoods);
        default:
            return loader->buildStatue(data, row.blackLakeWoods, row.stageName);
        }
    }
};

class MonsterBuild : public MonsterBuilderTest, public ::testing::WithParamInterface<BuildCase>
{
};

} // namespace

TEST_P(MonsterBuild, GivesTheKindItsSpeedsStepsAndActions)
{
    const BuildCase& row = GetParam();
    const auto data = placeMonster(row.type);
    // Counted before the build so that only the sounds the build adds are compared.
    const std::size_t soundsBefore = data->actor->getSoundSource()->getSoundCount();

    const boost::shared_ptr<Monster> monster = build(row, data);

    ASSERT_TRUE(monster);
    // The kind is the character type less FIRST_MONSTER_TYPE.
    EXPECT_EQ(row.type - Monster::FIRST_MONSTER_TYPE, monster->getKind());
    // The build registers the monster with the character handler.
    EXPECT_EQ(monster, handler->getMonster());
    const float speeds[] = {data->moveSpeed, data->crouchedMoveSpeed, data->fastMoveSpeed,
                            data->crouchedFastMoveSpeed};
    for (int move = 0; move < 4; ++move)
        EXPECT_FLOAT_EQ(row.speeds[move], speeds[move]) << "move " << move;
    EXPECT_EQ(row.newSounds, data->actor->getSoundSource()->getSoundCount() - soundsBefore);

    const tolvek::MonsterActions& actions = *monster->getMonsterActions();
    ASSERT_TRUE(actions.manipulate && actions.pickTrap && actions.attack);
    // The fake actions record the type of each manipulate request and each trap pick as text;
    // exactly one of each is expected.
    EXPECT_EQ(std::vector<int>{row.type}, this->actions->manipulateTypes);
    EXPECT_EQ(std::vector<std::string>{"500-500 20/21"}, this->actions->picks);
    EXPECT_EQ(data->actor->getAnimation(row.attackClip), actions.attack->getAnimation());
    // Checked after the comparison so that two null clips cannot pass as equal.
    ASSERT_TRUE(actions.attack->getAnimation());
    if (row.extraIdleClip == nullptr)
        EXPECT_FALSE(actions.extraIdle);
    else
    {
        ASSERT_TRUE(actions.extraIdle);
        // An empty string has a zero first character, so it expects an extra idle that has no
        // animation.
        EXPECT_EQ(*row.extraIdleClip != 0, actions.extraIdle->hasAnimation());
    }
    ASSERT_TRUE(monster->getFallSystem());
    EXPECT_TRUE(inDefault(monster->getFallSystem()));
}

INSTANTIATE_TEST_SUITE_P(ByKindAndStage, MonsterBuild, ::testing::ValuesIn(buildCases),
                         [](const ::testing::TestParamInfo<BuildCase>& info) { return info.param.name; });

// A second build replaces the first in the handler; each keeps its own fall system.
TEST_F(MonsterBuilderTest, SecondBuildReplacesTheHandlersMonster)
{
    const auto first = loader->buildBlind(placeMonster(tolvek::BLIND), false, false);
    const auto second = loader->buildBerserker(placeMonster(tolvek::BERSERKER), false);

    EXPECT_EQ(second, handler->getMonster());
    // Each monster must keep its own fall system, not share the first one.
    ASSERT_NE(first->getFallSystem(), second->getFallSystem());
    EXPECT_TRUE(inDefault(first->getFallSystem()));
    EXPECT_TRUE(inDefault(second->getFallSystem()));
}

// The kind's own constructor gets every part the builder made.
TEST_F(MonsterBuilderTest, KindsOwnConstructorReceivesTheParts)
{
    std::vector<tolvek::MonsterParts> received;
    // Replaces the constructor of each of the four kinds with one that records the parts it gets
    // and returns a TestMonster.
    for (int kind = 0; kind < 4; ++kind)
        loader->getMonsterMakers().set(kind, [&received, kind](const tolvek::MonsterParts& parts) {
            received.push_back(parts);
            return boost::make_shared<fixtures::TestMonster>(parts.data, parts.moves, parts.actions, kind);
        });

    const auto spectrumData = placeMonster(tolvek::SPECTRUM);
    loader->buildSpectrum(spectrumData, true);
    loader->buildStatue(placeMonster(tolvek::STATUE), false, "Factory");
    loader->buildBerserker(placeMonster(tolvek::BERSERKER), false);

    // Three builds produce three records, in the order of the builds.
    ASSERT_EQ(3u, received.size());
    EXPECT_EQ(spectrumData, received[0].data);
    EXPECT_TRUE(received[0].moves && received[0].actions);
    // Only the Spectrum's parts carry a form sound.
    EXPECT_TRUE(received[0].formSound);
    EXPECT_TRUE(received[0].blackLakeWoods);
    EXPECT_FALSE(received[1].formSound);
    // The Statue's parts carry the stage name it was built with.
    EXPECT_EQ("Factory", received[1].stageName);
    EXPECT_FALSE(received[1].scream || received[1].cry);
    EXPECT_TRUE(received[2].scream && received[2].cry) << "the Berserker's frenzy scream and cry";
    // Only kinds 0 to 3 can be set; setting kind 4 throws runtime_error.
    EXPECT_THROW(loader->getMonsterMakers().set(4, tolvek::MonsterMakers::Maker()), std::runtime_error);
}
