#include "MasterServerDouble.h"

#include <chrono>
#include <iostream>
#include <stdexcept>

#include <boost/asio/ip/udp.hpp>
#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include "engine/core/steam/NoSteamApi.h"
#include "engine/network/game_network/AsioUdpHandshake.h"
#include "engine/network/game_network/ExternalIpAddress.h"
#include "engine/network/game_network/ServerGreetings.h"
#include "engine/network/game_network/UdpPunchThroughRequest.h"
#include "engine/network/game_network/UpdateAsioUdpAddress.h"
#include "engine/network/game_network/UserInfo.h"
#include "engine/network/network/CrashReportFile.h"
#include "engine/network/network/KeepAliveAck.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/SteamUdpAddress.h"
#include "game/protocol/AccountUpdateRequest.h"
#include "game/protocol/GameCreationRequest.h"
#include "game/protocol/GameEnded.h"
#include "game/protocol/GameSessionList.h"
#include "game/protocol/GameSessionListRequest.h"
#include "game/protocol/GameSessionStageName.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/JoinErrorResponse.h"
#include "game/protocol/JoinGameRequest.h"
#include "game/protocol/JoinInfo.h"
#include "game/protocol/LeaveGameRequest.h"
#include "game/protocol/LoginRequest.h"
#include "game/protocol/LogoffRequest.h"
#include "game/protocol/RegistrationRequest.h"
#include "game/protocol/RemovePlayer.h"
#include "game/protocol/ResetPasswordRequest.h"

namespace master_server
{

using boost::asio::ip::tcp;
using boost::asio::ip::udp;

namespace
{

// How many times listen lets the system pick a TCP port before giving up when UDP cannot bind the
// same number.
const int PORT_CHOICES = 16;

std::string text(const boost::shared_ptr<network::AsioUdpAddress>& address)
{
    if (!address)
        return std::string();
    const udp::endpoint& endpoint = address->getEndpoint();
    return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

} // namespace

const char* const MasterServerDouble::GREETING = "Welcome to the Ombrix master server!";

// The io_context is created first because listen builds the acceptor and UDP socket on it; a
// listen failure throws from here, before any thread starts.
MasterServerDouble::MasterServerDouble(const std::string& address, int port, const std::string& accountStore)
    : io(new boost::asio::io_context()), accounts(accountStore), hasher(new PasswordHasher())
{
    listen(boost::asio::ip::make_address(address), port);
    // udp only exists once listen has succeeded, so the callback is connected after it and before
    // start lets datagrams arrive.
    udp->connectPacketReceived(boost::bind(&MasterServerDouble::onUdpPacket, this, boost::placeholders::_1));
    udp->start();
    startAccept();
    thread = std::thread([this] {
        // The work guard keeps run from returning while nothing is queued; only io->stop in the
        // destructor ends the thread.
        auto work = boost::asio::make_work_guard(*io);
        io->run();
    });
}

MasterServerDouble::~MasterServerDouble()
{
    // The network thread stops first, so no request reaches the hasher as it
    // goes; the hasher's last answers still find the sessions.
    io->stop();
    thread.join();
    hasher.reset();
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& entry : sessions)
            if (entry.second.connection)
                try
                {
                    // A failing close is swallowed so the remaining connections still close and
                    // the destructor never throws.
                    entry.second.connection->close(false);
                }
                catch (const std::exception&)
                {
                }
        sessions.clear();
    }
    boost::system::error_code ignored;
    // The error_code overload keeps close from throwing if the acceptor is already shut.
    acceptor->close(ignored);
    acceptor.reset();
    udp.reset();
    // Completions still queued go with the service, and their hold on the connections with them.
    io.reset();
}

