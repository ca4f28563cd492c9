/*
 * Runs the account rules end to end against MasterServerDouble over TCP on the loopback address.
 * The fixture starts the double on port 0, with its store in a fresh temporary folder. Each
 * Connection joins a TcpClient with a Player observer. Its helpers send one request and block in
 * Player::await until the answer of the matching label arrives, returning -100 when none does.
 * Steps run in a fixed order and share the server's state, so later steps rely on the accounts,
 * logins and passwords earlier ones left.
 */
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "MasterServerDouble.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/TcpClient.h"
#include "game/protocol/AccountUpdateRequest.h"
#include "game/protocol/AccountUpdateResponse.h"
#include "game/protocol/LoginRequest.h"
#include "game/protocol/LoginResponse.h"
#include "game/protocol/LogoffRequest.h"
#include "game/protocol/RegistrationRequest.h"
#include "game/protocol/RegistrationResponse.h"
#include "game/protocol/ResetPasswordRequest.h"
#include "game/protocol/ResetPasswordResponse.h"

using namespace game_network;
namespace fs = boost::filesystem;

namespace
{

// Upper bound for one await; a passing test returns as soon as the answer arrives.
const int WAIT_MILLISECONDS = 20000;

// One player's connection to the double: sends requests and waits for answers.
class Player : public network::TcpPacketObserver
{
public:
    // Called by the client as packets arrive. The packet is queued under the lock, and waiters are
    // woken after the lock is released.
    void onPacket(boost::shared_ptr<network::TcpPacket> packet) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            packets.push_back(packet);
        }
        arrived.notify_all();
    }

    // The next packet of the answer's label; null after the time.
    template <class T>
    boost::shared_ptr<T> await()
    {
        // Scans the whole queue for the first packet of T's label. Answers of other labels stay
        // queued for later awaits, such as a ping answer that arrives before a reset answer.
        std::unique_lock<std::mutex> lock(mutex);
        // One fixed deadline covers all wake-ups, so packets of other labels do not stretch the
        // total wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MILLISECONDS);
        for (;;)
        {
            for (auto at = packets.begin(); at != packets.end(); ++at)
                if ((*at)->label() == T::LABEL)
                {
                    auto answer = boost::make_shared<T>();
                    // A packet that fails to read is still removed and reported as null.
                    const bool read = (*at)->buildInto(answer);
                    packets.erase(at);
                    return read ? answer : boost::shared_ptr<T>();
                }
            // Waits for the next arrival and scans again; a timeout gives null.
            if (arrived.wait_until(lock, deadline) == std::cv_status::timeout)
                return boost::shared_ptr<T>();
        }
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    // Arrived packets wait here until an await of their label takes them.
    std::deque<boost::shared_ptr<network::TcpPacket>> packets;
};

struct Connection
{
    explicit Connection(int port)
    {
        // The observer is registered before connecting so no early packet is missed.
        client->addObserver(player);
        client->connect("127.0.0.1", port);
    }
    template <class T>
    void send(boost::shared_ptr<T> request)
    {
        // Requests go out through the observer, whose send comes from TcpPacketObserver.
        player->send(request);
    }

    int login(const std::string& nameOrEmail, const std::string& password)
    {
        send(boost::make_shared<LoginRequest>(nameOrEmail, password));
        auto answer = player->await<LoginResponse>();
        // lastLogin holds the last answer. On timeout it holds an empty response with result -100,
        // matching the returned code.
        lastLogin = answer ? *answer : LoginResponse("", "", LoginResult(-100));
        return answer ? answer->result : -100;
    }
    int registerAccount(const std::string& name, const std::string& email, const std::string& password)
    {
        send(boost::make_shared<RegistrationRequest>(name, email, password));
        auto answer = player->await<RegistrationResponse>();
        return answer ? answer->result : -100;
    }
    int update(const std::string& name, const std::string& password, const std::string& newName,
               const std::string& newEmail, const std::string& newPassword)
    {
        send(boost::make_shared<AccountUpdateRequest>(name, password, newName, newEmail, newPassword));
        auto answer = player->await<AccountUpdateResponse>();
        return answer ? answer->result : -100;
    }
    int reset(const std::string& email)
    {
        send(boost::make_shared<ResetPasswordRequest>(email));
        auto answer = player->await<ResetPasswordResponse>();
        return answer ? answer->result : -100;
    }

