/*
 * Tests VoiceChatHandler as an observer of a TolvekClient, with FakeFacts, FakeCharacters and a
 * RecordingOutbox supplying session facts, characters and the records sent. On the host, chunks
 * from players pass through the client into a per-player pending slot. They may be played on a
 * stream, and on handle they are sent once as a bundle with one chunk per player. On a client,
 * bundles from the host are played per player. Refusals are summed from the handler and the
 * client's drop counts, so hostile input is expected to be refused exactly once, wherever that
 * happens. Other tests cover who may talk and hear, pitch, centred versus positional playback,
 * muting and capture.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "app/tolvek/ObserverPlaces.h"
#include "game/session/Controls.h"
#include "game/session/TolvekClient.h"
#include "game/session/VoiceChatHandler.h"
#include "game/protocol/CharacterType.h"
#include "game/protocol/GameSettingsModes.h"
#include "game/session/SessionHarness.h"
#include "game/session/VoiceDoubles.h"

namespace voice_chat_handler_test
{

using namespace session_harness;
using namespace voice_doubles;

using tolvek::VoiceChatChunk;
using tolvek::VoiceChatChunkVector;
using tolvek::VoiceChatHandler;
using tolvek_network::DropReason;

const int HOST_PORT = 42000;
// Players 0 to 2 play survivors 0 to 2, player 3 the Spectrum.
const int SPECTRUM_PLAYER = 3;
const int F7 = 65;

// Player ports sit just above the host's, so player 3 sends from 42003.
int portOf(int player)
{
    return HOST_PORT + player;
}

// A chunk carrying an encoded tone. Different frequencies give different data, which lets a test
// tell chunks apart.
boost::shared_ptr<VoiceChatChunk> voice(int player, float pitch = 1.0f, float frequency = 440)
{
    auto chunk = boost::make_shared<VoiceChatChunk>();
    chunk->chunk = encodedTone(frequency);
    chunk->pitch = pitch;
    chunk->playerId = player;
    return chunk;
}

// A bundle of one empty chunk per player, numbered in order. Tests fill or spoil single slots.
boost::shared_ptr<VoiceChatChunkVector> bundle()
{
    auto chunks = boost::make_shared<VoiceChatChunkVector>();
    for (int id = 0; id < VoiceChatHandler::PLAYERS; ++id)
    {
        auto chunk = boost::make_shared<VoiceChatChunk>();
        chunk->playerId = id;
        chunks->chunks.push_back(chunk);
    }
    return chunks;
}

class VoiceChatTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ensureVoiceChatSound();
        // Players 0 to 2 sit on survivor rows 0 to 2 and all are alive; player 3 is the Spectrum.
        facts->rows = {{0, 0}, {1, 1}, {2, 2}, {SPECTRUM_PLAYER, tolvek::SPECTRUM}};
        facts->alive = {0, 1, 2};
        facts->monster = tolvek::SPECTRUM;
        facts->monsterPlayer = SPECTRUM_PLAYER;
        facts->voice = tolvek::NORMAL_VOICE_CHAT;
        client->setSessionFacts(facts);
        client->addObserver(handler, tolvek::observer_place::VOICE_CHAT_HANDLER);
    }

    void asHost()
    {
        // Admits players 1 to 3 at their ports, then pumps client and handler so the session
        // messages do not reach later checks.
        host(*client, {{1, portOf(1)}, {2, portOf(2)}, {SPECTRUM_PLAYER, portOf(SPECTRUM_PLAYER)}});
        client->handle(0);
        handler->handle(0);
    }
    void asClient(int player)
    {
        join(*client, player, HOST_PORT);
        client->handle(0);
        handler->handle(0);
    }
    void startGame()
    {
        facts->game = true;
        handler->onStageLoaded();
    }
    template <class T>
    void deliver(boost::shared_ptr<T> record, int fromPort)
    {
        // handle(0) passes the packet on, so the handler sees it before the next line.
        client->onPeerPacket(udp(record, address(fromPort)));
        client->handle(0);
    }
    // Refusals anywhere: the message rules or the handler.
    int refusals() const
    {
        // Adds the handler's own refusals to the client's drops for both voice records across the
        // listed reasons.
        int count = handler->getRefusedChunks();
        for (int label : {VoiceChatChunk::LABEL, VoiceChatChunkVector::LABEL})
            for (DropReason reason : {DropReason::UNKNOWN_LABEL, DropReason::WRONG_SENDER, DropReason::NOT_ADMITTED,
                                      DropReason::OUTSIDE_SESSION, DropReason::STAGE, DropReason::BAD_VALUES,
                                      DropReason::NOT_OWNER, DropReason::REPEAT, DropReason::RATE})
                count += client->getAuthority().dropCount(label, reason);
        return count;
    }
    bool nothingPending() const
    {
        for (int id = 0; id < VoiceChatHandler::PLAYERS; ++id)
            if (!handler->getPendingChunk(id).chunk->data.empty())
                return false;
        return true;
    }
    bool nothingPlayed() const
    {
        // The range from -1 to 7 also covers ids outside the five seats.
        for (int id = -1; id <= 7; ++id)
            if (handler->getStream(id))
                return false;
        return true;
    }
    void speak(float frequency = 440) { handler->processSamples(tone(frequency)); }

    boost::shared_ptr<FakeFacts> facts = boost::make_shared<FakeFacts>();
    boost::shared_ptr<FakeCharacters> characters = boost::make_shared<FakeCharacters>();
    boost::shared_ptr<RecordingOutbox> outbox = boost::make_shared<RecordingOutbox>();
    // The client keeps its observers, so the handler holds it without owning it:
    // both go with the fixture.
    tolvek_network::TolvekClient clientObject{boost::shared_ptr<game_network::UdpPunchThroughClient>()};
    // The no-op deleter keeps this pointer from freeing the fixture member.
    boost::shared_ptr<tolvek_network::TolvekClient> client{&clientObject, [](tolvek_network::TolvekClient*) {}};
    boost::shared_ptr<VoiceChatHandler> handler = boost::make_shared<VoiceChatHandler>(
        facts, characters, boost::make_shared<tolvek::Controls>(), client, outbox);
};

// ---- The host and the chunks its players send.

struct HostileChunk
{
    std::string name;
    int sender;
    std::function<void(VoiceChatChunk&)> spoil;
    std::function<void(VoiceChatTest&, FakeFacts&, FakeCharacters&)> arrange;
};

void PrintTo(const HostileChunk& row, std::ostream* out)
{
    *out << row.name;
}

void repeatFirstFrame(VoiceChatChunk& chunk, int times)
{
    // Replaces the frames with `times` copies of the first frame, so sizes still sum to the data
    // and only the frame count breaks a rule.
    const int size = chunk.chunk->frameSizes.front();
    const std::string frame = chunk.chunk->data.substr(0, size);
    chunk.chunk->data.clear();
    chunk.chunk->frameSizes.clear();
    for (int i = 0; i < times; ++i)
    {
        chunk.chunk->data += frame;
        chunk.chunk->frameSizes.push_back(size);
    }
}

const auto keep = [](VoiceChatChunk&) {};
const auto asIs = [](VoiceChatTest&, FakeFacts&, FakeCharacters&) {};

const HostileChunk HOSTILE_CHUNKS[] = {
    {"IdOfAnotherPlayer", 1, [](VoiceChatChunk& c) { c.playerId = 2; }, asIs},
    {"IdSeven", 1, [](VoiceChatChunk& c) { c.playerId = 7; }, asIs},
    {"SizesNotSummingToTheData", 1, [](VoiceChatChunk& c) { c.chunk->frameSizes.back() += 1; }, asIs},
    {"FrameOfNoBytes", 1, [](VoiceChatChunk& c) { c.chunk->frameSizes.push_back(0); }, asIs},
    {"FrameOf161Bytes", 1,
     [](VoiceChatChunk& c) {
         c.chunk->data.assign(161, '\x08');
         c.chunk->frameSizes = {161};
     },
     asIs},
    {"HundredAndOneFrames", 1, [](VoiceChatChunk& c) { repeatFirstFrame(c, 101); }, asIs},
    {"NotANumberPitch", 1, [](VoiceChatChunk& c) { c.pitch = std::numeric_limits<float>::quiet_NaN(); }, asIs},
    {"PitchFive", 1, [](VoiceChatChunk& c) { c.pitch = 5.0f; }, asIs},
    {"FramesTheCodecCallsCorrupted", 1, [](VoiceChatChunk& c) { c.chunk->data.assign(c.chunk->data.size(), '\xff'); },
     asIs},
    {"VoiceChatDisabled", 1, keep, [](VoiceChatTest&, FakeFacts& f, FakeCharacters&) { f.voice = 2; }},
    {"DeadSurvivorInGame", 1, keep,
     [](VoiceChatTest& t, FakeFacts& f, FakeCharacters&) {
         f.alive = {0, 2};
         t.startGame();
     }},
    {"GhostSpectrumInGame", SPECTRUM_PLAYER, keep,
     [](VoiceChatTest& t, FakeFacts&, FakeCharacters& c) {
         c.physical = false;
         t.startGame();
     }},
    {"RandomCharacterRowInGame", 1, keep,
     [](VoiceChatTest& t, FakeFacts& f, FakeCharacters&) {
         f.rows[1] = tolvek::RANDOM_CHARACTER;
         t.startGame();
     }},
    {"NoCharacterRowInGame", 1, keep,
     [](VoiceChatTest& t, FakeFacts& f, FakeCharacters&) {
         f.rows[1] = tolvek::NO_CHARACTER;
         t.startGame();
     }},
};

class HostileChunkTest : public VoiceChatTest, public ::testing::WithParamInterface<HostileChunk>
{
};

// Each hostile chunk must be refused once, silently on stderr, and must leave no pending slot,
// stream or outgoing bundle.
TEST_P(HostileChunkTest, IsNeitherStoredForwardedNorPlayed)
{
    const HostileChunk& row = GetParam();
    asHost();
    row.arrange(*this, *facts, *characters);
    auto chunk = voice(row.sender);
    row.spoil(*chunk);

    ::testing::internal::CaptureStderr();
    deliver(chunk, portOf(row.sender));
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());

    EXPECT_EQ(1, refusals());
    EXPECT_TRUE(nothingPending());
    EXPECT_TRUE(nothingPlayed());
    handler->handle(0);
    EXPECT_TRUE(outbox->toAll.empty());
}

INSTANTIATE_TEST_SUITE_P(Host, HostileChunkTest, ::testing::ValuesIn(HOSTILE_CHUNKS),
                         [](const ::testing::TestParamInfo<HostileChunk>& info) { return info.param.name; });

TEST_F(VoiceChatTest, TheHostKeepsAChunkInItsSendersSlotPlaysItAndForwardsItOnce)
{
    asHost();
    deliver(voice(2, 1.5f), portOf(2));

    EXPECT_EQ(0, refusals());
    const VoiceChatChunk pending = handler->getPendingChunk(2);
    EXPECT_EQ(2, pending.playerId);
    EXPECT_FLOAT_EQ(1.5f, pending.pitch);
    ASSERT_TRUE(handler->getStream(2));
    EXPECT_FLOAT_EQ(1.5f, handler->getStream(2)->getPitch());
    // Outside a game the host plays a player's chunk centred, at the chunk's pitch.
    EXPECT_TRUE(handler->getStream(2)->isRelativeToListener());

    handler->handle(0);
    ASSERT_EQ(1u, outbox->toAll.size());
    const VoiceChatChunkVector& sent = *outbox->toAll.front();
    // The bundle holds one chunk per seat in seat order. Only the sender's slot carries data.
    ASSERT_EQ(5u, sent.chunks.size());
    for (int id = 0; id < 5; ++id)
    {
        EXPECT_EQ(id, sent.chunks[id]->playerId);
        EXPECT_EQ(id == 2, !sent.chunks[id]->chunk->data.empty()) << id;
    }
    // Sending empties every slot, so the second handle sends nothing.
    EXPECT_TRUE(nothingPending());
    handler->handle(0);
    EXPECT_EQ(1u, outbox->toAll.size());
}

TEST_F(VoiceChatTest, OfTwoChunksInOneHostTickOnlyTheSecondIsForwarded)
{
    asHost();
    auto first = voice(1, 1.0f, 300);
    auto second = voice(1, 2.0f, 900);
    deliver(first, portOf(1));
    deliver(second, portOf(1));
    handler->handle(0);
    ASSERT_EQ(1u, outbox->toAll.size());
    // A later chunk in the same tick overwrites the sender's slot, data and pitch alike.
    EXPECT_EQ(second->chunk->data, outbox->toAll.front()->chunks[1]->chunk->data);
    EXPECT_FLOAT_EQ(2.0f, outbox->toAll.front()->chunks[1]->pitch);
}

TEST_F(VoiceChatTest, AFloodBeyondAHundredChunksASecondIsRefused)
{
    asHost();
    // A frozen clock puts all 150 chunks in one second. The first 100 pass and 50 are refused, all
    // landing in slot 1 for a single bundle.
    client->getAuthority().setClock([] { return 0.0; });
    for (int i = 0; i < 150; ++i)
        client->onPeerPacket(udp(voice(1), address(portOf(1))));
    client->handle(0);
    EXPECT_EQ(50, refusals());
    handler->handle(0);
    EXPECT_EQ(1u, outbox->toAll.size());
}

TEST_F(VoiceChatTest, TheHostNeverPlaysItsOwnVoiceButHearsItThroughLocalPlaybackWithItsPitch)
{
    asHost();
    // The host sits on the Spectrum row, yet outside a game its pitch stays 1.
    facts->rows[0] = tolvek::SPECTRUM;
    handler->setVoicePitch(1.25f);
    speak();
    EXPECT_FALSE(handler->getLocalPlaybackStream());
    EXPECT_FALSE(handler->getPendingChunk(0).chunk->data.empty());
    // Outside a game even the monster's player talks at pitch 1.
    EXPECT_FLOAT_EQ(1.0f, handler->getPendingChunk(0).pitch);

    handler->startLocalPlayback();
    speak();
    ASSERT_TRUE(handler->getLocalPlaybackStream());
    EXPECT_FLOAT_EQ(1.25f, handler->getLocalPlaybackStream()->getPitch());
    EXPECT_TRUE(handler->getLocalPlaybackStream()->isRelativeToListener());

    // The host's bundle carries its own chunk, which comes back to nobody here.
    handler->handle(0);
    ASSERT_EQ(1u, outbox->toAll.size());
    // The host's own chunk returning in its bundle is not played.
    handler->playChunk(outbox->toAll.front()->chunks[0]);
    EXPECT_FALSE(handler->getStream(0));

    handler->stopLocalPlayback();
    EXPECT_FALSE(handler->getLocalPlaybackStream());
    // After stopping, speaking no longer makes a local playback stream.
    speak();
    EXPECT_FALSE(handler->getLocalPlaybackStream());
}

// ---- A client and the host's bundles.

struct HostileBundle
{
    std::string name;
    std::function<void(VoiceChatChunkVector&)> spoil;
};

void PrintTo(const HostileBundle& row, std::ostream* out)
{
    *out << row.name;
}

// Each case breaks one rule of a bundle: chunk count, slot id, a null chunk, undecodable frames or
// pitch.
const HostileBundle HOSTILE_BUNDLES[] = {
    {"FourChunks", [](VoiceChatChunkVector& v) { v.chunks.pop_back(); }},
    {"SixChunks",
     [](VoiceChatChunkVector& v) {
         auto extra = voice(5);
         v.chunks.push_back(extra);
     }},
    {"ChunkTwoCarryingThree", [](VoiceChatChunkVector& v) { v.chunks[2]->playerId = 3; }},
    {"ANullChunk", [](VoiceChatChunkVector& v) { v.chunks[4].reset(); }},
    {"FramesTheCodecCallsCorrupted",
     [](VoiceChatChunkVector& v) { v.chunks[0]->chunk->data.assign(v.chunks[0]->chunk->data.size(), '\x90'); }},
    {"PitchFive", [](VoiceChatChunkVector& v) { v.chunks[2]->pitch = 5.0f; }},
};

class HostileBundleTest : public VoiceChatTest, public ::testing::WithParamInterface<HostileBundle>
{
};

// Slots 0 and 2 hold valid voice, yet one spoiled part means none of the bundle is played.
TEST_P(HostileBundleTest, PlaysNothing)
{
    asClient(1);
    auto chunks = bundle();
    chunks->chunks[0] = voice(0);
    chunks->chunks[2] = voice(2);
    GetParam().spoil(*chunks);

    ::testing::internal::CaptureStderr();
    deliver(chunks, HOST_PORT);
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(1, refusals());
    EXPECT_TRUE(nothingPlayed());
}

INSTANTIATE_TEST_SUITE_P(Client, HostileBundleTest, ::testing::ValuesIn(HOSTILE_BUNDLES),
                         [](const ::testing::TestParamInfo<HostileBundle>& info) { return info.param.name; });

TEST_F(VoiceChatTest, AClientPlaysEveryOtherPlayerOfTheBundleInTheLobbyAtTheirPitch)
{
    asClient(1);
    auto chunks = bundle();
    chunks->chunks[0] = voice(0, 0.75f);
    chunks->chunks[1] = voice(1);
    chunks->chunks[3] = voice(3, 2.0f);
    deliver(chunks, HOST_PORT);

    EXPECT_EQ(0, refusals());
    // A client skips its own slot and empty slots.
    EXPECT_FALSE(handler->getStream(1)); // its own voice
    EXPECT_FALSE(handler->getStream(2));
    ASSERT_TRUE(handler->getStream(0));
    ASSERT_TRUE(handler->getStream(3));
    EXPECT_FLOAT_EQ(0.75f, handler->getStream(0)->getPitch());
    EXPECT_FLOAT_EQ(2.0f, handler->getStream(3)->getPitch());
    EXPECT_TRUE(handler->getStream(3)->isRelativeToListener());
    // The stream is either queued or already playing, depending on how far playback got.
    EXPECT_TRUE(handler->getStream(3)->hasPendingBlock() || handler->getStream(3)->getStatus() == sf::SoundSource::Playing);
}

TEST_F(VoiceChatTest, ABundleFromAnotherPlayerThanTheHostPlaysNothing)
{
    asClient(1);
    auto chunks = bundle();
    chunks->chunks[0] = voice(0);
    // The same bundle sent from player 2's port, not the host's, is not played.
    deliver(chunks, portOf(2));
    EXPECT_TRUE(nothingPlayed());
}

// ---- Who talks.

TEST_F(VoiceChatTest, ADeadSurvivorsClientTalksInTheLobbyButNotInTheGame)
{
    asClient(1);
    facts->alive = {0, 2};
    speak();
    // In the lobby a dead survivor still sends, at pitch 1.
    ASSERT_EQ(1u, outbox->toHost.size());
    EXPECT_EQ(1, outbox->toHost[0]->playerId);
    EXPECT_FLOAT_EQ(1.0f, outbox->toHost[0]->pitch);

    startGame();
    speak();
    EXPECT_EQ(1u, outbox->toHost.size());

    facts->alive = {0, 1, 2};
    // handle picks up the changed alive set, so the revived survivor sends again.
    handler->handle(0);
    speak();
    EXPECT_EQ(2u, outbox->toHost.size());
}

TEST_F(VoiceChatTest, ASpectrumTalksAndHearsOnlyInItsPhysicalFormAndTalksAtItsPitch)
{
    asClient(SPECTRUM_PLAYER);
    facts->voice = tolvek::ATTENUATED_VOICE_CHAT;
    handler->setVoicePitch(1.5f);
    startGame();
    auto chunks = bundle();
    chunks->chunks[0] = voice(0);

    // With attenuated voice in a game, a non-physical Spectrum neither sends nor plays.
    characters->physical = false;
    handler->handle(0);
    speak();
    EXPECT_TRUE(outbox->toHost.empty());
    deliver(chunks, HOST_PORT);
    EXPECT_TRUE(nothingPlayed());

    characters->physical = true;
    handler->handle(0);
    speak();
    ASSERT_EQ(1u, outbox->toHost.size());
    EXPECT_FLOAT_EQ(1.5f, outbox->toHost[0]->pitch);
    deliver(chunks, HOST_PORT);
    ASSERT_TRUE(handler->getStream(0));
    // In physical form it sends at its own pitch and hears survivors positioned, not centred.
    EXPECT_FALSE(handler->getStream(0)->isRelativeToListener());
}

TEST_F(VoiceChatTest, InThreeDimensionsOnlySurvivorsAndTheSpectrumHearAndOnlyCharactersInPlayAreHeard)
{
    asClient(SPECTRUM_PLAYER);
    facts->voice = tolvek::ATTENUATED_VOICE_CHAT;
    facts->monster = tolvek::BLIND;
    facts->rows[SPECTRUM_PLAYER] = tolvek::BLIND;
    startGame();
    auto chunks = bundle();
    chunks->chunks[0] = voice(0);
    deliver(chunks, HOST_PORT);
    EXPECT_TRUE(nothingPlayed()); // a Blind player hears nothing

    // As survivor 3, a chunk from survivor 0 is played only while survivor 0 is alive.
    facts->rows[SPECTRUM_PLAYER] = tolvek::SURVIVOR_3;
    facts->alive = {2};
    deliver(chunks, HOST_PORT);
    EXPECT_TRUE(nothingPlayed()); // survivor 0 is not in play
    facts->alive = {0, 2};
    deliver(chunks, HOST_PORT);
    EXPECT_TRUE(handler->getStream(0));
}

TEST_F(VoiceChatTest, InNormalModeDuringAGameEveryCharacterHearsVoicesCentred)
{
    asClient(SPECTRUM_PLAYER);
    facts->monster = tolvek::STATUE;
    facts->rows[SPECTRUM_PLAYER] = tolvek::STATUE;
    // With no survivor alive and normal voice, the Statue still hears survivor 0 centred.
    facts->alive = {};
    startGame();
    auto chunks = bundle();
    chunks->chunks[0] = voice(0);
    deliver(chunks, HOST_PORT);
    ASSERT_TRUE(handler->getStream(0));
    EXPECT_TRUE(handler->getStream(0)->isRelativeToListener());
}

TEST_F(VoiceChatTest, F7MutesPlayerOneUntilPressedAgainOrTheStageUnloads)
{
    asClient(0);
    auto chunks = bundle();
    chunks->chunks[1] = voice(1);
    // Each press toggles player 1's mute.
    handler->buttonPressed(F7, 0, 0);
    EXPECT_TRUE(handler->isMuted(1));
    deliver(chunks, HOST_PORT);
    EXPECT_FALSE(handler->getStream(1));

    handler->buttonPressed(F7, 0, 0);
    EXPECT_FALSE(handler->isMuted(1));
    deliver(chunks, HOST_PORT);
    EXPECT_TRUE(handler->getStream(1));

    // Mutes several players, then checks that a stage unload clears every mute.
    for (int key = 64; key <= 68; ++key)
        handler->buttonPressed(key, 0, 0);
    startGame();
    handler->onStageUnloaded();
    for (int id = 0; id < 5; ++id)
        EXPECT_FALSE(handler->isMuted(id)) << id;
}

TEST_F(VoiceChatTest, OutsideASessionNothingIsSent)
{
    // With no session, speaking sends nothing and fills no slot.
    speak();
    EXPECT_TRUE(outbox->toHost.empty());
    EXPECT_TRUE(nothingPending());
}

TEST_F(VoiceChatTest, PushToTalkWithoutACaptureDeviceLeavesCaptureOffSilently)
{
    asClient(1);
    EXPECT_EQ(1, handler->getPushToTalk());
    ::testing::internal::CaptureStderr();
    // Pressing the default push-to-talk key leaves capture off and writes nothing to stderr.
    handler->buttonPressed(tolvek::Controls().pushToTalk, 0, 0);
    EXPECT_FALSE(handler->isCapturing());
    handler->buttonReleased(tolvek::Controls().pushToTalk, 0);
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
}

} // namespace voice_chat_handler_test