void MasterServerDouble::listen(const boost::asio::ip::address& address, int port)
{
    // TCP and UDP share one port number: with port 0 the system picks the TCP
    // one, and a pick that UDP cannot have is tried again.
    for (int choice = 0; choice < PORT_CHOICES; ++choice)
    {
        // A TCP bind failure throws out of the constructor right here; only a UDP failure after a
        // system-picked port is retried.
        auto tcpAcceptor = boost::make_shared<tcp::acceptor>(*io, tcp::endpoint(address, port));
        // With port 0 this reads back the port the system chose, e.g. 0 becomes 51234, and UDP
        // then tries 51234.
        const int chosen = tcpAcceptor->local_endpoint().port();
        auto socket = boost::make_shared<udp::socket>(*io);
        boost::system::error_code error;
        socket->open(udp::v4(), error);
        if (!error)
            socket->bind(udp::endpoint(address, chosen), error);
        if (!error)
        {
            acceptor = tcpAcceptor;
            udp.reset(new network::UdpConnection(socket, boost::make_shared<steam::NoSteamApi>()));
            listenPort = chosen;
            return;
        }
        // With a fixed port there is nothing else to try, so the UDP bind error is rethrown; with
        // port 0 the acceptor is dropped and a new pick is made.
        if (port != 0)
            throw boost::system::system_error(error, "bind");
    }
    throw std::runtime_error("No port is free for both TCP and UDP.");
}

void MasterServerDouble::startAccept()
{
    // The socket is shared with the handler so it outlives the asynchronous accept that fills it.
    auto socket = boost::make_shared<tcp::socket>(*io);
    acceptor->async_accept(*socket, [this, socket](const boost::system::error_code& error) {
        onAccept(error, socket);
    });
}

void MasterServerDouble::onAccept(const boost::system::error_code& error, boost::shared_ptr<tcp::socket> socket)
{
    // Aborted means the acceptor was closed, so the accept loop stops without rearming; any other
    // error still rearms it at the end.
    if (error == boost::asio::error::operation_aborted)
        return;
    if (!error)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Ids start at 1 and only grow; closed sessions keep their entry, so an id always names
        // the same user.
        const int id = nextUserId++;
        Session& session = sessions[id];
        session.user.id = id;
        session.connection.reset(new network::TcpConnection(socket, MAX_PACKET_BYTES));
        session.connection->connectPacketReceived(
            [this, id](boost::shared_ptr<network::TcpConnection>, boost::shared_ptr<network::TcpPacket> packet) {
                onTcpPacket(id, packet);
            });
        session.connection->connectClosed([this, id](boost::shared_ptr<network::TcpConnection>) { onClosed(id); });
        session.connection->start();
        // The greeting carries the id the client must echo in its UDP handshake.
        session.connection->send(boost::make_shared<game_network::ServerGreetings>(GREETING, id));
        boost::system::error_code ignored;
        // If the peer is already gone the error is ignored and the address stays default, so the
        // handshake check will not match a real source.
        session.tcpAddress = socket->remote_endpoint(ignored).address();
        std::cout << "\nUser " << id << " connected from " << session.tcpAddress.to_string() << std::flush;
        changed();
    }
    startAccept();
}

void MasterServerDouble::onClosed(int userId)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto found = sessions.find(userId);
    if (found == sessions.end())
        return;
    // connected false makes sendTo skip this user and makes any later UDP handshake for the id be
    // refused.
    found->second.user.connected = false;
    // A connection that is gone holds no account, and nothing of what its
    // user sent: the user's record stays, for the state to tell.
    found->second.user.account.clear();
    found->second.connection.reset();
    // The user is removed from its game session under the same lock, which may hand that session
    // to a new host.
    leaveGameSession(userId);
    std::cout << "\nUser " << userId << " disconnected" << std::flush;
    changed();
}