    // Set by in-class initializers before the constructor body runs, which relies on both.
    boost::shared_ptr<Player> player = boost::make_shared<Player>();
    boost::shared_ptr<network::TcpClient> client = boost::make_shared<network::TcpClient>();
    LoginResponse lastLogin;
};

class AccountsDoubleTest : public ::testing::Test
{
protected:
    // unique_path replaces each % with a random hex digit, so each test gets its own folder.
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override
    {
        // The double is stopped before its folder is removed.
        server.reset();
        fs::remove_all(folder);
    }

    void start()
    {
        // The previous double is destroyed before the next one opens the same store, which the
        // restart test relies on. Port 0 lets the system pick a free port, which port() reports.
        server.reset();
        server.reset(new master_server::MasterServerDouble("127.0.0.1", 0, store.string()));
    }
    std::unique_ptr<Connection> connect() { return std::unique_ptr<Connection>(new Connection(server->port())); }

    std::string readStore() const
    {
        std::ifstream file(store.string());
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-accounts-%%%%-%%%%");
    const fs::path store = folder / "accounts.txt";
    std::unique_ptr<master_server::MasterServerDouble> server;
};

} // namespace

// The rules one step after another, as two players meet them.
TEST_F(AccountsDoubleTest, RegisterLoginInUseLogoffDisconnectUpdateAndReset)
{
    start();
    auto ana = connect();
    // A second connection, needed for rules that involve two players.
    auto bob = connect();
    struct Step
    {
        const char* what;
        std::function<int()> act;
        int expected;
    };
    // The registration rules: a 5-character name like bob_d is refused while 6 characters pass.
    // Names over 64 characters, e-mails with a blank, 7-character passwords and passwords over 1
    // KiB all fail. A held account then refuses logins from another connection until logoff or
    // disconnect.
    const std::vector<Step> steps = {
        {"register", [&] { return ana->registerAccount("ana_bc", "ana@example.org", "ana secret"); }, REGISTERED},
        {"same name", [&] { return bob->registerAccount("ana_bc", "bob@example.org", "bob secret"); }, USER_NAME_TAKEN},
        {"same e-mail", [&] { return bob->registerAccount("bob_cd", "ana@example.org", "bob secret"); }, EMAIL_TAKEN},
        {"another account", [&] { return bob->registerAccount("bob_cd", "bob@example.org", "bob secret"); }, REGISTERED},
        {"short name", [&] { return bob->registerAccount("bob_d", "d@example.org", "bob secret"); },
         REGISTRATION_FAILED},
        {"name over 64", [&] { return bob->registerAccount(std::string(65, 'n'), "n@example.org", "12345678"); },
         REGISTRATION_FAILED},
        {"blank in e-mail", [&] { return bob->registerAccount("bob_e1", "b e@example.org", "12345678"); },
         REGISTRATION_FAILED},
        {"short password", [&] { return bob->registerAccount("bob_e1", "e@example.org", "1234567"); },
         REGISTRATION_FAILED},
        {"password over 1 KiB", [&] { return bob->registerAccount("bob_e1", "e@example.org", std::string(1025, 'p')); },
         REGISTRATION_FAILED},
        {"wrong password", [&] { return ana->login("ana_bc", "not it at all"); }, NO_MATCH},
        {"unknown name", [&] { return ana->login("nobody", "ana secret"); }, NO_MATCH},
        {"login by e-mail", [&] { return ana->login("ana@example.org", "ana secret"); }, LOGGED_IN},
        {"in use", [&] { return bob->login("ana_bc", "ana secret"); }, ACCOUNT_IN_USE},
        {"log off frees it", [&] {
             // The logoff is sent without awaiting an answer; the login on the other connection is
             // expected to find the account free.
             ana->send(boost::make_shared<LogoffRequest>());
             return bob->login("ana_bc", "ana secret");
         },
         LOGGED_IN},
        {"held by bob", [&] { return ana->login("ana_bc", "ana secret"); }, ACCOUNT_IN_USE},
        {"a disconnect frees it", [&] {
             // Dropping the connection closes it. waitFor blocks until the double's state shows a
             // disconnected user, so the next login does not race the disconnect.
             bob.reset();
             server->waitFor([](const master_server::MasterServerDouble::State& state) {
                 for (const auto& user : state.users)
                     if (!user.connected)
                         return true;
                 return false;
             });
             return ana->login("ana_bc", "ana secret");
         },
         LOGGED_IN},
        {"update another account", [&] { return ana->update("bob_cd", "bob secret", "", "", "new secret"); },
         WRONG_PASSWORD},
        {"update with a wrong password", [&] { return ana->update("ana_bc", "wrong one", "", "", "new secret"); },
         WRONG_PASSWORD},
        {"update to a taken e-mail", [&] { return ana->update("ana_bc", "ana secret", "", "bob@example.org", ""); },
         UPDATE_EMAIL_TAKEN},
        {"update to a taken name", [&] { return ana->update("ana_bc", "ana secret", "bob_cd", "", ""); },
         UPDATE_USER_NAME_TAKEN},
        {"update to a bad name", [&] { return ana->update("ana_bc", "ana secret", "ana-b", "", ""); }, UPDATE_FAILED},
        {"update all three", [&] { return ana->update("ana_bc", "ana secret", "ana_new", "new@example.org", "pw new 1"); },
         ACCOUNT_UPDATED},
        {"old name gone", [&] { return connect()->login("ana_bc", "pw new 1"); }, NO_MATCH},
        {"reset an unknown e-mail", [&] { return ana->reset("who@example.org"); }, NO_ACCOUNT_WITH_EMAIL},
        {"reset", [&] { return ana->reset("bob@example.org"); }, PASSWORD_RESET},
        {"old password gone", [&] { return connect()->login("bob_cd", "bob secret"); }, NO_MATCH},
    };
    // Each failure is labelled with its step. A fresh connection made inside a step is closed when
    // that step's expression ends.
    for (const Step& step : steps)
        EXPECT_EQ(step.expected, step.act()) << step.what;

    // The answer to a login carries the stored values, not the typed ones.
    auto carol = connect();
    // The updated account is still held by the first player's connection.
    EXPECT_EQ(ACCOUNT_IN_USE, carol->login("new@example.org", "pw new 1"));
    ana.reset();
    // Waits until no connected user holds an account, so the next login is not refused by a stale
    // hold; live adds 1 for each connected user with an account.
    ASSERT_TRUE(server->waitFor([](const master_server::MasterServerDouble::State& state) {
        int live = 0;
        for (const auto& user : state.users)
            live += user.connected && !user.account.empty();
        return live == 0;
    }));
    EXPECT_EQ(LOGGED_IN, carol->login("new@example.org", "pw new 1"));
    // The login used the e-mail, yet the answer names the account's stored name.
    EXPECT_EQ("ana_new", carol->lastLogin.userName);
    EXPECT_EQ("new@example.org", carol->lastLogin.email);

    // The mailed password opens the account.
    const std::string mail = [&] {
        // The double writes mail to a file beside the store, named with OUTBOX_SUFFIX.
        std::ifstream file(store.string() + master_server::MasterServerDouble::OUTBOX_SUFFIX);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    // The body starts after the first blank line, and its first line is taken as the new password,
    // which must be 16 characters and open the reset account.
    const std::size_t start = mail.find("\n\n") + 2;
    const std::string mailed = mail.substr(start, mail.find('\n', start) - start);
    EXPECT_EQ(16u, mailed.size());
    EXPECT_EQ(LOGGED_IN, connect()->login("bob_cd", mailed));
}

TEST_F(AccountsDoubleTest, ARestartKeepsTheAccountsInAPrivateStoreWithoutPasswords)
{
    // Capture starts before the first double, so its whole console output is checked.
    testing::internal::CaptureStdout();
    start();
    ASSERT_EQ(REGISTERED, connect()->registerAccount("ana_bc", "ana@example.org", "ana secret"));
    // Starting again reads the accounts back from the store.
    start();
    auto ana = connect();
    EXPECT_EQ(LOGGED_IN, ana->login("ana_bc", "ana secret"));
    EXPECT_EQ(ACCOUNT_UPDATED, ana->update("ana_bc", "ana secret", "", "", "second secret"));
    // Stopping the double before reading makes its output and store final.
    server.reset();
    const std::string console = testing::internal::GetCapturedStdout();

    struct stat status;
    ASSERT_EQ(0, ::stat(store.c_str(), &status));
    // Only the owner may read or write the store: mode 0600.
    EXPECT_EQ(0600u, status.st_mode & 0777u);
    const std::string stored = readStore();
    // The file must begin with name, e-mail and an Argon2id encoded hash, separated by tabs.
    // Neither password may appear in clear in the store or on the console.
    EXPECT_EQ(0u, stored.find("ana_bc\tana@example.org\t$argon2id$")) << stored;
    for (const char* password : {"ana secret", "second secret"})
    {
        EXPECT_EQ(std::string::npos, stored.find(password));
        EXPECT_EQ(std::string::npos, console.find(password));
    }
    EXPECT_EQ(std::string::npos, console.find("$argon2id$"));
    // The console still reports the login by name.
    EXPECT_NE(std::string::npos, console.find("logged in as ana_bc"));
}

TEST_F(AccountsDoubleTest, ABadStoreLineStopsTheDouble)
{
    // A password field stored as plain text makes start() throw.
    std::ofstream(store.string()) << "ana_bc\tana@example.org\tplain password\n";
    EXPECT_THROW(start(), std::runtime_error);
}

// The hashing runs beside the network thread: pings are answered meanwhile,
// and a second request of the same connection gets the failure code at once.
TEST_F(AccountsDoubleTest, PingsAreAnsweredWhileAPasswordIsHashed)
{
    start();
    std::promise<void> gate;
    // The shared form lets the posted lambda be copied, which a move-only future would not allow.
    std::shared_future<void> opened = gate.get_future().share();
    // The hasher's first task blocks until the gate opens, so the registration's hashing waits
    // behind it.
    server->passwordHasher().post([opened] { opened.wait(); });

    auto ana = connect();
    ana->send(boost::make_shared<RegistrationRequest>("ana_bc", "ana@example.org", "ana secret"));
    // Sent while the registration is still pending on the same connection.
    ana->send(boost::make_shared<ResetPasswordRequest>("ana@example.org"));
    ana->send(boost::make_shared<network::PingRequest>(7));
    auto busy = ana->player->await<ResetPasswordResponse>();
    ASSERT_TRUE(busy);
    // The reset is refused at once instead of being queued behind the hash.
    EXPECT_EQ(RESET_FAILED, busy->result);
    auto ping = ana->player->await<network::PingResponse>();
    EXPECT_TRUE(ping);
    // Nothing is stored before the hash is done.
    EXPECT_TRUE(server->state().accounts.empty());

    // Opening the gate lets the queued registration finish.
    gate.set_value();
    auto registered = ana->player->await<RegistrationResponse>();
    ASSERT_TRUE(registered);
    EXPECT_EQ(REGISTERED, registered->result);
}
