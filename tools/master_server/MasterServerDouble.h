#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/network/game_network/UserInfo.h"
#include "engine/network/network/AsioUdpAddress.h"
#include "engine/network/network/Packet.h"
#include "engine/network/network/TcpConnection.h"
#include "engine/network/network/UdpConnection.h"

#include "AccountStore.h"
#include "PasswordHasher.h"

namespace master_server
{

// Rebuilds a record of the packet's label; null when the payload is no such record.
template <class T>
boost::shared_ptr<T> rebuild(const network::Packet& packet)
{
    boost::shared_ptr<T> record(new T());
    return packet.buildInto(record) ? record : boost::shared_ptr<T>();
}

// A master server for local play and tests, on the game's own transport: it
// greets each TCP connection with its user id, ties the UDP handshake to it,
// takes keep-alives, crash reports and address updates, answers pings and
// introduces two users to each other when one asks to punch toward the other.
// It keeps game sessions: creating, listing, joining with a password, leaving,
// and handing a session whose host left to the player with the lowest id.
// It keeps accounts: registering, logging in and off (one live connection per
// account), changing an account and resetting its password, whose new one it
// "mails" to an outbox file beside the account store.
class MasterServerDouble
{
public:
    struct User
    {
        int id = -1;
        bool connected = true;
        std::uint64_t steamId = 0;
        // "a.b.c.d:port"; empty until the UDP handshake.
        std::string publicAddress;
        std::string localAddress;
        int tcpKeepAlives = 0;
        int udpKeepAlives = 0;
        // The account this connection is logged in to; empty when none.
        std::string account;
    };
    struct CrashReport
    {
        int userId;
        std::string fileName;
        std::string version;
        std::string data;
    };
    struct AddressUpdate
    {
        int fromUser;
        int userId;
        std::string address;
    };
    // A game session a user hosts: players by player id (0-4) to user ids.
    struct GameSession
    {
        int id = -1;
        std::string name;
        std::string password;
        std::string stageName;
        int hostUserId = -1;
        std::map<int, int> players;
        // The ends the host reported, as sent (0 the monster killed everyone, 1 any other).
        std::vector<int> endings;
    };
    // What the server has seen so far.
    struct State
    {
        std::vector<User> users;
        std::vector<CrashReport> crashReports;
        std::vector<AddressUpdate> addressUpdates;
        std::vector<GameSession> gameSessions;
        std::vector<AccountStore::Account> accounts;
        int pingsAnswered = 0;
        // Answers to the account requests, of every kind.
        int accountAnswers = 0;
    };
    typedef std::function<bool(const State&)> Condition;

    static const char* const GREETING;
    static constexpr int MAX_PLAYERS = 5;
    static constexpr std::size_t MAX_LISTED_SESSIONS = 1000;
    static constexpr std::size_t MAX_TEXT_BYTES = 1024;
    static constexpr std::size_t RESET_PASSWORD_LENGTH = 16;
    // The longest packet text a user may send. The largest record users send
    // is a crash dump: a few lines and 64 stack frames, each a path and a
    // symbol; every other record carries short texts of at most
    // MAX_TEXT_BYTES. A text that grows past this closes its connection.
    static constexpr std::size_t MAX_PACKET_BYTES = 1024 * 1024;
    // Beside the account store: where the new passwords are "mailed".
    static const char* const OUTBOX_SUFFIX;

    // Listens on TCP and UDP at the same port of that address; port 0 picks a
    // port free for both. Keeps the accounts in the store file when one is
    // named. Throws when it cannot listen or the store holds a bad line.
    MasterServerDouble(const std::string& address, int port, const std::string& accountStore = "");
    ~MasterServerDouble();
    MasterServerDouble(const MasterServerDouble&) = delete;
    MasterServerDouble& operator=(const MasterServerDouble&) = delete;

