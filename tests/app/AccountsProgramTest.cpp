// The accounts in the real program against the master-server double: the
// player types and clicks through the X test extension, at the widgets'
// rectangles read from the layout files.

#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include "app/GameCopy.h"
#include "app/HeldProcess.h"
#include "app/LayoutRectangles.h"
#include "app/ProgramRun.h"
#include "game/accounts/LoginSaver.h"

namespace fs = boost::filesystem;
using program_test::PrivateDisplay;
using program_test::ProgramRun;
using program_test::readFile;
using program_test::Rectangle;
using program_test::waitFor;

namespace accounts_program_test
{


const double ANSWER_SECONDS = 30;

const std::string NAME = "tester_one";
const std::string EMAIL = "tester.one@example.org";
const std::string PASSWORD = "correct horse";

Rectangle at(const std::string& layout, const std::string& widget)
{
    return program_test::gameWidget(layout, widget);
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

using Player = program_test::GameCopy;

class AccountsProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(folder);
        program_test::writeAccounts(store, {{NAME, EMAIL, PASSWORD}});
        startMaster();
    }

    void TearDown() override
    {
        players.clear();
        master.reset();
        fs::remove_all(folder);
    }

    void startMaster()
    {
        masterPort = startMasterDouble(master, {"127.0.0.1", store.string()}, folder);
        ASSERT_NE(-1, masterPort) << masterOutput();
    }

    Player& addPlayer()
    {
        players.emplace_back(new Player(folder / ("player" + std::to_string(players.size()))));
        return *players.back();
    }

    std::string masterOutput() const { return readFile(folder / "master.txt"); }
    bool masterSaid(const std::string& text) const { return masterOutput().find(text) != std::string::npos; }
    bool waitForMaster(const std::string& text, std::size_t times = 1) const
    {
        return waitFor(ANSWER_SECONDS, [&] { return occurrences(masterOutput(), text) >= times; });
    }

    // Logs in by hand; the test fails unless the double says so.
    void logIn(Player& player, const std::string& name, const std::string& password, bool remember)
    {
        ASSERT_TRUE(player.waitForLoginWindow()) << player.console();
        player.typeLogin(name, password);
        if (remember)
            player.click(at("Login.layout", "RememberMeCheckbox"));
        const std::size_t before = occurrences(masterOutput(), "logged in as " + NAME);
        player.click(at("Login.layout", "LoginButton"));
        ASSERT_TRUE(waitForMaster("logged in as " + NAME, before + 1)) << masterOutput() << player.console();
    }

    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-accounts-%%%%-%%%%");
    const fs::path store = folder / "accounts.txt";
    std::unique_ptr<ProgramRun> master;
    int masterPort = 0;
    std::vector<std::unique_ptr<Player>> players;
};


// Typed text and the password's mask are drawn; a remembered login goes to a
// file only its owner reads, and the next start logs in with it alone.
TEST_F(AccountsProgramTest, RememberedLoginIsPrivateAndTheNextStartLogsInAlone)
{
    Player& player = addPlayer();
    player.start(masterPort);
    ASSERT_TRUE(player.waitForLoginWindow()) << player.console();
    const Rectangle nameBox = at("Login.layout", "UsernameOrEmailEditbox");
    const Rectangle passwordBox = at("Login.layout", "PasswordEditbox");
    const double emptyName = player.brightness(nameBox);
    const double emptyPassword = player.brightness(passwordBox);
    player.typeLogin(NAME, PASSWORD);
    EXPECT_TRUE(waitFor(5, [&] { return player.brightness(nameBox) > emptyName + 2; }));
    EXPECT_TRUE(waitFor(5, [&] { return player.brightness(passwordBox) > emptyPassword + 2; }));
    player.keepScreenshot("accounts-login-typed.png");

    player.click(at("Login.layout", "RememberMeCheckbox"));
    player.click(at("Login.layout", "LoginButton"));
    ASSERT_TRUE(waitForMaster("logged in as " + NAME)) << masterOutput() << player.console();
    ASSERT_TRUE(waitFor(5, [&] { return fs::exists(player.savedLogin()); }));
    struct stat status;
    ASSERT_EQ(0, ::stat(player.savedLogin().c_str(), &status));
    EXPECT_EQ(0600u, status.st_mode & 0777u);
    // The title window is usable: its buttons are lit.
    EXPECT_TRUE(waitFor(10, [&] { return player.faceBrightness(at("Title.layout", "ExitButton")) > 40; }));
    player.keepScreenshot("accounts-title.png");

    player.run->terminate();
    EXPECT_EQ(0, player.run->waitForExit(30));
    player.start(masterPort);
    EXPECT_TRUE(waitForMaster("logged in as " + NAME, 2)) << masterOutput() << player.console();
    EXPECT_TRUE(fs::exists(player.savedLogin()));
    EXPECT_EQ(std::string::npos, masterOutput().find(PASSWORD));
}

