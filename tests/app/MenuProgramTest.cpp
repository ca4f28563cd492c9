// The menu background in the real program: behind the login window the
// cellar is drawn where no window covers it, and a picture of the whole
// screen is kept beside the tests.

#include <memory>
#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "app/GameCopy.h"
#include "app/ProgramRun.h"

namespace fs = boost::filesystem;
using program_test::ProgramRun;
using program_test::readFile;
using program_test::Rectangle;
using program_test::waitFor;

namespace menu_program_test
{

// Right of the login window and below the message log: the cellar's lit wall.
const Rectangle BESIDE_THE_WINDOWS{1000, 250, 300, 350};

class MenuProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        masterPort = program_test::startMasterOnAccounts(master, folder, {});
        ASSERT_NE(-1, masterPort) << masterOutput();
    }

    void TearDown() override
    {
        player.reset();
        master.reset();
        fs::remove_all(folder);
    }

    std::string masterOutput() const { return readFile(folder / "master.txt"); }

    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-menu-%%%%-%%%%");
    std::unique_ptr<ProgramRun> master;
    int masterPort = 0;
    std::unique_ptr<program_test::GameCopy> player;
};


// No crosshair is drawn over the menus' windows.
TEST_F(MenuProgramTest, TheCellarIsDrawnBehindTheLoginWindow)
{
    player.reset(new program_test::GameCopy(folder / "player"));
    player->start(masterPort);
    ASSERT_TRUE(player->waitForLoginWindow()) << player->console();
    // The flicker dims the light now and then; the wall shows between fades.
    EXPECT_TRUE(waitFor(10, [&] { return player->brightness(BESIDE_THE_WINDOWS) > 10; }))
        << player->brightness(BESIDE_THE_WINDOWS);
    player->keepScreenshot("menu-login.png");
    const Rectangle mark{program_test::MARK_LEFT, program_test::MARK_TOP, program_test::MARK_SIDE,
                         program_test::MARK_SIDE};
    EXPECT_LT(program_test::markContrast(player->pixels(mark)), 25);
}

} // namespace menu_program_test
