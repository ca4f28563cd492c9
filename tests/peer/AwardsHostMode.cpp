/*
 * Lets the peer program host a game for one joiner, driven by text commands and by the joiner's
 * packets. runAwardsCommand builds a single AwardsHostMode on its first call, registers it as an
 * observer on the client, and keeps only a weak reference to it, which tickAwards also uses.
 * Commands cast the player rows, send stages, kills and the game's end. onPeerPacket records the
 * joiner and answers its requests. Shared state links the two paths: stageLoads feeds the layered
 * Facts, and inPlay, set by the joiner's stage-state request and cleared by a new stage or the
 * end, decides whether tick sends snapshots.
 */
#include "AwardsHostMode.h"

#include <iostream>

#include <boost/make_shared.hpp>

#include "app/tolvek/ObserverPlaces.h"
#include "engine/network/network/UdpPacket.h"
#include "game/protocol/CharactersGameState.h"
#include "game/protocol/EndGame.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/HumanInfo.h"
#include "game/protocol/KillCharacter.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/PlayersPing.h"
#include "game/protocol/PlayersPingRequest.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/StageInfo.h"
#include "game/protocol/StageState.h"
#include "game/protocol/StageStateRequest.h"
#include "game/protocol/StartGame.h"
#include "game/session/TolvekClient.h"