void MasterServerDouble::onTcpPacket(int userId, boost::shared_ptr<network::TcpPacket> packet)
{
    // Checked before locking because onPunchRequest takes the mutex itself and std::mutex is not
    // recursive.
    if (packet->label() == game_network::UdpPunchThroughRequest::LABEL)
    {
        onPunchRequest(userId, packet);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex);
    auto found = sessions.find(userId);
    // Packets arriving after the connection was reset are dropped.
    if (found == sessions.end() || !found->second.connection)
        return;
    Session& session = found->second;
    switch (packet->label())
    {
    case tolvek_network::GameCreationRequest::LABEL:
    case tolvek_network::GameSessionStageName::LABEL:
    case tolvek_network::JoinGameRequest::LABEL:
    case tolvek_network::LeaveGameRequest::LABEL:
    case tolvek_network::GameSessionListRequest::LABEL:
    case tolvek_network::GameEnded::LABEL:
        onGameSessionPacket(session, *packet);
        break;
    case game_network::LoginRequest::LABEL:
    case game_network::LogoffRequest::LABEL:
    case game_network::RegistrationRequest::LABEL:
    case game_network::AccountUpdateRequest::LABEL:
    case game_network::ResetPasswordRequest::LABEL:
        onAccountPacket(session, *packet);
        break;
    case network::SteamUdpAddress::LABEL:
        if (auto steam = rebuild<network::SteamUdpAddress>(*packet))
            session.user.steamId = steam->getSteamId().toUint64();
        break;
    case network::KeepAliveAck::LABEL:
        ++session.user.tcpKeepAlives;
        break;
    case network::PingRequest::LABEL:
        if (auto request = rebuild<network::PingRequest>(*packet))
        {
            session.connection->send(boost::make_shared<network::PingResponse>(request));
            ++seen.pingsAnswered;
        }
        break;
    case network::CrashReportFile::LABEL:
        if (auto report = rebuild<network::CrashReportFile>(*packet))
        {
            seen.crashReports.push_back(CrashReport{userId, report->fileName, report->version, report->data});
            std::cout << "\nCrash report " << report->fileName << " from user " << userId << ", version "
                      << report->version << ", " << report->data.size() << " bytes" << std::flush;
        }
        break;
    case game_network::UpdateAsioUdpAddress::LABEL:
        if (auto update = rebuild<game_network::UpdateAsioUdpAddress>(*packet))
            seen.addressUpdates.push_back(AddressUpdate{userId, update->userId, text(update->address)});
        break;
    default:
        // Unknown labels change nothing, so waiters are not woken.
        return;
    }
    changed();
}

void MasterServerDouble::onPunchRequest(int userId, boost::shared_ptr<network::TcpPacket> packet)
{
    auto request = rebuild<game_network::UdpPunchThroughRequest>(*packet);
    if (!request)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    auto from = sessions.find(userId);
    auto to = sessions.find(request->userId);
    // A punch needs two distinct users, both still connected and both past the UDP handshake,
    // since only the handshake sets publicAddress.
    if (from == sessions.end() || to == sessions.end() || from == to || !from->second.connection ||
        !to->second.connection || !from->second.publicAddress || !to->second.publicAddress)
        return;
    // Both sides punch at once: each learns where the other is.
    introduce(from->second, to->second);
    introduce(to->second, from->second);
    std::cout << "\nUser " << userId << " punching toward user " << request->userId << std::flush;
}

void MasterServerDouble::announceAt(int toUserId, int aboutUserId, const std::string& host, int port)
{
    std::lock_guard<std::mutex> lock(mutex);
    announcedAddresses[{toUserId, aboutUserId}] = boost::make_shared<network::AsioUdpAddress>(host, port);
}

// Sends to one user a UserInfo about another; an address set by announceAt replaces both public
// and local addresses, and does so even when UDP addresses are hidden.
void MasterServerDouble::introduce(Session& to, const Session& about)
{
    boost::shared_ptr<game_network::UserInfo> info = userInfo(about);
    const auto announced = announcedAddresses.find({to.user.id, about.user.id});
    if (announced != announcedAddresses.end())
    {
        info->publicAddress = announced->second;
        info->localAddress = announced->second;
    }
    to.connection->send(info);
}

boost::shared_ptr<game_network::UserInfo> MasterServerDouble::userInfo(const Session& about) const
{
    auto info = boost::make_shared<game_network::UserInfo>();
    // The Steam address is always filled, so with UDP addresses hidden the client still has one to
    // fall back on.
    info->steamAddress = boost::make_shared<network::SteamUdpAddress>(steam::SteamId(about.user.steamId));
    if (!udpAddressesHidden)
    {
        info->publicAddress = about.publicAddress;
        info->localAddress = about.localAddress;
    }
    info->userId = about.user.id;
    return info;
}