// A frame that takes seconds, as on a loaded machine: the name typed, the
// password box clicked, the password typed and the login button clicked all
// wait for the same read of the input. They are taken in the order given, so
// the name and the password each reach their own box and the login goes out.
TEST_F(AccountsProgramTest, TypingAndClicksReadInOneLongFrameKeepTheirOrder)
{
    Player& player = addPlayer();
    player.start(masterPort);
    ASSERT_TRUE(player.waitForLoginWindow()) << player.console();
    player.click(at("Login.layout", "UsernameOrEmailEditbox"));
    const Rectangle passwordBox = at("Login.layout", "PasswordEditbox");
    const Rectangle loginButton = at("Login.layout", "LoginButton");
    {
        program_test::HeldProcess slowFrame(player.run->id());
        player.display.typeText(NAME);
        player.display.moveTo(passwordBox.centreX(), passwordBox.centreY());
        player.display.pressButton();
        player.display.typeText(PASSWORD);
        player.display.moveTo(loginButton.centreX(), loginButton.centreY());
        player.display.pressButton();
    }
    const bool loggedIn = waitForMaster("logged in as " + NAME);
    player.keepScreenshot("accounts-one-long-frame.png");
    EXPECT_TRUE(loggedIn) << masterOutput() << player.console();
}

// The password was changed elsewhere: the automatic login is refused, the
// login window says why and the remembered login is deleted.
TEST_F(AccountsProgramTest, PasswordChangedElsewhereDeletesTheRememberedLogin)
{
    Player& player = addPlayer();
    fs::create_directories(player.savedLogin().parent_path());
    tolvek::LoginSaver saved(player.savedLogin().string());
    saved.userName = NAME;
    saved.password = "the old password";
    ASSERT_TRUE(saved.save());

    player.start(masterPort);
    ASSERT_TRUE(player.waitForLoginWindow()) << player.console();
    EXPECT_TRUE(waitFor(ANSWER_SECONDS, [&] { return !fs::exists(player.savedLogin()); })) << masterOutput();
    EXPECT_TRUE(waitFor(10, [&] { return player.redPixels(at("Login.layout", "ErrorMessageTextbox")) > 50; }));
    player.keepScreenshot("accounts-login-refused.png");
}

// One account, two copies of the game: the second is told it is in use.
TEST_F(AccountsProgramTest, OneAccountInTwoProcessesIsInUse)
{
    Player& first = addPlayer();
    Player& second = addPlayer();
    // Every start binds the same UDP port for a moment: the second copy starts
    // once the first has shown its login window.
    first.start(masterPort);
    logIn(first, NAME, PASSWORD, false);
    second.start(masterPort);

    ASSERT_TRUE(second.waitForLoginWindow()) << second.console();
    second.typeLogin(EMAIL, PASSWORD);
    second.click(at("Login.layout", "LoginButton"));
    EXPECT_TRUE(waitForMaster(NAME + " is in use")) << masterOutput();
    EXPECT_TRUE(waitFor(10, [&] { return second.redPixels(at("Login.layout", "ErrorMessageTextbox")) > 50; }));
    second.keepScreenshot("accounts-login-in-use.png");
}

