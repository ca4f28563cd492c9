/*
 * Hands network::deserialize archives built byte by byte and checks two things: malformed archives
 * throw, and objects shared through pointers stay shared when read back. reads<T> turns the
 * outcome of a read into a bool. The case table pairs each malformed archive with the record type
 * it attacks. An honest twin of the pointer cases reads fine, which shows that each refusal comes
 * from the altered bytes and not from the layout around them.
 */
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/core/steam/LocalSteamApi.h"
#include "engine/network/network/Serialization.h"
#include "game/session/messages/ArchiveBytes.h"
#include "game/session/messages/Records.h"

using namespace archive_bytes;

namespace
{

// Any std::exception from the read gives false, and a read that completes gives true. The record
// is discarded in both cases.
template <class T>
bool reads(const std::string& bytes)
{
    T record;
    try
    {
        network::deserialize(bytes, record);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// The part of a PlayersState that follows its rows: an empty dead-survivors collection with class
// information and item version 0, then 9 and -1. These are the bytes that the empty PlayersState
// in MessageBytesTest writes for its last two fields.
const std::string NO_DEAD_AND_TAIL = classInfo(false) + count(0) + itemVersion(0) + i32(9) + i32(-1);

} // namespace

TEST(HostileInput, ArchivesNoHonestWriterMakesAreRefused)
{
    struct Case
    {
        const char* what;
        bool (*read)(const std::string&);
        std::string bytes;
    };
    // Every record below starts with this header and untracked class information, except the
    // header-size and class-version cases, which build their own start.
    const std::string R = untrackedRecord();
    // Each case breaks one rule. A count of 0xFFFFFFFF has no items after it. A string claims 1000
    // bytes but gives 3. The single allowed-monster flag is the byte 2. A row's class id is 1
    // instead of 3. The first row carries object id 1 while the second names object 0, which no
    // row has carried. PlayerJoinedGame arrives at class version 1. The header's size bytes differ
    // from those of header().
    const Case cases[] = {
        {"a count beyond the bytes", reads<tolvek::PlayersState>, R + count(0xFFFFFFFF) + itemVersion(1)},
        {"a string beyond the bytes", reads<tolvek::Greetings>, R + u32(1000) + "ana" + i32(1)},
        {"a bool that is neither 0 nor 1", reads<tolvek::GameSettings>,
         R + count(0) + count(1) + "\2" + i32(0) + i32(0) + i32(0) + i32(0) + boolean(true) + i32(1) + boolean(true)},
        {"a pointer naming another class", reads<tolvek::PlayersState>,
         R + classInfo(false) + count(1) + itemVersion(1) + sharedPointerInfo() + firstPointer(1, true) + u32(0) +
             text("a") + i32(1) + i32(0) + NO_DEAD_AND_TAIL},
        {"a pointer to an object not yet read", reads<tolvek::PlayersState>,
         R + classInfo(false) + count(2) + itemVersion(1) + sharedPointerInfo() + firstPointer(3, true) + u32(1) +
             text("a") + i32(1) + i32(0) + i16(3) + u32(0) + NO_DEAD_AND_TAIL},
        {"a class version newer than ours", reads<tolvek::PlayerJoinedGame>, header() + classInfo(false, 1) + i32(1)},
        {"another writer's sizes", reads<tolvek_network::RemovePlayer>,
         text("serialization::archive") + std::string("\x0a\0\x04\x08\x04\x08", 6) + i32(1) + classInfo(false) +
             i32(1)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.read(c.bytes)) << c.what;
    // The same layout as the two pointer cases with one row, class id 3 and object id 0. It must
    // read, so that the two failures above are owed only to their changed id.
    const std::string honestRow = R + classInfo(false) + count(1) + itemVersion(1) + sharedPointerInfo() +
                                  firstPointer(3, true) + u32(0) + text("a") + i32(1) + i32(0) + NO_DEAD_AND_TAIL;
    EXPECT_TRUE(reads<tolvek::PlayersState>(honestRow)) << "the honest form of the pointer cases";
}

TEST(HostileInput, OneRecordSharedTwiceReadsBackAsOneRecord)
{
    tolvek::PlayersState state;
    auto row = boost::make_shared<tolvek::PlayerInfo>();
    row->name = "ana";
    // Two slots hold the same row and a third holds a distinct default row, so writing tracks the
    // first object and refers back to it.
    state.players = {row, row, boost::make_shared<tolvek::PlayerInfo>()};
    std::string bytes;
    network::serialize(state, bytes);

    tolvek::PlayersState copy;
    network::deserialize(bytes, copy);
    ASSERT_EQ(copy.players.size(), 3u);
    // The back reference is read as the same pointer, not as a copy with equal fields, while the
    // separate default row stays a separate object.
    EXPECT_EQ(copy.players[0], copy.players[1]);
    EXPECT_NE(copy.players[0], copy.players[2]);
    EXPECT_EQ(copy.players[0]->name, "ana");
    // A default PlayerInfo's character reads back as NO_CHARACTER.
    EXPECT_EQ(copy.players[2]->character, tolvek::NO_CHARACTER);
}

// Our Steam addresses travel untracked, but a writer may track them and name
// one object twice: the two users then share it, owned once.
TEST(HostileInput, ATrackedSteamAddressNamedTwiceIsOneObject)
{
    const std::uint64_t steamId = steam::LocalSteamApi::userId(3).toUint64();
    // A user's last two address pointers, both null. The pointer class information comes once,
    // before the first of them.
    const std::string noAddresses = sharedPointerInfo() + nullPointer() + nullPointer();
    // User 0 (class 3, object 0) brings a tracked Steam address as class 5, object 1, then userId
    // 1. User 1 (class 3, new object 2) names class 5, object 1 again instead of a new address,
    // then userId 2. idToRemove is -1.
    const std::string bytes = untrackedRecord() + i32(-1) + classInfo(false) + count(2) + itemVersion(1) +
                              sharedPointerInfo() + firstPointer(3, true) + u32(0) + sharedPointerInfo() +
                              firstPointer(5, true) + u32(1) + u64(steamId) + noAddresses + i32(1) + i16(3) +
                              u32(2) + i16(5) + u32(1) + nullPointer() + nullPointer() + i32(2);
    tolvek_network::HostInfo host;
    network::deserialize(bytes, host);
    ASSERT_EQ(host.users.size(), 2u);
    ASSERT_TRUE(host.users.front()->steamAddress);
    // Both users hold the identical address pointer, so the object read once is owned by both.
    EXPECT_EQ(host.users.front()->steamAddress, host.users.back()->steamAddress);
    EXPECT_EQ(host.users.back()->steamAddress->getSteamId().toUint64(), steamId);
    // userId 2 confirms that the second user's fields were read in full after the back reference.
    EXPECT_EQ(host.users.back()->userId, 2);
}
