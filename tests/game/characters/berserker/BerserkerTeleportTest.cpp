// The Berserker's teleports on a host and on a client: the timer, the
// player's paid jumps, and messages 42 and 43 as packets through the game client.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <OgreCamera.h>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/core/utils/Randomizer.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/scenes/SpawnPoint.h"
#include "game/characters/BerserkerFixture.h"
#include "game/characters/Energy.h"
#include "game/characters/berserker/BerserkerFacts.h"
#include "game/characters/berserker/BerserkerTeleportSystem.h"
#include "game/characters/berserker/TeleportNetwork.h"
#include "game/protocol/BerserkerMonsterTeleport.h"
#include "game/protocol/BerserkerMonsterTeleportRequest.h"
#include "game/session/SessionHarness.h"
#include "harness/FakeSound.h"

namespace berserker_teleport_test
{


using tolvek::BerserkerMonsterTeleport;
using tolvek::BerserkerTeleportSystem;

const float TICK = 1.0f / 20;
// Indexes 0 to 6; the tests treat 0 to 4 as start points and only 5 and 6 as teleport
// destinations.
const int SPAWN_POINTS = 7;
// Ports the session harness turns into peer addresses: the host's, the monster player's and a
// third player's.
const int HOST_PORT = 41000;
const int MONSTER_PLAYER = 1;
const int MONSTER_PORT = 41001;
const int OTHER_PORT = 41002;

// Records instead of sending: each teleport message is copied into sent, each request only
// counted, and host sets which side the system believes it is on.
struct RecordingNetwork : tolvek::TeleportNetwork
{
    bool isHost() const override { return host; }
    void sendTeleport(boost::shared_ptr<BerserkerMonsterTeleport> message) override { sent.push_back(*message); }
    void requestTeleport() override { ++requests; }

    bool host = true;
    std::vector<BerserkerMonsterTeleport> sent;
    int requests = 0;
};

class BerserkerTeleport : public berserker_test::BerserkerFixture
{
protected:
    void SetUp() override
    {
        BerserkerFixture::SetUp();
        makeBerserker();
        // No camera and no sound, so these tests see only position, energy and messages; one test
        // builds its own system with both.
        teleports = boost::make_shared<BerserkerTeleportSystem>(characters, network, sight(), nullptr, nullptr);
        // The float draw records its bounds and returns min + 1, so a 40 to 100 s delay is always
        // 41 s; integer draws come from a randomizer seeded with 5, so destinations repeat between
        // runs.
        teleports->setRandom(
            [this](float min, float max) {
                delays.emplace_back(min, max);
                return min + 1;
            },
            [this](int min, int max) { return randomizer.randomInt(min, max); });
        teleports->connectTeleported([this] { ++teleported; });
        // Point i sits at x = 10·i, z = 3, so the Berserker's x after a teleport reveals the
        // destination, e.g. 60 for point 6.
        for (int index = 0; index < SPAWN_POINTS; ++index)
            points[index] = boost::make_shared<scenes::SpawnPoint>(algebra::Vector3d(10.0f * index, 0, 3),
                                                                   algebra::Quaternion());
    }

    void load(bool blackLakeWoods = false) { teleports->onStageLoaded(blackLakeWoods, points); }

    algebra::Vector3d where() const { return berserker->getActor()->getPosition(); }
    float energy() const { return berserker->getEnergy()->getCurrent(); }

