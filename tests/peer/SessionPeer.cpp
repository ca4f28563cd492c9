// ombrix_session_peer <master port> [player name [game data folder]]
//
// One copy of the game as far as the network goes: the TCP client and the UDP
// peer, the master server's handshake, pings, punch-through and the game
// client, wired as the program's entry wires them, all on 127.0.0.1. It reads
// one command a line on its standard input and writes what its observers hear
// on its standard output, one event a line:
//   host <name> [password]   list   join <session id> [password]   leave
//   chat <text>   ping <udp port> <value>   pending   state   sync   quit
//   voice   tone <frequency> <blocks>
//   statue <monster player id>   arm <trap id>   spawn <x> <z>   clones
//   berserker <monster player id>   energy <value>   teleport   where (BerserkerMode.h)
//   blind <monster player id>   flicker   switch (BlindMode.h)
//   forge settings   forge stage <name> <seed>   forge greet <player id> <name>
//   forge flood <count>   forge pick <code> <player id>   forge kick <player id> [udp port]
//   forge start   forge chat <count> <text>   forge joined <player id> <count>
// The forge commands send what an honest copy never sends: a client's lobby
// settings or stage, a greeting for another row or with a bad name, and a
// flood of greetings; a character request for any row, a kick (to the host,
// or straight to another player's UDP port when one is given), a start, chat
// lines as written (many at once) and repeated joined-game notes. A pick for
// the copy's own row is also how a scripted player chooses honestly. It prints the host's settings and rows as they come.
// It answers the host's JoinAccepted with its greeting, as the lobby does.
// Given the game data, it knows the stages as the program does, so the host's
// settings that name them pass its checks.
// With voice on, it feeds tone blocks to voice chat as the microphone would,
// and says "hears <player id> pitch <pitch>" when a player's voice first plays.
// "awards ..." runs this copy as a scripted host of a game (AwardsHostMode.h).
// "statue" puts a stage with that player's Statue in play and keeps the
// Statue's clones; "clones" says the ids held here.
// "items" puts the items stage in play (its commands: tests/peer/ItemsMode.h);
// with four masks on a loaded stage, its commands name that stage's objects.
// With OMBRIX_STEAM_LOCAL and OMBRIX_STEAM_USER set it is that local Steam user.
// "stage" starts the engine with the game's systems on a stage; StageMode.h
// lists its commands.

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <cmath>
#include <set>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "AwardsHostMode.h"
#include "BerserkerMode.h"
#include "BlindMode.h"
#include "app/tolvek/ObserverPlaces.h"
#include "engine/core/steam/SteamSystem.h"
#include "engine/network/game_network/ConnectionClient.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/PingClient.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/TcpClient.h"
#include "engine/network/network/UdpPeer.h"
#include "engine/network/network/UpnpGateway.h"
#include "engine/world/core/Core.h"
#include "ItemsMode.h"
#include "MonsterStageFacts.h"
#include "game/characters/monsters/ClientMonsterLink.h"
#include "game/characters/statue/CloneParts.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/rules/ObjectMasks.h"
#include "game/rules/StageDatabase.h"
#include "game/session/LayeredSessionFacts.h"
#include "game/session/TolvekClient.h"
#include "game/protocol/ArmScareTrapRequest.h"
#include "game/session/VoiceChatHandler.h"
#include "game/protocol/ChatMessage.h"
#include "game/protocol/CharSelectionRequest.h"
#include "game/protocol/KickPlayer.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/StartGame.h"
#include "game/protocol/GameCreationRequest.h"
#include "game/protocol/GameSessionList.h"
#include "game/protocol/GameSessionListRequest.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/JoinAccepted.h"
#include "game/protocol/JoinErrorResponse.h"
#include "game/protocol/JoinGameRequest.h"
#include "game/protocol/JoinInfo.h"
#include "game/protocol/LeaveGameRequest.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/RemovePlayer.h"
#include "game/protocol/StageInfo.h"
#include "harness/FakeSessionFacts.h"
#include "StageMode.h"