namespace session_peer
{

namespace
{

// Row 0 of the player list belongs to the host. cast puts the host's record there, and
// Facts::rowCharacter answers the host's character for it.
const int HOST_ROW = 0;

// Weak, so this pointer alone never keeps the mode alive. Once nothing else holds it, lock fails
// and the next command builds a fresh mode.
boost::weak_ptr<AwardsHostMode> running;

// One whole line at a time, as the rest of the program writes.
void say(const std::string& line)
{
    std::cout << ("\n" + line + "\n") << std::flush;
}
// Every monster spawns at this one slot, whichever monster it is.
const int MONSTER_SLOT = 4;

boost::shared_ptr<tolvek::PlayerInfo> row(const std::string& name, tolvek::CharacterType character, int slot)
{
    auto player = boost::make_shared<tolvek::PlayerInfo>();
    player->name = name;
    player->character = character;
    player->spawnSlot = slot;
    return player;
}

// A survivor's spawn slot is its character's own number; a monster's is always MONSTER_SLOT.
int slotOf(tolvek::CharacterType character)
{
    return tolvek::isMonster(character) ? MONSTER_SLOT : static_cast<int>(character);
}

} // namespace

void runAwardsCommand(const boost::shared_ptr<tolvek_network::TolvekClient>& client,
                      boost::shared_ptr<const tolvek_network::SessionFacts> below, std::istringstream& words)
{
    // Only the first command builds the mode. The facts are laid before the client starts
    // observing, and running is set so tickAwards can reach the mode.
    boost::shared_ptr<AwardsHostMode> mode = running.lock();
    if (!mode)
    {
        mode = boost::make_shared<AwardsHostMode>(client);
        mode->layFacts(below);
        client->addObserver(mode, tolvek::observer_place::START_GAME_HANDLER);
        running = mode;
    }
    // The first command still runs, so "awards start" only builds the mode and then reports
    // "awards start done".
    mode->run(words);
}

void tickAwards()
{
    if (boost::shared_ptr<AwardsHostMode> mode = running.lock())
        mode->tick();
}

AwardsHostMode::AwardsHostMode(const boost::shared_ptr<tolvek_network::TolvekClient>& client)
    : NetworkObserver(true), client(client)
{
}

void AwardsHostMode::layFacts(boost::shared_ptr<const tolvek_network::SessionFacts> below)
{
    // Facts keeps a reference to this mode and reads its fields at every query, so a later stage
    // command changes their answers without laying them again.
    if (boost::shared_ptr<tolvek_network::TolvekClient> held = client.lock())
        held->setSessionFacts(boost::make_shared<Facts>(below, *this));
}

int AwardsHostMode::Facts::rowCharacter(int playerId) const
{
    // joinerId stays -1 until a greeting arrives, so before that only row 0 has a character and
    // every other row answers -1.
    if (playerId == mode.joinerId)
        return mode.joinerCharacter;
    return playerId == HOST_ROW ? mode.hostCharacter : -1;
}

void AwardsHostMode::run(std::istringstream& words)
{
    const boost::shared_ptr<tolvek_network::TolvekClient> client = this->client.lock();
    if (!client)
        return;
    // An unknown verb returns without saying anything. "start" does nothing here except report
    // that it is done.
    std::string verb;
    words >> verb;
    if (verb == "cast")
    {
        int character = tolvek::NO_CHARACTER;
        words >> character;
        cast(static_cast<tolvek::CharacterType>(character));
    }
    else if (verb == "stage")
    {
        auto stage = boost::make_shared<tolvek::StageInfo>();
        words >> stage->stageName >> stage->seed;
        // The first stage sent makes Facts report a loaded stage and a running game. Snapshots
        // stop until the joiner asks for the new stage's state.
        ++stageLoads;
        inPlay = false;
        client->sendToAll(stage, true);
    }
    else if (verb == "kill")
    {
        // When no lives count is given, lives stays at 1.
        int victim = tolvek::NO_CHARACTER, lives = 1;
        words >> victim >> lives;
        client->sendToAll(boost::make_shared<tolvek::KillCharacter>(static_cast<tolvek::CharacterType>(victim), lives),
                          true);
    }
    else if (verb == "end")
    {
        // When no result is given, the game ends as canceled.
        int result = tolvek::GAME_CANCELED;
        words >> result;
        inPlay = false;
        client->sendToAll(boost::make_shared<tolvek::EndGame>(static_cast<tolvek::GameResult>(result)), true);
    }
    else if (verb != "start")
        return;
    say("awards " + verb + " done");
}

// The joiner plays the character given; the host takes the other side: the
// first survivor against a monster player, the Spectrum against a survivor.
void AwardsHostMode::cast(tolvek::CharacterType character)
{
    joinerCharacter = character;
    // Example: if the joiner plays a monster, the host plays SURVIVOR_0; if the joiner plays a
    // survivor, the host plays SPECTRUM.
    hostCharacter = tolvek::isMonster(character) ? tolvek::SURVIVOR_0 : tolvek::SPECTRUM;
    auto players = boost::make_shared<tolvek::PlayersState>();
    // Every row gets a record, and rows that nobody holds get an empty name, no character and slot
    // 0. If no greeting has come yet (joinerId -1), only the host's row is filled. The host's row
    // is checked first.
    for (int id = 0; id < tolvek::PlayersState::ROWS; ++id)
    {
        if (id == HOST_ROW)
            players->addPlayer(row("awards_host", hostCharacter, slotOf(hostCharacter)));
        else if (id == joinerId)
            players->addPlayer(row(joinerName, joinerCharacter, slotOf(joinerCharacter)));
        else
            players->addPlayer(row("", tolvek::NO_CHARACTER, 0));
    }
    // The monster in play is the joiner's character when it is a monster, and otherwise the host's
    // Spectrum.
    players->monsterType = tolvek::isMonster(character) ? character : hostCharacter;
    if (const boost::shared_ptr<tolvek_network::TolvekClient> held = client.lock())
        held->sendToAll(players, true);
}

void AwardsHostMode::tick()
{
    // inPlay is true only between the joiner's stage-state request and the next stage or end
    // command.
    if (inPlay)
        sendSnapshot();
}

// The host's survivor, if it plays one, stands at the origin looking ahead; a
// monster record always travels.
void AwardsHostMode::sendSnapshot()
{
    const boost::shared_ptr<tolvek_network::TolvekClient> held = client.lock();
    if (!held)
        return;
    auto state = boost::make_shared<tolvek::CharactersGameState>();
    // When the host plays a monster, the snapshot carries no humans and a count of 0.
    if (!tolvek::isMonster(hostCharacter))
    {
        auto human = boost::make_shared<tolvek::HumanInfo>();
        human->type = hostCharacter;
        human->lookDirection = tolvek::Vector3dInfo(0, 0, 1);
        state->humans.push_back(human);
    }
    // The count is kept equal to the number of entries actually sent.
    state->humanCount = static_cast<std::int32_t>(state->humans.size());
    held->sendToAll(state, false);
}

void AwardsHostMode::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender)
{
    const boost::shared_ptr<tolvek_network::TolvekClient> client = this->client.lock();
    // Only a host answers, and only packets from a sender known as a player.
    if (!client || !client->isHost() || sender.playerId == tolvek_network::Sender::NO_PLAYER)
        return;
    switch (packet->label())
    {
    case tolvek::Greetings::LABEL:
    {
        auto greeting = boost::make_shared<tolvek::Greetings>();
        // A greeting that fails to decode is dropped, and the joiner recorded earlier stays.
        if (!packet->buildInto(greeting))
            return;
        // Each new greeting replaces the joiner, so the last sender to greet is the one that cast
        // and rowCharacter use.
        joinerId = sender.playerId;
        joinerName = greeting->name;
        say("awards greeted " + std::to_string(joinerId));
        break;
    }
    case tolvek::StageStateRequest::LABEL:
        // The stage state goes only to the requester, and only when its address is known.
        // Snapshots start either way.
        if (sender.address)
            client->network::UdpPacketObserver::send(boost::make_shared<tolvek::StageState>(), sender.address, true);
        inPlay = true;
        say("awards requested");
        break;
    case tolvek::PlayersPingRequest::LABEL:
    {
        // A measurement as the host's would end: the host itself, the
        // joiner's answer, nobody else.
        auto pings = boost::make_shared<tolvek::PlayersPing>();
        // These are fixed values, not measured ones.
        pings->pings = {0, 20, -1, -1, -1};
        client->sendToAll(pings, true);
        say("awards pinged");
        break;
    }
    case tolvek::PlayerJoinedGame::LABEL:
        // The joiner's arrival in the game is answered by starting the game for everyone.
        client->sendToAll(boost::make_shared<tolvek::StartGame>(), true);
        say("awards joined");
        break;
    default:
        break;
    }
}

} // namespace session_peer
