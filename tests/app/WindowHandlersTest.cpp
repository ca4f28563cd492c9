/*
 * Tests the login window's server-down handler and the warning window's handler on layouts loaded
 * by the GUI fixture. The server-down handler disables every login control except options,
 * remember-me and exit, and it shows a maintenance message. Its exit button requests an exit
 * through the shared ExitTrigger. The warning handler shows its text and disables the calling
 * layout until OK is clicked. Each handler throws runtime_error when its layout lacks the widgets
 * it binds to.
 */
#include <string>

#include <boost/make_shared.hpp>
#include <MyGUI.h>

#include "game/accounts/ExitTrigger.h"
#include "app/tolvek/ServerDownWindowHandler.h"
#include "game/accounts/WarningMessageHandler.h"
#include "engine/media/gui/GuiFixture.h"

namespace
{

class WindowHandlersTest : public fixtures::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Login is shown so the tests can check that the handlers leave it visible; the warning
        // layout stays hidden until a handler shows it.
        login = guiSystem->loadLayout("Login.layout");
        login->show();
        warning = guiSystem->loadLayout("Warning.layout");
    }

    MyGUI::Widget* loginWidget(const std::string& name) const { return login->findWidget(name); }

    std::string caption(const boost::shared_ptr<gui::GuiLayout>& layout, const std::string& name) const
    {
        return layout->findWidget(name)->castType<MyGUI::TextBox>()->getCaption().asUTF8();
    }

    boost::shared_ptr<gui::GuiLayout> login;
    boost::shared_ptr<gui::GuiLayout> warning;
    // Shared with the server-down handler, which requests the exit on it; the test reads the
    // outcome through handle.
    boost::shared_ptr<tolvek::ExitTrigger> exitTrigger = boost::make_shared<tolvek::ExitTrigger>();
};

TEST_F(WindowHandlersTest, ServerDownLeavesOnlyTheExitWorkingAndNothingDanglesAfterIt)
{
    {
        // The inner scope destroys the handler before the click at the end, while the layout and
        // its widgets live on.
        tolvek::ServerDownWindowHandler serverDown(login, exitTrigger);
        for (const char* name :
             {"LoginButton", "RegisterButton", "ForgotButton", "UsernameOrEmailEditbox", "PasswordEditbox"})
            EXPECT_FALSE(loginWidget(name)->getEnabled()) << name;
        for (const char* name : {"OptionsButton", "RememberMeCheckbox", "ExitButton"})
            EXPECT_TRUE(loginWidget(name)->getEnabled()) << name;
        EXPECT_EQ("Server is currently down for maintenance...", caption(login, "ErrorMessageTextbox"));
        EXPECT_TRUE(login->isVisible());

        // Options stays enabled but does not request an exit, so the loop keeps running.
        click(loginWidget("OptionsButton"));
        EXPECT_TRUE(exitTrigger->handle(0.05f));
        click(loginWidget("ExitButton"));
        // After the exit button's request, a 0.05 tick is enough to end the loop.
        EXPECT_FALSE(exitTrigger->handle(0.05f));
    }
    // The widgets outlive the handler and must no longer reach it.
    click(loginWidget("ExitButton"));
}

TEST_F(WindowHandlersTest, ServerDownNeedsTheLoginWidgets)
{
    // The warning layout has none of the login widgets, so the constructor throws.
    EXPECT_THROW(tolvek::ServerDownWindowHandler(warning, exitTrigger), std::runtime_error);
    // A failed start binds nothing.
    EXPECT_NO_THROW(click(warning->findWidget("OkButton")));
}

TEST_F(WindowHandlersTest, WarningDisablesItsCallerUntilOk)
{
    tolvek::WarningMessageHandler handler(warning);
    const std::string text = "Your password was reset.\nCheck your email to retrieve it.";
    // Given a caller, show disables it until OK is clicked and re-enables it then, as the checks
    // below confirm.
    handler.show(text, login);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_FALSE(login->isEnabled());
    EXPECT_EQ(text, caption(warning, "WarningMessageTextbox"));

    click(warning->findWidget("OkButton"));
    EXPECT_FALSE(warning->isVisible());
    EXPECT_TRUE(login->isEnabled());
    EXPECT_TRUE(login->isVisible());
}

TEST_F(WindowHandlersTest, WarningWithoutCallerOnlyShowsAndHides)
{
    tolvek::WarningMessageHandler handler(warning);
    // An empty caller pointer means no layout is disabled or re-enabled.
    handler.show("Something happened", boost::shared_ptr<gui::GuiLayout>());
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(login->isEnabled());
    click(warning->findWidget("OkButton"));
    EXPECT_FALSE(warning->isVisible());
    EXPECT_TRUE(login->isEnabled());
}

TEST_F(WindowHandlersTest, WarningNeedsItsWidgets)
{
    // The login layout lacks the warning window's widgets.
    EXPECT_THROW(tolvek::WarningMessageHandler handler(login), std::runtime_error);
}

} // namespace