namespace
{

const char* const LOOPBACK = "127.0.0.1";
const float TICK_SECONDS = 1.0f / 60.0f;

// One line at a time, whole, so lines from other threads never cut into it.
void say(const std::string& line)
{
    std::cout << ("\n" + line + "\n") << std::flush;
}

template <class T>
boost::shared_ptr<T> rebuilt(const network::Packet& packet)
{
    boost::shared_ptr<T> record = boost::make_shared<T>();
    return packet.buildInto(record) ? record : boost::shared_ptr<T>();
}

// Says what reaches the game, and greets the host once admitted.
class Printer : public tolvek_network::NetworkObserver
{
public:
    Printer(tolvek_network::TolvekClient& client, const std::string& name)
        : NetworkObserver(false), client(client), name(name)
    {
    }

    void onMasterPacket(boost::shared_ptr<network::TcpPacket> packet) override
    {
        std::ostringstream line;
        line << "heard master " << packet->label();
        switch (packet->label())
        {
        case tolvek_network::HostInfo::LABEL:
            if (auto info = rebuilt<tolvek_network::HostInfo>(*packet))
                line << " hostinfo " << info->idToRemove;
            break;
        case tolvek_network::JoinInfo::LABEL:
            if (auto join = rebuilt<tolvek_network::JoinInfo>(*packet))
                line << " joininfo " << join->playerId << " " << join->idToRemove;
            break;
        case tolvek_network::RemovePlayer::LABEL:
            if (auto removal = rebuilt<tolvek_network::RemovePlayer>(*packet))
                line << " removed " << removal->playerId;
            break;
        case tolvek_network::JoinErrorResponse::LABEL:
            if (auto error = rebuilt<tolvek_network::JoinErrorResponse>(*packet))
                line << " joinerror " << error->reason;
            break;
        case tolvek_network::GameSessionList::LABEL:
            if (auto list = rebuilt<tolvek_network::GameSessionList>(*packet))
                for (const auto& session : *list)
                    line << " " << session->sessionId << "/" << session->sessionName << "/" << session->playerCount
                         << "/" << (session->passwordProtected ? "locked" : "open");
            break;
        default:
            break;
        }
        say(line.str());
    }

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override
    {
        std::ostringstream line;
        line << "heard peer " << packet->label() << " from "
             << (sender.fromHost ? std::string("host") : std::to_string(sender.playerId));
        if (packet->label() == network::PingResponse::LABEL)
            if (auto pong = rebuilt<network::PingResponse>(*packet))
                line << " pong " << pong->value
                     << (packet->id() == network::Packet::UNRELIABLE_ID ? " once" : " reliable");
        describeLobby(*packet, line);
        say(line.str());
        if (packet->label() == tolvek_network::JoinAccepted::LABEL)
            client.sendToHost(boost::make_shared<tolvek::Greetings>(name, client.localPlayerId()), true);
    }

private:
    // The host's lobby settings and its rows' names and characters.
    static void describeLobby(const network::Packet& packet, std::ostringstream& line)
    {
        if (packet.label() == tolvek::GameSettings::LABEL)
        {
            if (auto settings = rebuilt<tolvek::GameSettings>(packet))
                line << " settings mode " << settings->gameMode << " lives " << settings->lives << " insanity "
                     << settings->insanityAllowed;
        }
        else if (packet.label() == tolvek::PlayersState::LABEL)
        {
            if (auto state = rebuilt<tolvek::PlayersState>(packet))
            {
                line << " rows";
                for (int row = 0; row < tolvek::PlayersState::ROWS; ++row)
                {
                    boost::shared_ptr<tolvek::PlayerInfo> player = state->getPlayer(row);
                    line << (row == 0 ? " " : "|") << player->name << ":" << player->character;
                }
            }
        }
    }

