// Exits: who stands inside, and the host ending the game once every living
// survivor stands in one of them.

#include <cmath>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/algebra/Quaternion.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/Object.h"
#include "game/protocol/GameEnded.h"
#include "game/rules/GameEndingRoomSystem.h"
#include "rules/RulesFixture.h"

namespace
{

// Exit centres for the two rooms, plus a point about 36 units from EXIT_A and about 45 from
// EXIT_B, so a survivor there stands in neither room.
const algebra::Vector3d EXIT_A(0, 0, 10);
const algebra::Vector3d EXIT_B(20, 0, 0);
const algebra::Vector3d OUTSIDE(-20, 0, -20);

class GameEndingRoomTest : public rules_test::RulesFixture
{
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        // Built after the base SetUp so the endGame, characters and client it is handed already
        // exist; a test still has to load a stage before any room exists.
        rooms = boost::make_shared<tolvek::GameEndingRoomSystem>(endGame, characters, client);
    }

    void TearDown() override
    {
        // Released before the base TearDown so the system does not outlive the shared objects it
        // was built on.
        rooms.reset();
        RulesFixture::TearDown();
    }

    // The stage with exit A (4 long along x) and exit B, the same turned a
    // quarter about y so that it runs along z.
    void loadStageWithExits(const char* second = "rules_exit")
    {
        loadStage();
        addExit("rules_exit", EXIT_A, algebra::Quaternion::IDENTITY);
        // The two non-zero components are both √0.5, so their squares sum to 1 and the quaternion
        // stays unit length.
        const float half = std::sqrt(0.5f);
        addExit(second, EXIT_B, algebra::Quaternion(half, 0, half, 0));
        // Called only after both exits exist, since the system takes its rooms from the loaded
        // stage; the tests expect exactly two rooms from this.
        rooms->onStageLoaded(stageHandler->getStage());
    }

    void addExit(const char* entry, const algebra::Vector3d& position, const algebra::Quaternion& orientation)
    {
        boost::shared_ptr<old_entities::Object> exit = entities->createObject(entry, core::Core::DEFAULT, nullptr);
        exit->setPosition(position);
        exit->setOrientation(orientation);
    }

    boost::shared_ptr<tolvek::Human> survivorAt(tolvek::CharacterType type, const algebra::Vector3d& position)
    {
        boost::shared_ptr<tolvek::Human> human = addSurvivor(type, -1);
        human->getActor()->setPosition(position);
        return human;
    }

    // One check's worth of time.
    void check() { rooms->handle(tolvek::GameEndingRoomSystem::CHECK_PERIOD); }

    boost::shared_ptr<tolvek::GameEndingRoomSystem> rooms;
};

// Offsets are from each room's centre: room 0 accepts x = 1.99 but rejects x = 2, so a point on a
// face counts as outside; room 1, turned, accepts z = 1.5 and rejects x = 1.5, the reverse of room
// 0.
TEST_F(GameEndingRoomTest, InsideMeansStrictlyWithinTheTurnedBox)
{
    struct Case
    {
        int room;
        algebra::Vector3d offset;
        bool inside;
    };
    const Case cases[] = {
        {0, {1.99f, 0, 0}, true},  {0, {2, 0, 0}, false},    {0, {0, -1, 0}, false}, {0, {0, 0.5f, 0.99f}, true},
        {0, {0, 0, 1.5f}, false},  {1, {0, 0, 1.5f}, true}, {1, {1.5f, 0, 0}, false}, {1, {-0.9f, 0, -1.9f}, true},
    };
    loadStageWithExits();
    ASSERT_EQ(2u, rooms->getRooms().size());
    // Case index 0 is the front room and 1 the back, so the table relies on the rooms being listed
    // in the order the exits were added.
    const boost::shared_ptr<tolvek::GameEndingRoom> room[] = {rooms->getRooms().front(),
                                                              rooms->getRooms().back()};
    const algebra::Vector3d centre[] = {EXIT_A, EXIT_B};
    // The streamed room and offset identify which case failed.
    for (const Case& one : cases)
        EXPECT_EQ(one.inside, room[one.room]->contains(centre[one.room] + one.offset))
            << one.room << " " << one.offset.getX() << " " << one.offset.getY() << " " << one.offset.getZ();
}