void MasterServerDouble::onGameSessionPacket(Session& session, const network::TcpPacket& packet)
{
    const int userId = session.user.id;
    switch (packet.label())
    {
    case tolvek_network::GameCreationRequest::LABEL:
        // Texts over MAX_TEXT_BYTES are dropped silently: no session is created and no answer is
        // sent.
        if (auto request = rebuild<tolvek_network::GameCreationRequest>(packet))
            if (request->sessionName.size() <= MAX_TEXT_BYTES && request->password.size() <= MAX_TEXT_BYTES)
                createGameSession(session, request->sessionName, request->password);
        break;
    case tolvek_network::JoinGameRequest::LABEL:
        if (auto request = rebuild<tolvek_network::JoinGameRequest>(packet))
            if (request->password.size() <= MAX_TEXT_BYTES)
                joinGameSession(session, request->sessionId, request->password);
        break;
    case tolvek_network::LeaveGameRequest::LABEL:
        leaveGameSession(userId);
        break;
    case tolvek_network::GameSessionListRequest::LABEL:
        sendSessionList(session);
        break;
    case tolvek_network::GameSessionStageName::LABEL:
        if (auto stage = rebuild<tolvek_network::GameSessionStageName>(packet))
            for (auto& entry : gameSessions)
                if (entry.second.hostUserId == userId && stage->stageName.size() <= MAX_TEXT_BYTES)
                {
                    entry.second.stageName = stage->stageName;
                    // An unloaded stage names none: the session is back in its lobby.
                    if (stage->stageName.empty())
                        std::cout << "\nGame session " << entry.second.id << " is back in its lobby" << std::flush;
                    else
                        std::cout << "\nGame session " << entry.second.id << " plays " << stage->stageName
                                  << std::flush;
                }
        break;
    case tolvek_network::GameEnded::LABEL:
        if (auto ended = rebuild<tolvek_network::GameEnded>(packet))
            for (auto& entry : gameSessions)
                if (entry.second.hostUserId == userId)
                {
                    // Each report is appended, so a host that ends several games in one session
                    // leaves several entries.
                    entry.second.endings.push_back(ended->result);
                    std::cout << "\nGame session " << entry.second.id << " ended: " << int(ended->result)
                              << std::flush;
                }
        break;
    default:
        break;
    }
}

void MasterServerDouble::createGameSession(Session& creator, const std::string& name, const std::string& password)
{
    // Leaving first keeps a user in at most one game session before it is recorded as host.
    leaveGameSession(creator.user.id);
    GameSession& created = gameSessions[nextGameSessionId];
    created.id = nextGameSessionId++;
    created.name = name;
    created.password = password;
    created.hostUserId = creator.user.id;
    // The creator takes player id 0; joiners get ids 1 up to MAX_PLAYERS - 1.
    created.players[0] = creator.user.id;
    auto info = boost::make_shared<tolvek_network::HostInfo>();
    // The creator's HostInfo lists only itself, since nobody has joined yet.
    info->users.add(userInfo(creator));
    creator.connection->send(info);
    std::cout << "\nUser " << creator.user.id << " hosts game session " << created.id << std::flush;
}