// A reset mails a new password to the outbox; the player logs in with it.
TEST_F(AccountsProgramTest, ResetPasswordThenLogInWithTheMailedOne)
{
    Player& player = addPlayer();
    player.start(masterPort);
    ASSERT_TRUE(player.waitForLoginWindow()) << player.console();
    player.click(at("Login.layout", "ForgotButton"));
    player.typeInto(at("Forgot.layout", "EmailEditbox"), EMAIL);
    player.keepScreenshot("accounts-forgot.png");
    player.click(at("Forgot.layout", "ResetPasswordButton"));
    const fs::path outbox = store.string() + ".outbox";
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return fs::exists(outbox); })) << masterOutput();
    struct stat status;
    ASSERT_EQ(0, ::stat(outbox.c_str(), &status));
    EXPECT_EQ(0600u, status.st_mode & 0777u);
    const std::string mail = readFile(outbox);
    const std::string body = "\n\n";
    const std::size_t start = mail.find(body) + body.size();
    const std::string mailed = mail.substr(start, mail.find('\n', start) - start);
    ASSERT_EQ(16u, mailed.size()) << mail;

    // The warning stands over the login window until OK.
    EXPECT_TRUE(waitFor(10, [&] { return player.faceBrightness(at("Warning.layout", "OkButton")) > 40; }));
    player.keepScreenshot("accounts-warning.png");
    player.click(at("Warning.layout", "OkButton"));
    logIn(player, NAME, mailed, false);
    EXPECT_EQ(std::string::npos, masterOutput().find(mailed));
}

// A new account registered in its window, logged in, then logged off: the
// login window comes back and the master server frees the account.
TEST_F(AccountsProgramTest, RegisterLogInAndLogOff)
{
    Player& player = addPlayer();
    player.start(masterPort);
    ASSERT_TRUE(player.waitForLoginWindow()) << player.console();
    player.click(at("Login.layout", "RegisterButton"));
    player.typeInto(at("Register.layout", "UsernameEditbox"), "second.player");
    player.typeInto(at("Register.layout", "EmailEditbox"), "second@example.org");
    player.typeInto(at("Register.layout", "ConfirmEmailEditbox"), "second@example.org");
    player.typeInto(at("Register.layout", "PasswordEditbox"), "another secret");
    player.typeInto(at("Register.layout", "ConfirmPasswordEditbox"), "another secret");
    player.keepScreenshot("accounts-register.png");
    player.click(at("Register.layout", "RegisterButton"));
    ASSERT_TRUE(waitForMaster("registered second.player")) << masterOutput() << player.console();
    ASSERT_TRUE(player.waitForLoginWindow());
    EXPECT_NE(std::string::npos, readFile(store).find("second.player\tsecond@example.org\t$argon2id$"));
    EXPECT_EQ(std::string::npos, readFile(store).find("another secret"));

    // The login window holds the new name: only the password is typed.
    player.typeInto(at("Login.layout", "PasswordEditbox"), "another secret");
    player.click(at("Login.layout", "LoginButton"));
    ASSERT_TRUE(waitForMaster("logged in as second.player")) << masterOutput();
    EXPECT_TRUE(waitFor(10, [&] { return player.faceBrightness(at("Title.layout", "LogoffButton")) > 40; }));
    player.click(at("Title.layout", "LogoffButton"));
    EXPECT_TRUE(waitForMaster("logged off second.player")) << masterOutput();
    EXPECT_TRUE(player.waitForLoginWindow());
    player.keepScreenshot("accounts-after-logoff.png");
    player.run->terminate();
    EXPECT_EQ(0, player.run->waitForExit(30)) << player.console();
}

} // namespace accounts_program_test