TEST_F(GameEndingRoomTest, TheHostEndsWithTheEscapeOnceTheLastLivingSurvivorEnters)
{
    hostSession();
    loadStageWithExits();
    survivorAt(tolvek::SURVIVOR_0, EXIT_A);
    auto late = survivorAt(tolvek::SURVIVOR_1, OUTSIDE);
    survivorAt(tolvek::SURVIVOR_2, OUTSIDE);
    // Killing SURVIVOR_2 leaves two living survivors, so the end waits on SURVIVOR_1 alone.
    death->kill(tolvek::SURVIVOR_2, false);

    check();
    EXPECT_FALSE(endGame->hasEnded());
    // An x offset of 1 is inside room A's half-length of 2.
    late->getActor()->setPosition(EXIT_A + algebra::Vector3d(1, 0, 0));
    // Checks come every 0.05 s, whatever the handler's own rate.
    rooms->handle(0.03f);
    // 0.03 s is below the 0.05 s period, so no check has run yet; the second call brings the total
    // to 0.06 s and triggers one.
    EXPECT_FALSE(endGame->hasEnded());
    rooms->handle(0.03f);
    EXPECT_TRUE(endGame->hasEnded());
    // After the end the rooms are dropped, and the master gets exactly one GameEnded.
    EXPECT_TRUE(rooms->getRooms().empty());
    ASSERT_EQ(1u, master->withLabel(tolvek_network::GameEnded::LABEL).size());
    // The other player's copy must receive the EndGame carrying the escape result.
    const auto told = awaitAtOther<tolvek::EndGame>();
    ASSERT_TRUE(told);
    EXPECT_EQ(tolvek::SURVIVORS_ESCAPED, told->result);
}

TEST_F(GameEndingRoomTest, NoRoomEndsTheGameWhenTheLivingAreSplitOrAbsentOrOnAClient)
{
    struct Case
    {
        const char* name;
        bool host;
        const char* secondExit;
        std::vector<algebra::Vector3d> survivors;
    };
    // Split puts one survivor in each exit; the second case leaves nobody living; a client copy
    // never ends the game; the last swaps the second exit's entry and puts the only survivor at
    // EXIT_B.
    const Case cases[] = {
        {"split between exits", true, "rules_exit", {EXIT_A, EXIT_B}},
        {"no survivor", true, "rules_exit", {}},
        {"a client", false, "rules_exit", {EXIT_A}},
        {"an exit without a body", true, "rules_exit_open", {EXIT_B}},
    };
    for (const Case& one : cases)
    {
        if (one.host)
            hostSession();
        else
            joinSession(2);
        loadStageWithExits(one.secondExit);
        // type ends one past the last survivor added, which bounds the killing loop below; with no
        // survivors it stays at SURVIVOR_0 and nothing is killed.
        int type = tolvek::SURVIVOR_0;
        for (const algebra::Vector3d& position : one.survivors)
            survivorAt(static_cast<tolvek::CharacterType>(type++), position);
        check();
        EXPECT_FALSE(endGame->hasEnded()) << one.name;
        // Two rooms in every case, even after the stage is loaded again for the later cases.
        EXPECT_EQ(2u, rooms->getRooms().size()) << one.name;
        for (int dead = tolvek::SURVIVOR_0; dead < type; ++dead)
            death->kill(static_cast<tolvek::CharacterType>(dead), true);
        // Leaving the session lets the next case choose host or client afresh.
        client->leaveSession();
    }
}

TEST_F(GameEndingRoomTest, AnUnloadForgetsTheRooms)
{
    hostSession();
    loadStageWithExits();
    // onStageUnloaded alone empties the list.
    rooms->onStageUnloaded();
    EXPECT_TRUE(rooms->getRooms().empty());
}

} // namespace