void MasterServerDouble::joinGameSession(Session& joiner, int gameSessionId, const std::string& password)
{
    auto found = gameSessions.find(gameSessionId);
    // The refusal is narrowed step by step: a missing session keeps HOST_TIMED_OUT, a password
    // mismatch wins over being full, and SESSION_FULL stays only if the slot search below finds
    // nothing.
    tolvek_network::JoinError refusal = tolvek_network::HOST_TIMED_OUT;
    int playerId = -1;
    if (found != gameSessions.end() && found->second.password != password)
        refusal = tolvek_network::WRONG_PASSWORD;
    else if (found != gameSessions.end())
    {
        refusal = tolvek_network::SESSION_FULL;
        // Takes the lowest free player id: with players {0, 1, 3} the joiner becomes player 2;
        // with all of 0 to 4 taken, playerId stays -1 and the join is refused.
        for (int id = 1; id < MAX_PLAYERS && playerId == -1; ++id)
            if (!found->second.players.count(id))
                playerId = id;
    }
    if (playerId == -1)
    {
        joiner.connection->send(boost::make_shared<tolvek_network::JoinErrorResponse>(refusal));
        std::cout << "\nUser " << joiner.user.id << " refused game session " << gameSessionId << ": "
                  << (refusal == tolvek_network::WRONG_PASSWORD ? "wrong password"
                      : refusal == tolvek_network::SESSION_FULL ? "full"
                                                                 : "no such session")
                  << std::flush;
        return;
    }
    // The joiner leaves any earlier session only once the new slot is certain, so a refused join
    // keeps the current one.
    leaveGameSession(joiner.user.id);
    found->second.players[playerId] = joiner.user.id;
    // The -1 marks that no player is removed, unlike the JoinInfo sent on a host change, which
    // carries the leaver's player id.
    joiner.connection->send(boost::make_shared<tolvek_network::JoinInfo>(playerId, found->second.hostUserId, -1));
    std::cout << "\nUser " << joiner.user.id << " joins game session " << gameSessionId << " as player " << playerId
              << std::flush;
}

void MasterServerDouble::leaveGameSession(int userId)
{
    // The loop returns at the first session holding the user, since a user is in at most one;
    // returning also keeps the erased iterator from being advanced.
    for (auto entry = gameSessions.begin(); entry != gameSessions.end(); ++entry)
    {
        GameSession& game = entry->second;
        int leaver = -1;
        // players maps player id to user id, so the search is over values and leaver ends as a
        // player id.
        for (const auto& player : game.players)
            if (player.second == userId)
                leaver = player.first;
        if (leaver == -1)
            continue;
        game.players.erase(leaver);
        // The last player leaving removes the session entirely, so no host change is needed.
        if (game.players.empty())
        {
            gameSessions.erase(entry);
            return;
        }
        if (game.hostUserId != userId)
        {
            for (const auto& player : game.players)
                sendTo(player.second, boost::make_shared<tolvek_network::RemovePlayer>(leaver));
            return;
        }
        // The host left: the player with the lowest id hosts, and the others
        // join him; both hear that the old host is gone.
        const int newHost = game.players.begin()->second;
        game.hostUserId = newHost;
        auto info = boost::make_shared<tolvek_network::HostInfo>();
        info->idToRemove = leaver;
        // The HostInfo still goes out when the new host has no Session record, only without its
        // UserInfo.
        if (sessions.count(newHost))
            info->users.add(userInfo(sessions.at(newHost)));
        sendTo(newHost, info);
        for (const auto& player : game.players)
            if (player.second != newHost)
                sendTo(player.second, boost::make_shared<tolvek_network::JoinInfo>(player.first, newHost, leaver));
        std::cout << "\nUser " << newHost << " now hosts game session " << game.id << std::flush;
        return;
    }
}

void MasterServerDouble::sendSessionList(Session& asker)
{
    auto list = boost::make_shared<tolvek_network::GameSessionList>();
    for (const auto& entry : gameSessions)
    {
        // The list is capped at MAX_LISTED_SESSIONS; sessions come in id order, so the oldest are
        // listed.
        if (list->size() == MAX_LISTED_SESSIONS)
            break;
        const GameSession& game = entry.second;
        auto row = boost::make_shared<tolvek_network::GameSessionInfo>();
        row->sessionName = game.name;
        row->stageName = game.stageName;
        row->passwordProtected = !game.password.empty();
        row->playerCount = static_cast<int>(game.players.size());
        row->maxPlayers = MAX_PLAYERS;
        row->sessionId = game.id;
        // A host without a Session record is listed with no host info.
        if (sessions.count(game.hostUserId))
            row->host = userInfo(sessions.at(game.hostUserId));
        list->add(row);
    }
    asker.connection->send(list);
}

