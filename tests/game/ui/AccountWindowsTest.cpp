// The account and title windows on the real layouts, with the game client
// talking to the master-server double on 127.0.0.1.

#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <sys/stat.h>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <MyGUI.h>

#include "MasterServerDouble.h"
#include "app/tolvek/ObserverPlaces.h"
#include "engine/media/gui/GuiFixture.h"
#include "engine/network/game_network/UdpPunchThroughClient.h"
#include "engine/network/network/TcpClient.h"
#include "game/accounts/AccountTexts.h"
#include "game/accounts/AutomaticLoginHandler.h"
#include "game/accounts/LoginWindowHandler.h"
#include "game/accounts/ProfileWindowHandler.h"
#include "game/accounts/RegisterWindowHandler.h"
#include "game/accounts/ResetPasswordWindowHandler.h"
#include "game/accounts/WindowWidgets.h"
#include "game/ui/TitleWindowHandler.h"

namespace fs = boost::filesystem;

namespace account_windows_test
{


// The account SetUp writes to accounts.txt, which the master-server double knows once it starts.
const char* const NAME = "window_tester";
const char* const EMAIL = "window@example.org";
const char* const PASSWORD = "window secret";
// Key value passed directly to the handlers' keyPressed when a test closes a window with escape.
const int ESCAPE = 1;

// Fixture with the real layouts loaded and every account handler built over them, each registered
// as an observer of one game client. Only tests that call connectToMaster start the double; the
// others run with no server.
class AccountWindowsTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        fs::create_directories(folder);
        // The double is given this file in connectToMaster. Each line holds the name, the e-mail
        // and the hashed password, separated by tabs.
        std::ofstream((folder / "accounts.txt").string())
            << NAME << '\t' << EMAIL << '\t' << master_server::PasswordHasher::hashNow(PASSWORD) << '\n';
        // Every layout a handler takes must be loaded here, because layout() fetches it with
        // layouts.at, which throws on an unknown name.
        for (const char* name : {"Title.layout", "Login.layout", "Register.layout", "Forgot.layout",
                                 "_Profile.layout", "Warning.layout", "Options.layout", "Host.layout",
                                 "Join.layout", "Credits.layout"})
            layouts[name] = guiSystem->loadLayout(name);
        // As at start-up: the title disabled under the login window.
        layouts["Title.layout"]->show();
        layouts["Title.layout"]->disable();
        layouts["Login.layout"]->show();
        // Handlers are built only once the layouts exist and show their start-up state.
        buildWindows();
        // Answers from the master server reach each handler through client->handle, at the
        // observer place given here.
        client->addObserver(automaticLogin, tolvek::observer_place::AUTOMATIC_LOGIN_HANDLER);
        client->addObserver(loginWindow, tolvek::observer_place::LOGIN_WINDOW_HANDLER);
        client->addObserver(registerWindow, tolvek::observer_place::REGISTER_WINDOW_HANDLER);
        client->addObserver(resetWindow, tolvek::observer_place::RESET_PASSWORD_WINDOW_HANDLER);
        client->addObserver(profileWindow, tolvek::observer_place::PROFILE_WINDOW_HANDLER);
    }

    void TearDown() override
    {
        // A task posted by holdAnswers is still blocked on the gate. Setting the value first lets
        // the double's hashing thread finish before the server is destroyed below.
        if (gateOpen)
        {
            gate.set_value();
            gateOpen = false;
        }
        // The client connection goes before the server it talks to.
        tcp.reset();
        server.reset();
        // The handlers let go of the widgets before the GUI goes.
        registerWindow.reset();
        resetWindow.reset();
        warning.reset();
        loginWindow.reset();
        profileWindow.reset();
        titleWindow.reset();
        automaticLogin.reset();
        // The client is released after all the handlers that hold it.
        client.reset();
        layouts.clear();
        // Removes the accounts file and any saved login together with the folder.
        fs::remove_all(folder);
        GuiFixture::TearDown();
    }

    void connectToMaster()
    {
        // Port 0 is passed and the real port is read back through port(), not fixed in the test.
        server.reset(new master_server::MasterServerDouble("127.0.0.1", 0, (folder / "accounts.txt").string()));
        tcp = boost::make_shared<network::TcpClient>();
        // The game client observes the TCP client, which is how the connection and the answers
        // reach it.
        tcp->addObserver(client);
        tcp->connect("127.0.0.1", server->port());
        // Requests made after this are sent on an established connection.
        ASSERT_TRUE(deliverUntil([&] { return bool(client->network::TcpPacketObserver::getConnection()); }));
    }

    // Holds the double's hashing thread, so that a request stays unanswered.
    void holdAnswers()
    {
        // TearDown opens the gate only when this flag is set. A promise hands out its future once,
        // so this may be called at most once per test.
        gateOpen = true;
        std::shared_future<void> opened = gate.get_future().share();
        // The posted task occupies the double's hashing thread until the gate opens, so a request
        // made meanwhile gets no answer.
        server->passwordHasher().post([opened] { opened.wait(); });
    }

    // Runs the game client's delivery, as the frame loop does, until the condition holds.
    template <class Condition>
    bool deliverUntil(Condition condition)
    {
        // Gives up after 20 seconds and returns false, so a missing answer fails the assertion
        // instead of hanging.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // One frame of 0.016 seconds delivers what has arrived. The 10 ms sleep gives the
            // server's threads time to answer.
            client->handle(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    boost::shared_ptr<gui::GuiLayout> layout(const std::string& name) { return layouts.at(name); }
    MyGUI::EditBox* box(const std::string& layoutName, const std::string& name)
    {
        return tolvek::findEditBox(*layout(layoutName), name);
    }
    std::string caption(const std::string& layoutName, const std::string& name)
    {
        return tolvek::findTextBox(*layout(layoutName), name)->getCaption().asUTF8();
    }
    void type(const std::string& layoutName, const std::string& name, const std::string& text)
    {
        tolvek::setTypedText(box(layoutName, name), text);
    }
    std::string typed(const std::string& layoutName, const std::string& name)
    {
        return tolvek::typedText(box(layoutName, name));
    }
    void clickOn(const std::string& layoutName, const std::string& name)
    {
        click(layout(layoutName)->findWidget(name));
    }

    // The saver's initializer uses this path, and members are built in declaration order, so it
    // must stay above saver. Each % becomes a random hex digit, giving every test its own folder.
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-windows-%%%%-%%%%");
    std::map<std::string, boost::shared_ptr<gui::GuiLayout>> layouts;
    std::unique_ptr<master_server::MasterServerDouble> server;
    boost::shared_ptr<network::TcpClient> tcp;
    std::promise<void> gate;
    bool gateOpen = false;

    // One client, shared by all handlers and the TCP connection of a test.
    boost::shared_ptr<tolvek_network::TolvekClient> client = boost::make_shared<tolvek_network::TolvekClient>(
        boost::make_shared<game_network::UdpPunchThroughClient>());
    boost::shared_ptr<tolvek::PlayerProfile> profile = boost::make_shared<tolvek::PlayerProfile>();
    // The saved login lives in the test's own folder, so each test starts without one.
    boost::shared_ptr<tolvek::LoginSaver> saver =
        boost::make_shared<tolvek::LoginSaver>((folder / "data.save").string());
    boost::shared_ptr<tolvek::ExitTrigger> exitTrigger = boost::make_shared<tolvek::ExitTrigger>();
    boost::shared_ptr<tolvek::GuiReturnBinding> bindings = boost::make_shared<tolvek::DefaultGuiReturnBinding>();

    boost::shared_ptr<tolvek::AutomaticLoginHandler> automaticLogin;
    boost::shared_ptr<tolvek::TitleWindowHandler> titleWindow;
    boost::shared_ptr<tolvek::ProfileWindowHandler> profileWindow;
    boost::shared_ptr<tolvek::LoginWindowHandler> loginWindow;
    boost::shared_ptr<tolvek::WarningMessageHandler> warning;
    boost::shared_ptr<tolvek::ResetPasswordWindowHandler> resetWindow;
    boost::shared_ptr<tolvek::RegisterWindowHandler> registerWindow;

private:
    // In the entry's order, once the layouts exist.
    void buildWindows()
    {
        automaticLogin = boost::make_shared<tolvek::AutomaticLoginHandler>(
            layout("Login.layout"), layout("Title.layout"), saver, profile, client);
        titleWindow = boost::make_shared<tolvek::TitleWindowHandler>(
            layout("Title.layout"), layout("Host.layout"), layout("Join.layout"), layout("Options.layout"),
            layout("Login.layout"), layout("Credits.layout"), client, exitTrigger, saver, profile);
        profileWindow =
            boost::make_shared<tolvek::ProfileWindowHandler>(layout("_Profile.layout"), profile, client, bindings);
        loginWindow = boost::make_shared<tolvek::LoginWindowHandler>(
            layout("Login.layout"), layout("Title.layout"), layout("Register.layout"), layout("Forgot.layout"),
            layout("Options.layout"), client, profile, exitTrigger, saver);
        // Built before resetWindow, which takes it.
        warning = boost::make_shared<tolvek::WarningMessageHandler>(layout("Warning.layout"));
        resetWindow =
            boost::make_shared<tolvek::ResetPasswordWindowHandler>(layout("Forgot.layout"), client, warning, bindings);
        registerWindow = boost::make_shared<tolvek::RegisterWindowHandler>(layout("Register.layout"),
                                                                           layout("Login.layout"), client, bindings);
    }
};


// A form that fails its rule sends nothing; a request without a connection to
// the master server leaves the window usable with the server-failure text.
TEST_F(AccountWindowsTest, LoginWithoutTheMasterServerShowsItsServerFailure)
{
    // This name fails the local rule, so no request is made and NO_MATCH is shown.
    type("Login.layout", "UsernameOrEmailEditbox", "ana-b");
    type("Login.layout", "PasswordEditbox", "secret");
    clickOn("Login.layout", "LoginButton");
    EXPECT_EQ(tolvek::texts::NO_MATCH, caption("Login.layout", "ErrorMessageTextbox"));

    // The password typed above is still in its box. With a valid name the request is made, fails
    // for lack of a connection, and leaves the window enabled.
    type("Login.layout", "UsernameOrEmailEditbox", NAME);
    clickOn("Login.layout", "LoginButton");
    EXPECT_EQ(tolvek::texts::LOGIN_FAILED, caption("Login.layout", "ErrorMessageTextbox"));
    EXPECT_TRUE(layout("Login.layout")->isEnabled());
}

TEST_F(AccountWindowsTest, ALostConnectionReenablesTheWaitingWindowWithItsServerFailure)
{
    connectToMaster();
    // With the answer held, the window stays disabled while it waits.
    holdAnswers();
    type("Login.layout", "UsernameOrEmailEditbox", NAME);
    type("Login.layout", "PasswordEditbox", PASSWORD);
    loginWindow->login();
    EXPECT_FALSE(layout("Login.layout")->isEnabled());

    // The disconnect takes effect on the next handle, which must re-enable the window and show the
    // failure.
    client->onDisconnected();
    client->handle(0.016f);
    EXPECT_TRUE(layout("Login.layout")->isEnabled());
    EXPECT_EQ(tolvek::texts::LOGIN_FAILED, caption("Login.layout", "ErrorMessageTextbox"));
}

// Remembered on request, privately; log-off forgets it and brings the login
// window back over the disabled title window, keeping the typed name.
TEST_F(AccountWindowsTest, LoginRemembersAndLogoffForgets)
{
    connectToMaster();
    type("Login.layout", "UsernameOrEmailEditbox", EMAIL);
    type("Login.layout", "PasswordEditbox", PASSWORD);
    clickOn("Login.layout", "RememberMeCheckbox");
    clickOn("Login.layout", "LoginButton");
    // The login window hides once the double's answer is delivered.
    ASSERT_TRUE(deliverUntil([&] { return !layout("Login.layout")->isVisible(); }));
    EXPECT_TRUE(layout("Title.layout")->isEnabled());
    EXPECT_EQ(NAME, profile->userName);
    EXPECT_EQ(EMAIL, profile->email);
    struct stat status;
    ASSERT_EQ(0, ::stat((folder / "data.save").c_str(), &status));
    // Only the owner may read and write the saved login: mode 0600, nothing for group or others.
    EXPECT_EQ(0600u, status.st_mode & 0777u);
    tolvek::LoginSaver read((folder / "data.save").string());
    ASSERT_TRUE(read.load());
    // The file keeps the text typed in the name box, here the e-mail, not the account name.
    EXPECT_EQ(EMAIL, read.userName);

    clickOn("Title.layout", "LogoffButton");
    EXPECT_FALSE(fs::exists(folder / "data.save"));
    EXPECT_EQ("", profile->userName);
    EXPECT_TRUE(layout("Login.layout")->isVisible());
    EXPECT_TRUE(layout("Title.layout")->isVisible());
    EXPECT_FALSE(layout("Title.layout")->isEnabled());
    // The e-mail typed at login stays in the name box. The password box is emptied and remember-me
    // is cleared.
    EXPECT_EQ(EMAIL, typed("Login.layout", "UsernameOrEmailEditbox"));
    EXPECT_EQ("", typed("Login.layout", "PasswordEditbox"));
    EXPECT_FALSE(layout("Login.layout")->findWidget("RememberMeCheckbox")->castType<MyGUI::Button>()->getStateSelected());
    // Waits until the double lists no user with an account, which is the server's side of the
    // log-off.
    EXPECT_TRUE(server->waitFor([](const master_server::MasterServerDouble::State& state) {
        for (const auto& user : state.users)
            if (!user.account.empty())
                return false;
        return true;
    }));
}

// Any refused login forgets the remembered one, also a login typed by hand.
TEST_F(AccountWindowsTest, AnAutomaticLoginRefusedDeletesTheRememberedLogin)
{
    connectToMaster();
    // The saved password differs from the one in accounts.txt, so the double refuses the automatic
    // login.
    saver->userName = NAME;
    saver->password = "changed elsewhere";
    ASSERT_TRUE(saver->save());
    automaticLogin->login();
    // The window is disabled while the request is out. Once the refusal arrives it is enabled
    // again, with the file deleted and NO_MATCH shown.
    EXPECT_FALSE(layout("Login.layout")->isEnabled());
    ASSERT_TRUE(deliverUntil([&] { return layout("Login.layout")->isEnabled(); }));
    EXPECT_FALSE(fs::exists(folder / "data.save"));
    EXPECT_EQ(tolvek::texts::NO_MATCH, caption("Login.layout", "ErrorMessageTextbox"));
}

TEST_F(AccountWindowsTest, ABadRememberedNameSendsNothingAndKeepsTheFile)
{
    connectToMaster();
    // This name fails the local rule, so nothing is sent. Unlike a refusal from the server, the
    // file stays.
    saver->userName = "ana-b";
    saver->password = "secret";
    ASSERT_TRUE(saver->save());
    automaticLogin->login();
    EXPECT_TRUE(layout("Login.layout")->isEnabled());
    EXPECT_TRUE(fs::exists(folder / "data.save"));
}

TEST_F(AccountWindowsTest, TheUserNameBoxKeepsAHundredBytes)
{
    // 101 bytes are cut to 100.
    type("Login.layout", "UsernameOrEmailEditbox", std::string(101, 'a'));
    loginWindow->onUsernameChanged();
    EXPECT_EQ(std::string(100, 'a'), typed("Login.layout", "UsernameOrEmailEditbox"));
    // Never inside a character.
    type("Login.layout", "UsernameOrEmailEditbox", std::string(99, 'a') + "\xc3\xbc");
    loginWindow->onUsernameChanged();
    // 99 bytes plus a two-byte character make 101. Cutting at 100 would split that character, so
    // the whole character goes and 99 bytes remain.
    EXPECT_EQ(std::string(99, 'a'), typed("Login.layout", "UsernameOrEmailEditbox"));
}

TEST_F(AccountWindowsTest, RegistrationShowsTakenNamesAndTheSuccessInTheLoginWindow)
{
    connectToMaster();
    clickOn("Login.layout", "RegisterButton");
    ASSERT_TRUE(layout("Register.layout")->isVisible());
    const auto fill = [&](const std::string& name, const std::string& email) {
        type("Register.layout", "UsernameEditbox", name);
        type("Register.layout", "EmailEditbox", email);
        type("Register.layout", "ConfirmEmailEditbox", email);
        type("Register.layout", "PasswordEditbox", "12345678");
        type("Register.layout", "ConfirmPasswordEditbox", "12345678");
    };
    // NAME is already in accounts.txt, so the double refuses it. The window comes back enabled
    // with the message built from the name.
    fill(NAME, "other@example.org");
    clickOn("Register.layout", "RegisterButton");
    ASSERT_TRUE(deliverUntil([&] { return layout("Register.layout")->isEnabled(); }));
    EXPECT_EQ(std::string("Username ") + NAME + " is already taken!", caption("Register.layout", "ErrorMessageTextbox"));

    // A name and e-mail the double does not know, so registration succeeds.
    fill("new_player", "new@example.org");
    clickOn("Register.layout", "RegisterButton");
    ASSERT_TRUE(deliverUntil([&] { return layout("Login.layout")->isVisible(); }));
    EXPECT_FALSE(layout("Register.layout")->isVisible());
    EXPECT_EQ(tolvek::texts::REGISTERED, caption("Login.layout", "ErrorMessageTextbox"));
    EXPECT_EQ("", typed("Register.layout", "UsernameEditbox"));
    // The registered name is carried into the login window's name box, while the register boxes
    // are emptied.
    EXPECT_EQ("new_player", typed("Login.layout", "UsernameOrEmailEditbox"));

    // Escape empties the boxes and goes back to the login window.
    clickOn("Login.layout", "RegisterButton");
    fill("typed_name", "typed@example.org");
    registerWindow->keyPressed(ESCAPE);
    EXPECT_FALSE(layout("Register.layout")->isVisible());
    EXPECT_TRUE(layout("Login.layout")->isVisible());
    EXPECT_EQ("", typed("Register.layout", "EmailEditbox"));
}

TEST_F(AccountWindowsTest, APasswordResetShowsTheWarningOverTheLoginWindow)
{
    connectToMaster();
    clickOn("Login.layout", "ForgotButton");
    ASSERT_TRUE(layout("Forgot.layout")->isVisible());
    EXPECT_FALSE(layout("Login.layout")->isVisible());
    // An e-mail with no account is refused, and the window comes back enabled.
    type("Forgot.layout", "EmailEditbox", "nobody@example.org");
    clickOn("Forgot.layout", "ResetPasswordButton");
    ASSERT_TRUE(deliverUntil([&] { return layout("Forgot.layout")->isEnabled(); }));
    EXPECT_EQ(tolvek::texts::NO_ACCOUNT_WITH_EMAIL, caption("Forgot.layout", "ErrorMessageTextbox"));

    type("Forgot.layout", "EmailEditbox", EMAIL);
    clickOn("Forgot.layout", "ResetPasswordButton");
    ASSERT_TRUE(deliverUntil([&] { return layout("Warning.layout")->isVisible(); }));
    EXPECT_FALSE(layout("Forgot.layout")->isVisible());
    EXPECT_TRUE(layout("Login.layout")->isVisible());
    // The login window is shown but stays disabled under the warning until OK is clicked.
    EXPECT_FALSE(layout("Login.layout")->isEnabled());
    EXPECT_EQ(tolvek::texts::PASSWORD_RESET, caption("Warning.layout", "WarningMessageTextbox"));
    clickOn("Warning.layout", "OkButton");
    EXPECT_TRUE(layout("Login.layout")->isEnabled());

    // Escape closes the window and keeps the typed e-mail.
    clickOn("Login.layout", "ForgotButton");
    resetWindow->keyPressed(ESCAPE);
    EXPECT_FALSE(layout("Forgot.layout")->isVisible());
    EXPECT_EQ(EMAIL, typed("Forgot.layout", "EmailEditbox"));
}

TEST_F(AccountWindowsTest, TheProfileChangesTheNameAndClosesWhenNothingChanges)
{
    connectToMaster();
    type("Login.layout", "UsernameOrEmailEditbox", NAME);
    type("Login.layout", "PasswordEditbox", PASSWORD);
    clickOn("Login.layout", "LoginButton");
    ASSERT_TRUE(deliverUntil([&] { return !layout("Login.layout")->isVisible(); }));

    layout("_Profile.layout")->show();
    EXPECT_EQ(NAME, caption("_Profile.layout", "UsernameTextbox"));
    EXPECT_EQ(EMAIL, caption("_Profile.layout", "EmailTextbox"));
    type("_Profile.layout", "PasswordEditbox", PASSWORD);
    clickOn("_Profile.layout", "OkButton");
    // Only the current password was typed, so there is nothing to change and OK closes the window
    // at once, without waiting for the server.
    EXPECT_FALSE(layout("_Profile.layout")->isVisible());

    layout("_Profile.layout")->show();
    type("_Profile.layout", "NewUsernameEditbox", "renamed_one");
    type("_Profile.layout", "NewUsernameConfirmationEditbox", "renamed_one");
    type("_Profile.layout", "PasswordEditbox", PASSWORD);
    clickOn("_Profile.layout", "OkButton");
    // Name changes must be confirmed and wait for the double's answer before the window closes.
    ASSERT_TRUE(deliverUntil([&] { return !layout("_Profile.layout")->isVisible(); }));
    EXPECT_EQ("renamed_one", profile->userName);
    EXPECT_EQ(EMAIL, profile->email);
    EXPECT_EQ("renamed_one", caption("_Profile.layout", "UsernameTextbox"));

    // The next change names the account by its new name.
    layout("_Profile.layout")->show();
    type("_Profile.layout", "NewPasswordEditbox", "another one");
    type("_Profile.layout", "NewPasswordConfirmationEditbox", "another one");
    // A wrong current password makes the double refuse, and the window comes back enabled with
    // WRONG_PASSWORD.
    type("_Profile.layout", "PasswordEditbox", "wrong password");
    clickOn("_Profile.layout", "OkButton");
    ASSERT_TRUE(deliverUntil([&] { return layout("_Profile.layout")->isEnabled(); }));
    EXPECT_EQ(tolvek::texts::WRONG_PASSWORD, caption("_Profile.layout", "ErrorMessageTextbox"));
    profileWindow->keyPressed(ESCAPE);
    EXPECT_FALSE(layout("_Profile.layout")->isVisible());
}

TEST_F(AccountWindowsTest, TheTitleWindowsButtonsWorkOnlyOnceLoggedIn)
{
    // The login window still lies over the disabled title from SetUp, so this click must be
    // ignored and handle returns true.
    clickOn("Title.layout", "ExitButton");
    EXPECT_TRUE(exitTrigger->handle(0.05f)) << "a disabled title window takes no clicks";

    // Puts the windows in their logged-in state without any server.
    layout("Login.layout")->hide(true);
    layout("Title.layout")->enable();
    clickOn("Title.layout", "OptionsButton");
    // Options replaces the title, and hiding options brings the title back enabled.
    EXPECT_FALSE(layout("Title.layout")->isVisible());
    layout("Options.layout")->hide(true);
    EXPECT_TRUE(layout("Title.layout")->isVisible());
    EXPECT_TRUE(layout("Title.layout")->isEnabled());

    clickOn("Title.layout", "ExitButton");
    clickOn("Title.layout", "ExitButton");
    // After two clicks on the enabled title's exit button, handle returns false, the reverse of
    // the first check.
    EXPECT_FALSE(exitTrigger->handle(0.05f));
}

} // namespace account_windows_test
