/*
 * Runs arbitrary bytes through the record catalogue. The first byte of an input picks a record
 * class, the second picks what the checks may assume about the game, and the rest is read as that
 * class's archive. The first byte is mapped to a class through a table of round-trip functions,
 * built once by visiting every class with forEachRecordClass. Seeds store each class's index from
 * that same visit, so both depend on the visit order staying the same. Each round trip reads the
 * archive, runs whichever checkRecord overload the class has, carries the record through a
 * TcpPacket and compares the re-serialized bytes.
 */
#include "MessageFuzzEntry.h"

#include <stdexcept>
#include <utility>

#include <boost/make_shared.hpp>

#include "engine/core/steam/LocalSteamApi.h"
#include "engine/network/network/Serialization.h"
#include "engine/network/network/TcpPacket.h"
#include "game/session/RecordChecks.h"
#include "game/session/messages/Records.h"

namespace message_fuzz
{

namespace
{

using tolvek_network::CheckContext;

// A game in which most things exist, so the checks get past their first
// look-up and read the values.
class GenerousFacts : public tolvek_network::SessionFacts
{
public:
    // Answers yes or a usable value to most questions, so a check passes its first look-ups and
    // goes on to the values themselves.
    bool stageLoaded() const override { return true; }
    bool entityMask(int id, int& mask) const override
    {
        // The mask is derived from the id: id 5 gives 4, id 2600 gives -1 and id -3 gives -4, so
        // checks see positive and negative masks.
        mask = id % 2600 - 1;
        return true;
    }
    bool entityPosition(int, algebra::Vector3d& position) const override
    {
        position = algebra::Vector3d();
        return true;
    }
    int entityCount() const override { return 64; }
    int spawnPointCount() const override { return 10; }
    bool isScareTrap(int id) const override { return id >= 0; }
    int stageId(const std::string& name) const override { return name.empty() ? -1 : 0; }
    int stageCount() const override { return 4; }
    // Every id from 1 to 183 is an item except 20, so checks meet both accepted and refused ids.
    bool isItem(int id) const override { return id >= 1 && id <= 183 && id != 20; }
    std::string rowName(int playerId) const override { return "player" + std::to_string(playerId); }
    int rowCharacter(int playerId) const override { return playerId; }
    int monsterPlayerIndex() const override { return 4; }
    int listedMonsterType() const override { return 4; }
    bool inGame() const override { return true; }
    // Only types 0 to 3 report alive; any other type reads false.
    bool survivorAlive(int type) const override { return type >= 0 && type <= 3; }
    int monsterKind() const override { return 4; }
    int monsterControllerKind() const override { return 2; }
    float monsterEnergy() const override { return 5; }
    bool characterPosition(int, algebra::Vector3d& position) const override
    {
        position = algebra::Vector3d();
        return true;
    }
    int voiceChatMode() const override { return 1; }
    bool monsterAllowed(int) const override { return true; }
};

// The check of a record: with what the game knows for the messages of the
// peers, on its own for the master's, none for what this game only sends.
template <class T>
auto check(const T& record, const CheckContext& context, int)
    -> decltype(tolvek_network::checkRecord(record, context, std::declval<int&>()), void())
{
    // The claim starts at -1 and is passed by reference, so the check may write to it. Its value
    // is not read afterwards.
    int claim = -1;
    tolvek_network::checkRecord(record, context, claim);
}
// roundTrip passes the literal 0, which matches int exactly, long by conversion and the ellipsis
// last. The three-argument checkRecord therefore wins where it compiles, then the one-argument
// one, then the empty overload. The decltype in each return type drops any overload whose call
// does not compile.
template <class T>
auto check(const T& record, const CheckContext&, long) -> decltype(tolvek_network::checkRecord(record), void())
{
    tolvek_network::checkRecord(record);
}
template <class T>
void check(const T&, const CheckContext&, ...)
{
}

// Records are compared by the bytes they serialize to, not by operator==.
template <class T>
std::string archiveOf(const T& record)
{
    std::string bytes;
    network::serialize(record, bytes);
    return bytes;
}

// Rebuild, check, build, rebuild.
template <class T>
void roundTrip(const std::string& archive, const CheckContext& context)
{
    auto first = boost::make_shared<T>();
    try
    {
        network::deserialize(archive, *first);
    }
    catch (const std::exception&)
    {
        // Input that does not read as this class ends the trip quietly. Exceptions from the check,
        // the packet or the comparison below are not caught here.
        return;
    }
    check(*first, context, 0);
    network::TcpPacket packet;
    // The packet is built from the shared record. buildInto reads it into a fresh object, and
    // false means bytes this class wrote could not be read back.
    packet.build(first);
    auto second = boost::make_shared<T>();
    if (!packet.buildInto(second))
        throw std::logic_error("a record that was read could not be read again after writing it");
    // Both records are re-serialized, so any field lost or altered by the packet shows as
    // differing bytes.
    if (archiveOf(*second) != archiveOf(*first))
        throw std::logic_error("a record changed on its way through a packet");
}

using RoundTrip = void (*)(const std::string&, const CheckContext&);

// Visitor that appends roundTrip<T> for each class, in the order forEachRecordClass visits them.
struct RoundTrips
{
    std::vector<RoundTrip> all;
    template <class T>
    void operator()()
    {
        all.push_back(&roundTrip<T>);
    }
};

const std::vector<RoundTrip>& roundTrips()
{
    // The static local is built on the first call only, and its order fixes which first byte
    // selects which class.
    static const std::vector<RoundTrip> table = []
    {
        RoundTrips trips;
        forEachRecordClass(trips);
        return trips.all;
    }();
    return table;
}

// The index of a record class in the table of round trips.
struct IndexOf
{
    // Counts the visited classes and records the position of the one whose default instance
    // carries the wanted label. The index stays -1 if none does, and a later class with the same
    // label would replace an earlier match.
    int label;
    int index = -1;
    int next = 0;
    template <class T>
    void operator()()
    {
        if (T().label() == label)
            index = next;
        ++next;
    }
};

template <class T>
void addSeed(std::vector<std::string>& seeds, const T& record)
{
    IndexOf position{record.label()};
    forEachRecordClass(position);
    // The seed's second byte is its position in the list, so seeds spread over the assumption
    // bits. For example, the seed at position 3 gets byte 3, which selects GenerousFacts with bit
    // 1 set, a third field of (0 % 6) - 1 = -1 and a fourth field of 0.
    const char context = static_cast<char>(seeds.size() & 0xFF);
    // The first byte is the class index from the visit. fuzzMessage takes it modulo the table
    // size, which gives the same index while it fits in a byte.
    seeds.push_back(std::string(1, static_cast<char>(position.index)) + context + archiveOf(record));
}

struct DefaultSeeds
{
    std::vector<std::string>& seeds;
    template <class T>
    void operator()()
    {
        addSeed(seeds, T());
    }
};

// A survivor with a position and strafe that are not zero, so its archive carries real values.
boost::shared_ptr<tolvek::HumanInfo> human()
{
    auto info = boost::make_shared<tolvek::HumanInfo>();
    info->type = tolvek::SURVIVOR_1;
    info->state->position = tolvek::Vector3dInfo(1, 2, 3);
    info->state->strafe = 1;
    return info;
}

boost::shared_ptr<game_network::UserInfo> user()
{
    auto info = boost::make_shared<game_network::UserInfo>();
    info->steamAddress = boost::make_shared<network::SteamUdpAddress>(steam::LocalSteamApi::userId(2));
    info->publicAddress = boost::make_shared<network::AsioUdpAddress>("10.0.0.2", 40000);
    // The local address reuses the public one.
    info->localAddress = info->publicAddress;
    info->userId = 2;
    return info;
}

void addFilledSeeds(std::vector<std::string>& seeds)
{
    tolvek::PlayersState players;
    auto row = boost::make_shared<tolvek::PlayerInfo>();
    row->name = "ana";
    row->character = tolvek::SURVIVOR_0;
    // The same row appears three times, alongside a default row and a null entry, so the archive
    // holds repeated and null pointers.
    players.players = {row, row, boost::make_shared<tolvek::PlayerInfo>(), nullptr, row};
    players.deadSurvivors = {tolvek::SURVIVOR_2};
    addSeed(seeds, players);

    tolvek::GameSettings settings;
    settings.allowedStages = {0, 1, 3};
    addSeed(seeds, settings);

    tolvek::StageState stage;
    stage.objects.add(boost::make_shared<tolvek::ObjectInfo>());
    stage.destroyedObjects = {1, 2};
    addSeed(seeds, stage);

    tolvek::CharactersGameState characters;
    characters.humans.add(human());
    characters.humans.add(human());
    // Gives the monster the first human's state.
    characters.monster->state = characters.humans.front()->state;
    addSeed(seeds, characters);

    tolvek::CharactersItems items;
    auto carried = boost::make_shared<tolvek::CharacterItems>();
    carried->items = {5, 6, 7};
    items.items.add(carried);
    addSeed(seeds, items);

    tolvek::DeadCharacters dead;
    auto body = boost::make_shared<tolvek::DeadHumanData>();
    body->items = carried;
    dead.bodies.add(body);
    addSeed(seeds, dead);

    tolvek::SpawnStatueClones clones;
    // Two default clones, so the vector is not empty.
    clones.clones.resize(2);
    addSeed(seeds, clones);

    tolvek::BlindMonsterHears hears;
    hears.heard = {tolvek::SURVIVOR_0, tolvek::SURVIVOR_3};
    addSeed(seeds, hears);

    tolvek::VoiceChatChunkVector voices;
    auto chunk = boost::make_shared<tolvek::VoiceChatChunk>();
    chunk->chunk->data = "frame";
    chunk->chunk->frameSizes = {2, 3};
    // As with the players, a repeated chunk and a null one.
    voices.chunks = {chunk, chunk, nullptr};
    addSeed(seeds, voices);

    tolvek_network::HostInfo host;
    host.users.add(user());
    host.users.add(user());
    addSeed(seeds, host);

    tolvek_network::GameSessionList sessions;
    auto session = boost::make_shared<tolvek_network::GameSessionInfo>();
    session->sessionName = "night";
    session->host = user();
    sessions.add(session);
    // A default session beside a filled one.
    sessions.add(boost::make_shared<tolvek_network::GameSessionInfo>());
    addSeed(seeds, sessions);

    // A user record on its own, apart from those inside host and session records.
    addSeed(seeds, *user());
}

} // namespace

int fuzzMessage(const std::uint8_t* data, std::size_t size)
{
    // Inputs shorter than two bytes lack the selector bytes and are ignored.
    if (size < 2)
        return 0;
    const std::vector<RoundTrip>& trips = roundTrips();
    static const tolvek_network::SessionFacts nothingKnown;
    static const GenerousFacts muchKnown;
    const std::uint8_t assume = data[1];
    // Bit 0 chooses between the two facts, and bit 1 sets the second field. The third field is
    // (assume >> 2) % 6 - 1, giving -1 to 4 when bit 1 is set and -1 otherwise. The fourth is
    // (assume >> 5) % 5, giving 0 to 4. For example, 39 yields the generous facts, true, 9 % 6 - 1
    // = 2 and 1 % 5 = 1.
    const CheckContext context{(assume & 1) ? static_cast<const tolvek_network::SessionFacts&>(muchKnown)
                                            : nothingKnown,
                               (assume & 2) != 0, (assume & 2) ? (assume >> 2) % 6 - 1 : -1, (assume >> 5) % 5};
    // The modulo maps every first byte to some class. size - 2 cannot wrap because size is at
    // least 2.
    trips[data[0] % trips.size()](std::string(reinterpret_cast<const char*>(data) + 2, size - 2), context);
    return 0;
}

std::vector<std::string> messageSeeds()
{
    std::vector<std::string> seeds;
    // Default records come first, and each seed's context byte follows its position in this list.
    forEachRecordClass(DefaultSeeds{seeds});
    addFilledSeeds(seeds);
    return seeds;
}

} // namespace message_fuzz