    tolvek_network::TolvekClient& client;
    std::string name;
};

// What a hostile copy sends to its host.
void forge(tolvek_network::TolvekClient& client, std::istringstream& words)
{
    std::string what;
    words >> what;
    if (what == "settings")
    {
        auto settings = boost::make_shared<tolvek::GameSettings>();
        settings->gameMode = tolvek::LIFE_MODE;
        settings->lives = 6;
        settings->insanityAllowed = false;
        client.sendToHost(settings, true);
    }
    else if (what == "stage")
    {
        auto stage = boost::make_shared<tolvek::StageInfo>();
        words >> stage->stageName >> stage->seed;
        client.sendToHost(stage, true);
    }
    else if (what == "greet")
    {
        int playerId = 0;
        std::string name;
        words >> playerId >> name;
        client.sendToHost(boost::make_shared<tolvek::Greetings>(name, playerId), true);
    }
    else if (what == "flood")
    {
        int count = 0;
        words >> count;
        for (int sent = 0; sent < count; ++sent)
            client.sendToHost(boost::make_shared<tolvek::Greetings>("flood", client.localPlayerId()), false);
    }
    else if (what == "pick")
    {
        int code = 0, playerId = 0;
        words >> code >> playerId;
        client.sendToHost(
            boost::make_shared<tolvek::CharSelectionRequest>(static_cast<tolvek::CharacterType>(code), playerId), true);
    }
    else if (what == "kick")
    {
        int playerId = 0, port = 0;
        words >> playerId >> port;
        const auto kick = boost::make_shared<tolvek::KickPlayer>(playerId);
        if (port > 0)
            client.send(kick, boost::make_shared<network::AsioUdpAddress>(LOOPBACK, port), true);
        else
            client.sendToHost(kick, true);
    }
    else if (what == "start")
        client.sendToHost(boost::make_shared<tolvek::StartGame>(), true);
    else if (what == "chat")
    {
        int count = 0;
        std::string text;
        words >> count;
        std::getline(words >> std::ws, text);
        for (int sent = 0; sent < count; ++sent)
            client.sendToHost(boost::make_shared<tolvek::ChatMessage>(text), true);
    }
    else if (what == "joined")
    {
        int playerId = 0, count = 0;
        words >> playerId >> count;
        for (int sent = 0; sent < count; ++sent)
            client.sendToHost(boost::make_shared<tolvek::PlayerJoinedGame>(playerId), true);
    }
    say("forged " + what);
}

// Commands from standard input, handed to the main loop. The reader thread
// stays blocked in its read until the input closes, so it shares the queue
// rather than borrowing it.
class CommandQueue
{
public:
    CommandQueue() : shared(std::make_shared<Shared>())
    {
        std::shared_ptr<Shared> queue = shared;
        std::thread([queue] {
            std::string line;
            while (std::getline(std::cin, line))
                queue->push(line);
            queue->push("quit");
        }).detach();
    }
    bool pop(std::string& command)
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->commands.empty())
            return false;
        command = shared->commands.front();
        shared->commands.pop_front();
        return true;
    }

private:
    struct Shared
    {
        void push(const std::string& line)
        {
            std::lock_guard<std::mutex> lock(mutex);
            commands.push_back(line);
        }
        std::mutex mutex;
        std::deque<std::string> commands;
    };
    std::shared_ptr<Shared> shared;
};

// The game data's stages, which the host's settings name by id.
boost::shared_ptr<harness::FakeSessionFacts> stageListFacts(const std::string& gameData)
{
    const tolvek::StageDatabase stages(gameData + "/Resources/Stages");
    auto facts = boost::make_shared<harness::FakeSessionFacts>();
    const auto names = stages.getStageNames();
    for (const std::string& name : *names)
        facts->stageIds[name] = stages.getStageId(name);
    facts->stages = stages.getStageCount();
    return facts;
}

// In the lobby every player has a row and voice chat is on.
class LobbyVoiceFacts : public tolvek_network::LayeredSessionFacts
{
public:
    explicit LobbyVoiceFacts(boost::shared_ptr<const tolvek_network::SessionFacts> below)
        : LayeredSessionFacts(below)
    {
    }
    int rowCharacter(int playerId) const override { return playerId >= 0 && playerId <= 4 ? 0 : -1; }
    int voiceChatMode() const override { return 1; }
};

const std::size_t BLOCK_SAMPLES = 1600;
const int SAMPLE_RATE = 16000;

