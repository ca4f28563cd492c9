/*
 * Checks how a monster applies a received character state and a whole received record. A table of
 * rows sets a kind, an offset along x and the crouch and movement flags. Each row then compares
 * the actor's horizontal position and the action calls the test monster records, or the frenzy
 * idle runs for a Berserker. A second test checks that the received record becomes the monster's
 * own, that its orientation is normalised or kept when zero, and that a state record set by the
 * host is shared.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/characters/MonsterFixture.h"
#include "game/protocol/MonsterInfo.h"

using fixtures::MonsterFixture;
using tolvek::Monster;

namespace
{

// A received state, applied to a monster standing at the origin.
struct StateCase
{
    // The row name, shown as the test name and by PrintTo.
    const char* name;
    int kind;
    // Offset along x from the start to the received position.
    float distance;
    bool crouchingBefore;
    bool crouched;
    bool still;
    bool ability;
    bool normalWalk;
    // Whether the actor lands on the received position at once; otherwise it is still at the start
    // right after applying.
    bool placedAtOnce;
    // The action calls the monster should record, in order.
    std::vector<std::string> calls;
    int frenzyIdleRuns;
};

// Rows show by name in the test list.
void PrintTo(const StateCase& row, std::ostream* out)
{
    *out << row.name;
}

// 10 units is still eased and 10.01 is placed at once. A Berserker in frenzy runs its frenzy idle
// instead of idle, and normalWalk picks moveFast over move. A crouch flag that differs from the
// monster's crouching adds crouch or stand before the idle.
const StateCase stateCases[] = {
    {"TenUnitsAwayIsEased", Monster::SPECTRUM, 10.0f, false, false, true, false, false, false, {"idle"}, 0},
    {"JustBeyondTenIsPlacedAtOnce", Monster::SPECTRUM, 10.01f, false, false, true, false, false, true, {"idle"}, 0},
    {"BerserkerInFrenzyStandsWithItsFrenzyIdle", Monster::BERSERKER, 0, false, false, true, true, false, false, {}, 1},
    {"BerserkerOutOfFrenzyIdles", Monster::BERSERKER, 0, false, false, true, false, false, false, {"idle"}, 0},
    {"SpectrumWithTheAbilityIdles", Monster::SPECTRUM, 0, false, false, true, true, false, false, {"idle"}, 0},
    {"WalkingIsTheFastMove", Monster::BLIND, 1, false, false, false, false, true, false, {"moveFast"}, 0},
    {"SlowWalkingIsTheMove", Monster::BLIND, 1, false, false, false, false, false, false, {"move"}, 0},
    {"CrouchFlagCrouches", Monster::BLIND, 0, false, true, true, false, false, false, {"crouch", "idle"}, 0},
    {"MatchingCrouchFlagRunsNothingMore", Monster::BLIND, 0, true, true, true, false, false, false, {"idle"}, 0},
    {"ClearFlagStandsUp", Monster::BLIND, 0, true, false, true, false, false, false, {"stand", "idle"}, 0},
    {"MatchingStandingRunsNothingMore", Monster::BLIND, 0, false, false, true, false, false, false, {"idle"}, 0},
};

class ApplyCharacterState : public MonsterFixture, public ::testing::WithParamInterface<StateCase>
{
};

} // namespace

TEST_P(ApplyCharacterState, MovesTheActorAndRunsTheActionTheStateAsksFor)
{
    const StateCase& row = GetParam();
    const boost::shared_ptr<fixtures::TestMonster> monster = makeMonster(row.kind);
    monster->getData()->crouching = row.crouchingBefore;
    const algebra::Vector3d start = monster->getActor()->getPosition();

    tolvek::CharacterStateInfo state;
    state.position = tolvek::Vector3dInfo(start + algebra::Vector3d(row.distance, 0, 0));
    state.crouched = row.crouched;
    state.still = row.still;
    state.abilityActive = row.ability;
    state.normalWalk = row.normalWalk;
    // Forward is always 1 here; still and normalWalk choose among idle, move and moveFast.
    state.forward = 1;
    monster->applyCharacterState(state);

    // Crouching lowers the actor; only where it stands on the ground counts here.
    const algebra::Vector3d expected = row.placedAtOnce ? state.position.toVector3d() : start;
    // Only the horizontal distance is compared, within 1e-4.
    EXPECT_NEAR(0, (monster->getActor()->getPosition() - expected).horizontalLength(), 1e-4f);
    EXPECT_EQ(row.calls, monster->calls);
    EXPECT_EQ(row.frenzyIdleRuns, frenzyIdle->runs);
}

INSTANTIATE_TEST_SUITE_P(Rows, ApplyCharacterState, ::testing::ValuesIn(stateCases),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });

TEST_F(MonsterFixture, AReceivedRecordBecomesTheMonstersOwnWithAnOrientationOfLengthOne)
{
    const boost::shared_ptr<fixtures::TestMonster> monster = makeMonster(Monster::BLIND);
    auto info = boost::make_shared<tolvek::MonsterInfo>();
    info->state->position = tolvek::Vector3dInfo(20, 1, 0);
    // A quaternion of length 2 must come out with length 1 and its y part equal to 1.
    info->state->orientation = tolvek::QuaternionInfo(0, 0, 2, 0);
    info->state->still = true;
    monster->applyMonsterInfo(info);

    EXPECT_EQ(info, monster->getMonsterInfo());
    const algebra::Quaternion orientation = monster->getActor()->getOrientation();
    EXPECT_NEAR(1, orientation.length(), 1e-5f);
    EXPECT_NEAR(1, orientation.getY(), 1e-5f);

    // A zero orientation keeps the one the actor has.
    info->state->orientation = tolvek::QuaternionInfo(0, 0, 0, 0);
    info->state->position = tolvek::Vector3dInfo(40, 1, 0);
    monster->applyMonsterInfo(info);
    EXPECT_NEAR(1, monster->getActor()->getOrientation().getY(), 1e-5f);

    // The host's own state record is shared, not copied.
    auto state = boost::make_shared<tolvek::CharacterStateInfo>();
    monster->setStateInfo(state);
    EXPECT_EQ(state, monster->getMonsterInfo()->state);
}