    boost::shared_ptr<RecordingNetwork> network = boost::make_shared<RecordingNetwork>();
    boost::shared_ptr<BerserkerTeleportSystem> teleports;
    BerserkerTeleportSystem::SpawnPoints points;
    utils::Randomizer randomizer{5};
    std::vector<std::pair<float, float>> delays;
    int teleported = 0;
};

// Loading draws the first automatic delay at once, 40 to 100 s on the forest stage, giving 41 from
// the fixed draw, and fires no teleport.
TEST_F(BerserkerTeleport, TheFirstDelayIsDrawnBeforeTheStageIsBound)
{
    load(true);
    ASSERT_EQ(delays.size(), 1u);
    EXPECT_EQ(delays[0], std::make_pair(40.0f, 100.0f));
    EXPECT_FLOAT_EQ(teleports->getTimeToAutomaticTeleport(), 41.0f);
    EXPECT_EQ(teleported, 0);
}

// At 0.05 s per tick the 41 s timer runs out near tick 820; the automatic jump keeps the 3 units,
// reports them in its message and lands on a point at index 5 or above.
TEST_F(BerserkerTeleport, TheHostTeleportsForFreeWhenTheTimerRunsOut)
{
    load();
    berserker->getEnergy()->clampCurrent(3.0f);
    int ticks = 0;
    while (teleported == 0 && ticks < 2000)
    {
        teleports->handle(TICK);
        ++ticks;
    }
    EXPECT_NEAR(ticks * TICK, 41.0f, 2 * TICK);
    ASSERT_EQ(network->sent.size(), 1u);
    const BerserkerMonsterTeleport& sent = network->sent[0];
    EXPECT_TRUE(sent.automatic);
    EXPECT_FLOAT_EQ(sent.energy, 3.0f);
    EXPECT_GE(sent.destination, 5);
    EXPECT_FLOAT_EQ(energy(), 3.0f);
    EXPECT_FLOAT_EQ(where().getX(), 10.0f * sent.destination);
    EXPECT_FLOAT_EQ(teleports->getTimeToAutomaticTeleport(), 41.0f) << "a new delay after every teleport";
}

// On a client, 2000 ticks, 100 s or over twice the delay, pass without moving the Berserker or
// sending anything.
TEST_F(BerserkerTeleport, AClientsTimerNeverTeleports)
{
    network->host = false;
    load();
    for (int tick = 0; tick < 2000; ++tick)
        teleports->handle(TICK);
    EXPECT_EQ(teleported, 0);
    EXPECT_TRUE(network->sent.empty());
}

// During the frenzy 100 s of ticks bring no teleport; ending it teleports at once and for free,
// and leaves the system out of frenzy.
TEST_F(BerserkerTeleport, TheTimerWaitsDuringAFrenzyWhichEndsWithAFreeTeleport)
{
    load();
    berserker->getEnergy()->clampCurrent(8.0f);
    berserker->startFrenzy();
    for (int tick = 0; tick < 2000; ++tick)
        teleports->handle(TICK);
    EXPECT_EQ(teleported, 0);
    berserker->endFrenzy();
    EXPECT_EQ(teleported, 1);
    ASSERT_EQ(network->sent.size(), 1u);
    EXPECT_TRUE(network->sent[0].automatic);
    EXPECT_FALSE(teleports->isInFrenzy());
}

// messages counts teleport messages sent, and requests counts requests passed on to the host.
struct RequestCase
{
    std::string name;
    bool host;
    float energyBefore;
    bool granted;
    int messages;
    int requests;
    float energyAfter;
};

class PlayerRequest : public BerserkerTeleport, public ::testing::WithParamInterface<RequestCase>
{
};

// The cost of 1 must be strictly exceeded. A host with 2 is charged down to 1 and sends a message
// carrying the energy before the charge, while a client with 2 only forwards the request and keeps
// its energy. At exactly 1 neither side acts.
TEST_P(PlayerRequest, TheEnergyMustExceedTheCost)
{
    const RequestCase& c = GetParam();
    network->host = c.host;
    load();
    berserker->getEnergy()->clampCurrent(c.energyBefore);
    EXPECT_EQ(teleports->requestTeleport(), c.granted);
    EXPECT_EQ(static_cast<int>(network->sent.size()), c.messages);
    EXPECT_EQ(network->requests, c.requests);
    EXPECT_FLOAT_EQ(energy(), c.energyAfter);
    if (c.messages == 1)
    {
        EXPECT_FALSE(network->sent[0].automatic);
        EXPECT_FLOAT_EQ(network->sent[0].energy, c.energyBefore) << "the energy before the cost";
        EXPECT_EQ(teleported, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Energies, PlayerRequest,
                         ::testing::Values(RequestCase{"HostAtTheCost", true, 1.0f, false, 0, 0, 1.0f},
                                           RequestCase{"HostAboveTheCost", true, 2.0f, true, 1, 0, 1.0f},
                                           RequestCase{"ClientAtTheCost", false, 1.0f, false, 0, 0, 1.0f},
                                           RequestCase{"ClientAsksTheHost", false, 2.0f, true, 0, 1, 2.0f}),
                         [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

// With points 5 and 6 erased no destination remains; the request still returns true but sends
// nothing and charges nothing.
TEST_F(BerserkerTeleport, NoTeleportPointMeansNoMessageAndNoCost)
{
    points.erase(6);
    points.erase(5);
    load();
    berserker->getEnergy()->clampCurrent(2.0f);
    EXPECT_TRUE(teleports->requestTeleport());
    EXPECT_TRUE(network->sent.empty());
    EXPECT_FLOAT_EQ(energy(), 2.0f);
    EXPECT_EQ(teleported, 0);
}

// -1, 7 and 99 are not in the map and 0 and 4 are start points; none of them moves the Berserker,
// spends energy or fires the signal.
TEST_F(BerserkerTeleport, TeleportsIgnoreStartPointsAndMissingPoints)
{
    load();
    berserker->getEnergy()->clampCurrent(3.0f);
    const algebra::Vector3d before = where();
    for (int index : {-1, 0, 4, SPAWN_POINTS, 99})
        teleports->teleportTo(index, true);
    EXPECT_EQ(teleported, 0);
    EXPECT_FLOAT_EQ(energy(), 3.0f);
    EXPECT_FLOAT_EQ(where().getX(), before.getX());
}

// Given a camera and a local-monster check, each teleport also turns the camera and plays the
// sound. Point 5 is at (50, 0, 3), so the survivor at x 53 is 3 units east and the one at 44 is 6
// west. The camera ends facing +x, toward the nearer one.
TEST_F(BerserkerTeleport, TheMonsterPlayersCameraTurnsTowardTheNearestSurvivorInSight)
{
    Ogre::Camera* camera = engine->getGraphicsSystem()->getCamera();
    auto sound = boost::make_shared<harness::FakeSound>();
    BerserkerTeleportSystem local(characters, network, sight(), camera, sound);
    local.setLocalMonster([] { return true; });
    local.onStageLoaded(false, points);
    // Spawn point 5 faces along z; the survivors stand east and farther west of it.
    local.teleportTo(5, false);
    EXPECT_NEAR(camera->getDirection().z, 1.0f, 1e-4f) << "nobody in sight: along the spawn point";
    survivorAt(tolvek::SURVIVOR_1, algebra::Vector3d(53, 0, 3));
    survivorAt(tolvek::SURVIVOR_2, algebra::Vector3d(44, 0, 3));
    local.teleportTo(5, false);
    EXPECT_NEAR(camera->getDirection().x, 1.0f, 1e-4f);
    EXPECT_NEAR(camera->getDirection().y, 0.0f, 1e-4f);
    EXPECT_EQ(sound->plays, 2);
    // Unbinds the stage before the local system goes out of scope.
    local.onStageUnloaded();
}

// Messages 42 and 43 travel through the game client and its rules, and the
// Berserker's meter is what the rules read on the host.
class TeleportMessages : public BerserkerTeleport
{
protected:
    // The fake facts give the rules the monster, the spawn-point count, the monster player and the
    // player rows. They are wrapped with the teleport system as the session facts, and the system
    // is registered as an observer before the stage loads.
    void SetUp() override
    {
        BerserkerTeleport::SetUp();
        facts->monster = 6;
        facts->spawnPoints = SPAWN_POINTS;
        facts->monsterPlayer = MONSTER_PLAYER;
        facts->rows = {{0, 0}, {MONSTER_PLAYER, 6}, {2, 1}};
        client.setSessionFacts(boost::make_shared<tolvek::BerserkerFacts>(facts, teleports));
        client.addObserver(teleports, tolvek::observer_place::BERSERKER_TELEPORT_SYSTEM);
        load();
    }

    // Each packet goes through onPeerPacket and then one zero-length handle step; neither may
    // throw, so a rejected packet has to be dropped, not raised.
    void deliver(boost::shared_ptr<network::UdpPacket> packet)
    {
        EXPECT_NO_THROW(client.onPeerPacket(packet));
        EXPECT_NO_THROW(client.handle(0));
    }

    int drops(int label, tolvek_network::DropReason reason) { return client.getAuthority().dropCount(label, reason); }

    boost::shared_ptr<session_harness::FakeFacts> facts = boost::make_shared<session_harness::FakeFacts>();
    // Built with an empty punch-through client; the tests feed every packet through deliver.
    tolvek_network::TolvekClient client{boost::shared_ptr<game_network::UdpPunchThroughClient>()};
};

struct TeleportCase
{
    std::string name;
    float energy;
    int destination;
    bool fromHost;
    bool applied;
};

class ReceivedTeleport : public TeleportMessages, public ::testing::WithParamInterface<TeleportCase>
{
};

// A client joined to the host on HOST_PORT starts with 4 units. A sound teleport from the host
// sets the energy to the message's value minus the cost of 1, so 2.5 becomes 1.5, and moves the
// Berserker to the point. A rejected packet leaves both untouched and adds one drop.
TEST_P(ReceivedTeleport, OnlyTheHostsSoundTeleportIsApplied)
{
    const TeleportCase& c = GetParam();
    network->host = false;
    session_harness::join(client, 2, HOST_PORT);
    berserker->getEnergy()->clampCurrent(4.0f);
    const float x = where().getX();
    deliver(session_harness::udp(boost::make_shared<BerserkerMonsterTeleport>(c.energy, c.destination, false),
                                 session_harness::address(c.fromHost ? HOST_PORT : OTHER_PORT)));
    if (c.applied)
    {
        EXPECT_FLOAT_EQ(energy(), c.energy - 1.0f);
        EXPECT_FLOAT_EQ(where().getX(), 10.0f * c.destination);
        EXPECT_EQ(teleported, 1);
        return;
    }
    EXPECT_FLOAT_EQ(energy(), 4.0f);
    EXPECT_FLOAT_EQ(where().getX(), x);
    EXPECT_EQ(teleported, 0);
    EXPECT_EQ(client.getAuthority().totalDrops(), 1) << "dropped and counted";
}

// Energy above the maximum, negative or NaN, destination 4, a start point, or 7, past the last
// point, and any sender other than the host are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Packets, ReceivedTeleport,
    ::testing::Values(TeleportCase{"Sound", 2.5f, 6, true, true},
                      TeleportCase{"EnergyAboveTheMaximum", 9.0f, 6, true, false},
                      TeleportCase{"NegativeEnergy", -0.5f, 6, true, false},
                      TeleportCase{"EnergyNotANumber", std::nanf(""), 6, true, false},
                      TeleportCase{"ASurvivorsSpawnPoint", 2.5f, 4, true, false},
                      TeleportCase{"BeyondTheLastSpawnPoint", 2.5f, SPAWN_POINTS, true, false},
                      TeleportCase{"NotFromTheHost", 2.5f, 6, false, false}),
    [](const ::testing::TestParamInfo<TeleportCase>& info) { return info.param.name; });

struct RequestPacketCase
{
    std::string name;
    int port;
    float hostEnergy;
    bool granted;
};

class ReceivedRequest : public TeleportMessages, public ::testing::WithParamInterface<RequestPacketCase>
{
};

// The host, with the monster player on MONSTER_PORT, grants only requests from that port. The
// energy falls by 1 but not below zero, so 0.95 ends at 0. 0.95 passes while 0.85 is refused, so a
// small margin under the cost is accepted.
TEST_P(ReceivedRequest, TheHostGrantsOnlyTheMonstersAffordableRequest)
{
    const RequestPacketCase& c = GetParam();
    session_harness::host(client, {{MONSTER_PLAYER, MONSTER_PORT}, {2, OTHER_PORT}});
    berserker->getEnergy()->clampCurrent(c.hostEnergy);
    deliver(session_harness::udp(boost::make_shared<tolvek::BerserkerMonsterTeleportRequest>(),
                                 session_harness::address(c.port)));
    EXPECT_EQ(teleported, c.granted ? 1 : 0);
    EXPECT_EQ(network->sent.size(), c.granted ? 1u : 0u);
    EXPECT_FLOAT_EQ(energy(), c.granted ? std::max(c.hostEnergy - 1.0f, 0.0f) : c.hostEnergy);
    EXPECT_EQ(client.getAuthority().totalDrops(), c.granted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Packets, ReceivedRequest,
                         ::testing::Values(RequestPacketCase{"MonsterWithEnergy", MONSTER_PORT, 2.0f, true},
                                           RequestPacketCase{"WithinTheMargin", MONSTER_PORT, 0.95f, true},
                                           RequestPacketCase{"MonsterWithoutEnergy", MONSTER_PORT, 0.85f, false},
                                           RequestPacketCase{"NotTheMonstersPlayer", OTHER_PORT, 2.0f, false}),
                         [](const ::testing::TestParamInfo<RequestPacketCase>& info) { return info.param.name; });

} // namespace berserker_teleport_test