    int port() const { return listenPort; }
    // From now on users learn no UDP address of each other, as when only
    // Steam reaches them: their copies fall back to Steam addresses.
    void hideUdpAddresses() { udpAddressesHidden = true; }
    // From now on a punch between the two tells the first user that the
    // second is at this address, public and local both (a relay's, say).
    void announceAt(int toUserId, int aboutUserId, const std::string& host, int port);
    // Tests hold the hasher's thread with work of their own.
    PasswordHasher& passwordHasher() { return *hasher; }
    State state() const;
    // Waits until the condition holds on the state or the time runs out.
    bool waitFor(const Condition& condition, int milliseconds = 5000) const;

private:
    struct Session
    {
        User user;
        // Let go of when the connection closes, with what it had buffered.
        boost::shared_ptr<network::TcpConnection> connection;
        boost::asio::ip::address tcpAddress; // where the TCP connection comes from
        boost::shared_ptr<network::AsioUdpAddress> publicAddress;
        boost::shared_ptr<network::AsioUdpAddress> localAddress;
        // One account request at a time; its answer comes from the hasher.
        bool accountRequestInFlight = false;
    };

    void listen(const boost::asio::ip::address& address, int port);
    void startAccept();
    void onAccept(const boost::system::error_code& error, boost::shared_ptr<boost::asio::ip::tcp::socket> socket);
    void onTcpPacket(int userId, boost::shared_ptr<network::TcpPacket> packet);
    void onClosed(int userId);
    void onUdpPacket(boost::shared_ptr<network::UdpPacket> packet);
    void onHandshake(boost::shared_ptr<network::UdpPacket> packet);
    void onPunchRequest(int userId, boost::shared_ptr<network::TcpPacket> packet);
    void introduce(Session& to, const Session& about);
    boost::shared_ptr<game_network::UserInfo> userInfo(const Session& about) const;
    // The game sessions; all with the mutex held.
    void onGameSessionPacket(Session& session, const network::TcpPacket& packet);
    void createGameSession(Session& creator, const std::string& name, const std::string& password);
    void joinGameSession(Session& joiner, int gameSessionId, const std::string& password);
    void leaveGameSession(int userId);
    void sendSessionList(Session& asker);
    // The accounts; all with the mutex held, except the hasher's answers, which take it.
    void onAccountPacket(Session& session, const network::TcpPacket& packet);
    void login(Session& session, const std::string& userNameOrEmail, const std::string& password);
    void registerAccount(Session& session, const std::string& userName, const std::string& email,
                         const std::string& password);
    void updateAccount(Session& session, const std::string& currentUserName, const std::string& currentPassword,
                       const std::string& newUserName, const std::string& newEmail, const std::string& newPassword);
    void resetPassword(Session& session, const std::string& email);
    bool heldElsewhere(const std::string& account, int userId) const;
    // Runs the answer's work with the mutex held while the connection is
    // still there, and ends the request in flight.
    void answerAccountRequest(int userId, const std::function<void(Session&)>& work);
    template <class T>
    void reply(Session& asker, boost::shared_ptr<T> answer)
    {
        asker.connection->send(answer);
        ++seen.accountAnswers;
    }
    template <class T>
    void sendTo(int userId, boost::shared_ptr<T> message)
    {
        auto found = sessions.find(userId);
        if (found != sessions.end() && found->second.connection && found->second.user.connected)
            found->second.connection->send(message);
    }
    Session* findByPublicAddress(boost::shared_ptr<network::UdpAddress> address);
    State snapshot() const; // with the mutex held
    void changed();

    boost::shared_ptr<boost::asio::io_context> io;
    boost::shared_ptr<boost::asio::ip::tcp::acceptor> acceptor;
    boost::shared_ptr<network::UdpConnection> udp;
    std::thread thread;
    int listenPort = 0;
    std::atomic<bool> udpAddressesHidden{false};
    int nextUserId = 1;
    int nextGameSessionId = 1;

    mutable std::mutex mutex;
    mutable std::condition_variable stateChanged;
    std::map<int, Session> sessions;
    std::map<int, GameSession> gameSessions;
    // By (to user, about user): the address a punch announces instead.
    std::map<std::pair<int, int>, boost::shared_ptr<network::AsioUdpAddress>> announcedAddresses;
    State seen; // all but the users, which live in sessions
    AccountStore accounts;
    std::unique_ptr<PasswordHasher> hasher;
};

} // namespace master_server