void MasterServerDouble::onUdpPacket(boost::shared_ptr<network::UdpPacket> packet)
{
    switch (packet->label())
    {
    case game_network::AsioUdpHandshake::LABEL:
        onHandshake(packet);
        break;
    case network::KeepAliveAck::LABEL:
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A UDP keep-alive counts only for a session whose handshake recorded this exact source
        // address; others are ignored.
        if (Session* session = findByPublicAddress(packet->address()))
        {
            ++session->user.udpKeepAlives;
            changed();
        }
        break;
    }
    case network::PingRequest::LABEL:
        if (auto request = rebuild<network::PingRequest>(*packet))
        {
            // Plain answers only: a forged source gets one datagram, never resends.
            udp->send(boost::make_shared<network::PingResponse>(request), packet->address(), false);
            std::lock_guard<std::mutex> lock(mutex);
            ++seen.pingsAnswered;
            changed();
        }
        break;
    default:
        break;
    }
}

void MasterServerDouble::onHandshake(boost::shared_ptr<network::UdpPacket> packet)
{
    auto handshake = rebuild<game_network::AsioUdpHandshake>(*packet);
    // The kind check makes the static_pointer_cast below valid; non-Asio sources are ignored.
    if (!handshake || packet->address()->kind() != network::UdpAddress::ASIO_KIND)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = sessions.find(handshake->id);
    // Ids are small numbers anyone could guess: the datagram must come from the
    // machine the TCP connection comes from.
    const auto source = boost::static_pointer_cast<network::AsioUdpAddress>(packet->address());
    if (found == sessions.end() || !found->second.user.connected ||
        source->getEndpoint().address() != found->second.tcpAddress)
        return;
    Session& session = found->second;
    session.publicAddress = source;
    // The local address is whatever the client claims in its handshake, while the public one is
    // the source the server actually saw.
    session.localAddress = handshake->address;
    session.user.publicAddress = text(session.publicAddress);
    session.user.localAddress = text(session.localAddress);

    network::Ipv4Address external;
    // The external address is converted through its text form, then sent over TCP so the client
    // learns how it appears from outside.
    external.fromString(session.publicAddress->getEndpoint().address().to_string());
    session.connection->send(boost::make_shared<game_network::ExternalIpAddress>(external));
    std::cout << "\nUser " << session.user.id << " reached over UDP from " << session.user.publicAddress
              << std::flush;
    changed();
}

// Linear search in user id order; the first session whose public address matches wins. Callers
// hold the mutex.
MasterServerDouble::Session* MasterServerDouble::findByPublicAddress(boost::shared_ptr<network::UdpAddress> address)
{
    for (auto& entry : sessions)
        if (entry.second.publicAddress && entry.second.publicAddress->equals(address))
            return &entry.second;
    return nullptr;
}

void MasterServerDouble::changed()
{
    // Callers hold the mutex, so woken waiters check their condition only after the change is
    // finished.
    stateChanged.notify_all();
}

MasterServerDouble::State MasterServerDouble::state() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return snapshot();
}

MasterServerDouble::State MasterServerDouble::snapshot() const
{
    // seen holds the counters and reports; users and game sessions are appended from the live
    // maps, and accounts are read from the store.
    State copy = seen;
    copy.accounts = accounts.all();
    for (const auto& entry : sessions)
        copy.users.push_back(entry.second.user);
    for (const auto& entry : gameSessions)
        copy.gameSessions.push_back(entry.second);
    return copy;
}

bool MasterServerDouble::waitFor(const Condition& condition, int milliseconds) const
{
    // The deadline is fixed once, so spurious wakeups do not stretch the total wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock<std::mutex> lock(mutex);
    // The condition runs with the mutex held, so it must not call state() or anything else that
    // locks it.
    while (!condition(snapshot()))
        if (stateChanged.wait_until(lock, deadline) == std::cv_status::timeout)
            return condition(snapshot());
    return true;
}

} // namespace master_server