// Stands in for the microphone's capture thread: a tenth of a second of tone
// every tenth of a second.
void feedTone(boost::shared_ptr<tolvek::VoiceChatHandler> voice, float frequency, int blocks)
{
    std::size_t sample = 0;
    for (int block = 0; block < blocks; ++block)
    {
        auto samples = boost::make_shared<audio::SoundChunk>(BLOCK_SAMPLES);
        for (short& value : *samples)
            value = static_cast<short>(8000 * std::sin(2 * M_PI * frequency * sample++ / SAMPLE_RATE));
        voice->processSamples(samples);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

struct Copy
{
    explicit Copy(int masterPort)
        // The process's one Steam service: the game's systems reach it too.
        : steamApi(steam::SteamSystem::getInstance()->getApi()),
          steamSystem(steam::SteamSystem::getInstance()),
          masterAddress(boost::make_shared<network::AsioUdpAddress>(LOOPBACK, masterPort)),
          tcp(boost::make_shared<network::TcpClient>()),
          udp(boost::make_shared<network::UdpPeer>(network::UpnpGateway::fromEnvironment(), steamApi)),
          connection(boost::make_shared<game_network::ConnectionClient>(masterAddress, steamSystem)),
          ping(boost::make_shared<network::PingClient>()),
          punch(boost::make_shared<game_network::UdpPunchThroughClient>(steamSystem)),
          client(boost::make_shared<tolvek_network::TolvekClient>(punch))
    {
        observe(connection);
        observe(ping);
        observe(punch);
        observe(client);
        boost::weak_ptr<tolvek_network::TolvekClient> session = client;
        boost::shared_ptr<network::UdpAddress> master = masterAddress;
        ping->setKnownAddressTest([master, session](boost::shared_ptr<network::UdpAddress> address) {
            boost::shared_ptr<tolvek_network::TolvekClient> held = session.lock();
            return master->equals(address) || (held && held->isKnownAddress(address));
        });
        udp->start(0);
        tcp->connect(LOOPBACK, masterPort);
    }
    ~Copy()
    {
        stage.reset();
        for (std::thread& feeder : feeders)
            feeder.join();
        if (voice)
            voice->release();
        // The clients first, then the transports, as the entry releases them.
        client.reset();
        punch.reset();
        ping.reset();
        connection.reset();
        tcp.reset();
        udp.reset();
    }
    template <class Observer>
    void observe(const boost::shared_ptr<Observer>& observer)
    {
        tcp->addObserver(observer);
        udp->addObserver(observer);
    }

    boost::shared_ptr<steam::SteamApi> steamApi;
    boost::shared_ptr<steam::SteamSystem> steamSystem;
    boost::shared_ptr<network::AsioUdpAddress> masterAddress;
    boost::shared_ptr<network::TcpClient> tcp;
    boost::shared_ptr<network::UdpPeer> udp;
    boost::shared_ptr<game_network::ConnectionClient> connection;
    boost::shared_ptr<network::PingClient> ping;
    boost::shared_ptr<game_network::UdpPunchThroughClient> punch;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<const tolvek_network::SessionFacts> stageFacts;
    boost::shared_ptr<tolvek::VoiceChatHandler> voice;
    boost::shared_ptr<tolvek::StatueClonesSystem> clones;
    boost::shared_ptr<items_mode::ItemsMode> items;
    std::vector<std::thread> feeders;
    std::set<int> heard;
    std::unique_ptr<session_peer::BerserkerMode> berserker;
    std::unique_ptr<session_peer::BlindMode> blind;
    std::unique_ptr<stage_peer::StageMode> stage;
};

void startVoice(Copy& copy)
{
    if (copy.voice)
        return;
    core::Core::getInstance()->createSoundSystem(tolvek::VoiceChatStream::SOUND_SYSTEM);
    boost::shared_ptr<LobbyVoiceFacts> facts = boost::make_shared<LobbyVoiceFacts>(copy.stageFacts);
    copy.client->setSessionFacts(facts);
    copy.voice = boost::make_shared<tolvek::VoiceChatHandler>(facts, boost::make_shared<tolvek::VoiceChatCharacters>(),
                                                              boost::make_shared<tolvek::Controls>(), copy.client);
    copy.client->addObserver(copy.voice, tolvek::observer_place::VOICE_CHAT_HANDLER);
    say("voice on");
}

// Says once for each player whose voice starts to play here.
void tickVoice(Copy& copy)
{
    if (!copy.voice)
        return;
    copy.voice->handle(TICK_SECONDS);
    for (int id = 0; id <= tolvek_network::TolvekClient::MAX_PLAYER_ID; ++id)
    {
        boost::shared_ptr<tolvek::VoiceChatStream> stream = copy.voice->getStream(id);
        if (stream && copy.heard.insert(id).second)
        {
            std::ostringstream line;
            line << "hears " << id << " pitch " << stream->getPitch();
            say(line.str());
        }
    }
}

// Clones without a figure: their place and age are all this program needs.
boost::shared_ptr<entities::Entity> bareClone(const algebra::Vector3d& position, const algebra::Quaternion& orientation,
                                              float pose)
{
    auto entity = boost::make_shared<entities::Entity>();
    entity->addComponent(boost::make_shared<tolvek::CloneDataComponent>(position, orientation, pose));
    entity->addComponent(boost::make_shared<tolvek::LifetimeComponent>());
    entity->initialise();
    return entity;
}

void startStatue(Copy& copy, int monsterPlayer)
{
    if (copy.clones)
        return;
    // The Statue stands at the origin beside every trap.
    const int statue = 7;
    auto facts = peer_facts::monsterStageFacts(statue, monsterPlayer, 0);
    facts->everyTrap = true;
    facts->everyMask = 500;
    facts->characters[statue] = algebra::Vector3d();
    copy.client->setSessionFacts(facts);
    auto link = boost::make_shared<tolvek::ClientMonsterLink>(copy.client, boost::make_shared<tolvek::PlayersState>());
    copy.clones = boost::make_shared<tolvek::StatueClonesSystem>(
        link, &bareClone, [](const tolvek::CloneWitness&, const algebra::Vector3d&, const btCollisionObject*) { return true; });
    copy.client->addObserver(copy.clones, tolvek::observer_place::STATUE_CLONES_SYSTEM);
    say("statue on");
}

void sayClones(const Copy& copy)
{
    std::string line = "clones";
    if (copy.clones)
        for (int id : copy.clones->getCloneIds())
            line += " " + std::to_string(id);
    say(line);
}

// With four masks after it and a stage loaded, on that stage; otherwise on the
// items stage (ItemsMode.h).
boost::shared_ptr<items_mode::ItemsMode> startItems(const Copy& copy, std::istringstream& words)
{
    int farKey = 0, takenKey = 0, otherItem = 0, door = 0;
    if (!copy.stage || !copy.stage->hasStage() || !(words >> farKey >> takenKey >> otherItem >> door))
        return boost::make_shared<items_mode::ItemsMode>(copy.client);
    const stage_peer::StageMode& stage = *copy.stage;
    const int near = tolvek::SURVIVOR_1;
    items_mode::Targets targets;
    targets.nearKey = targets.takenKey = stage.nearestObject(takenKey, near);
    targets.farKey = stage.nearestObject(farKey, near);
    targets.otherItem = stage.nearestObject(otherItem, near);
    targets.holderDoor = targets.ownDoor = stage.nearestObject(door, near);
    targets.trap = stage.nearestObject(tolvek::SCARE_TRAP_MASK, near);
    targets.position = [&stage](int id) { return stage.objectPosition(id); };
    return boost::make_shared<items_mode::ItemsMode>(copy.client, targets);
}

// Runs one command; false to stop.
bool run(Copy& copy, const std::string& command)
{
    std::istringstream words(command);
    std::string verb;
    words >> verb;
    tolvek_network::TolvekClient& client = *copy.client;
    if (verb == "host")
    {
        auto request = boost::make_shared<tolvek_network::GameCreationRequest>();
        words >> request->sessionName >> request->password;
        client.send(request);
    }
    else if (verb == "list")
        client.send(boost::make_shared<tolvek_network::GameSessionListRequest>());
    else if (verb == "join")
    {
        auto request = boost::make_shared<tolvek_network::JoinGameRequest>();
        words >> request->sessionId >> request->password;
        client.send(request);
    }
    else if (verb == "leave")
    {
        client.send(boost::make_shared<tolvek_network::LeaveGameRequest>());
        client.leaveSession();
    }
    else if (verb == "chat")
    {
        std::string text;
        std::getline(words >> std::ws, text);
        auto line = boost::make_shared<tolvek::ChatMessage>(text);
        if (client.isHost())
            client.sendToAll(line, true);
        else
            client.sendToHost(line, true);
    }
    else if (verb == "ping")
    {
        int port = 0, value = 0;
        words >> port >> value;
        client.send(boost::make_shared<network::PingRequest>(value),
                    boost::make_shared<network::AsioUdpAddress>(LOOPBACK, port), true);
    }
    else if (verb == "pending")
        say("pending " + std::to_string(copy.udp->getConnection()->pendingCount()));
    else if (verb == "state")
        say("state " + std::to_string(client.localPlayerId()) + " " + (client.isHost() ? "host" : "client"));
    else if (verb == "sync")
    {
        client.handle(TICK_SECONDS);
        say("synced " + std::to_string(client.getAuthority().totalDrops()));
    }
    else if (verb == "voice")
        startVoice(copy);
    else if (verb == "tone" && copy.voice)
    {
        float frequency = 440;
        int blocks = 10;
        words >> frequency >> blocks;
        copy.feeders.emplace_back(feedTone, copy.voice, frequency, blocks);
    }
    else if (verb == "statue")
    {
        int monsterPlayer = 1;
        words >> monsterPlayer;
        startStatue(copy, monsterPlayer);
    }
    else if (verb == "arm")
    {
        int trap = 0;
        words >> trap;
        client.sendToHost(boost::make_shared<tolvek::ArmScareTrapRequest>(trap), true);
    }
    else if (verb == "spawn" && copy.clones)
    {
        float x = 0, z = 0;
        words >> x >> z;
        copy.clones->spawnClone(algebra::Vector3d(x, 0, z), algebra::Quaternion::IDENTITY, 1.0f);
    }
    else if (verb == "clones")
        sayClones(copy);
    else if (verb == "items" && !copy.items)
        copy.items = startItems(copy, words);
    else if (copy.items && items_mode::ItemsMode::handles(command))
        copy.items->run(command);
    else if (verb == "forge")
        forge(client, words);
    else if (verb == "berserker" && !copy.berserker)
    {
        int monsterPlayer = 1;
        words >> monsterPlayer;
        copy.berserker.reset(new session_peer::BerserkerMode(copy.client, monsterPlayer, say));
    }
    else if (copy.berserker && copy.berserker->run(verb, words))
    {
    }
    else if (verb == "blind" && !copy.blind)
    {
        int monsterPlayer = 1;
        words >> monsterPlayer;
        copy.blind.reset(new session_peer::BlindMode(copy.client, monsterPlayer, say));
    }
    else if (copy.blind && copy.blind->run(verb, words))
    {
    }
    else if (copy.stage && copy.stage->run(verb, words))
        return true;
    else if (verb == "awards")
        session_peer::runAwardsCommand(copy.client, copy.stageFacts, words);
    else if (verb == "quit")
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: " << argv[0] << " <master port> [player name [game data folder]]\n";
        return 2;
    }
    // Everything stays on this machine.
    ::setenv("OMBRIX_MASTER_HOST", LOOPBACK, 1);
    ::setenv("OMBRIX_MASTER_PORT", argv[1], 1);
    ::setenv("OMBRIX_UPNP", "0", 1);
    const std::string name = argc > 2 ? argv[2] : "Peer";
    try
    {
        Copy copy(std::atoi(argv[1]));
        if (argc > 3)
        {
            copy.stageFacts = stageListFacts(argv[3]);
            copy.client->setSessionFacts(copy.stageFacts);
        }
        copy.client->addObserver(boost::make_shared<Printer>(*copy.client, name),
                                  tolvek::observer_place::LOBBY_WINDOW_HANDLER);
        if (argc > 3)
            copy.stage.reset(new stage_peer::StageMode(copy.client, argv[3]));
        say("ready " + std::to_string(copy.udp->localPort()));
        CommandQueue commands;
        for (;;)
        {
            std::string command;
            while (commands.pop(command))
                if (!run(copy, command))
                    return 0;
            copy.client->handle(TICK_SECONDS);
            tickVoice(copy);
            session_peer::tickAwards();
            if (copy.clones)
                copy.clones->handle(TICK_SECONDS);
            if (copy.stage)
                copy.stage->tick(TICK_SECONDS);
            std::this_thread::sleep_for(std::chrono::duration<float>(TICK_SECONDS));
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "\npeer failed: " << error.what() << std::endl;
        return 1;
    }
}
