#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include "app/ProgramRun.h"
#include "engine/network/network/Serialization.h"
#include "game/session/TolvekSave.h"

namespace fs = boost::filesystem;
using program_test::ProgramRun;
using program_test::readFile;
using program_test::waitFor;

namespace
{

// Where the login window's widgets are drawn on the 1366 x 768 screen.
struct Area
{
    int left, top, width, height;
    int centreX() const { return left + width / 2; }
    int centreY() const { return top + height / 2; }
};
const Area LOGIN_BUTTON{463, 468, 210, 40};
const Area REGISTER_BUTTON{693, 468, 210, 40};
const Area OPTIONS_BUTTON{463, 520, 210, 40};
const Area ERROR_TEXT{463, 410, 440, 50};
const Area EXIT_BUTTON{693, 520, 210, 40};

const std::string PLUGIN_LIST = std::string("PluginFolder=") + OMBRIX_OGRE_PLUGIN_FOLDER +
                                "\nPlugin=RenderSystem_GL\nPlugin=Plugin_ParticleFX"
                                "\nPlugin=Plugin_OctreeSceneManager\nPlugin=Codec_STBI\n";
const std::string ERROR_CONSOLE =
    "\nOmbrix closed due to an error!If this was unexpected, send the content of the file Ombrix.log under the game "
    "folder to support@ombrix.example with the title \"Ombrix Error File\".\n";

// The stage database prints each stage as the lobby is built.
const std::string STAGE_LIST_LINE = "\nID: 0 - Stage: ";

// Start-up under the sanitizers and software rendering can be slow on a busy
// machine; the program is given ample time to show its first window.
const double START_SECONDS = 90;
const double EXIT_SECONDS = 30;

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(work);
        fs::create_directories(programData);
        fs::create_symlink(OMBRIX_GAME_DATA, work / "OmbrixData");
        // Bound but not listening: a master server that refuses connections,
        // unless a test starts one.
        refusingServer.open(boost::asio::ip::tcp::v4());
        refusingServer.bind(boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
        masterPort = refusingServer.local_endpoint().port();
    }

    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> environment() const
    {
        // One drawing thread: the other test programs run beside this one.
        return {"PROGRAMDATA=" + programData.string(), "DISPLAY=" + display.name(),
                "OMBRIX_MASTER_HOST=127.0.0.1", "OMBRIX_MASTER_PORT=" + std::to_string(masterPort), "OMBRIX_UPNP=0",
                "LP_NUM_THREADS=1"};
    }

    // The options button works in every start, so its face is always lit.
    bool loginWindowShown() { return brightness(OPTIONS_BUTTON) > 40; }

    int errorTextPixels()
    {
        return display.countRedPixels(ERROR_TEXT.left, ERROR_TEXT.top, ERROR_TEXT.width, ERROR_TEXT.height);
    }

    bool masterSaid(const std::string& text) const
    {
        return readFile(work / "master.txt").find(text) != std::string::npos;
    }

    // The input library hands a press that arrives in the same read as the
    // move to the widget under the pointer's old place, so the press waits
    // until the program has drawn the button hovered.
    void click(const Area& button)
    {
        const double plain = brightness(button);
        display.moveTo(button.centreX(), button.centreY());
        EXPECT_TRUE(waitFor(EXIT_SECONDS, [&] { return brightness(button) > plain; })) << "never drawn hovered";
        display.pressButton();
    }

    // The button's face, away from its caption.
    double brightness(const Area& button)
    {
        return display.brightness(button.left + 4, button.top + 4, 20, button.height - 8);
    }

    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-program-%%%%-%%%%");
    const fs::path work = folder / "work";
    const fs::path programData = folder / "programdata";
    const fs::path ombrix = programData / "Ombrix";
    program_test::PrivateDisplay display;
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor refusingServer{io};
    int masterPort = 0;
};

std::vector<fs::path> screenshots(const fs::path& folder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.push_back(entry.path());
    return found;
}

// The settings file a first start writes.
std::string defaultSettingsFile()
{
    tolvek::TolvekSave defaults("");
    defaults.resetDefaults();
    std::string bytes;
    network::serialize(defaults, bytes);
    return bytes;
}

// The local ports of the UDP sockets the process holds, from the socket table
// of its own network.
std::set<int> udpPortsOf(pid_t process)
{
    const fs::path proc = fs::path("/proc") / std::to_string(process);
    std::set<std::string> inodes;
    boost::system::error_code error;
    for (fs::directory_iterator entry(proc / "fd", error), end; !error && entry != end; entry.increment(error))
    {
        const std::string target = fs::read_symlink(entry->path(), error).string();
        if (target.compare(0, 8, "socket:[") == 0)
            inodes.insert(target.substr(8, target.size() - 9));
    }
    std::set<int> ports;
    std::istringstream table(readFile(proc / "net" / "udp"));
    std::string line;
    std::getline(table, line); // the headings
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, resends, user, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> resends >> user >> timeout >> inode;
        if (inodes.count(inode))
            ports.insert(std::stoi(local.substr(local.find(':') + 1), nullptr, 16));
    }
    return ports;
}

// Starts the program in a network of its own, whose ports nobody else on this
// machine can hold, when the system lets a user make one.
const char* const OWN_NETWORK_SHELL = "PATH=$PATH:/usr/sbin:/sbin; ip link set lo up && exec \"$0\"";

bool ownNetworkAvailable()
{
    const pid_t probe = fork();
    if (probe == 0)
    {
        execl("/usr/bin/unshare", "unshare", "-rn", "/bin/sh", "-c", OWN_NETWORK_SHELL, "/bin/true",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = -1;
    return probe > 0 && waitpid(probe, &status, 0) == probe && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool udpPortFree(unsigned short port)
{
    boost::asio::io_context io;
    boost::asio::ip::udp::socket socket(io);
    boost::system::error_code error;
    socket.open(boost::asio::ip::udp::v4(), error);
    socket.bind(boost::asio::ip::udp::endpoint(boost::asio::ip::udp::v4(), port), error);
    return !error;
}

// Width and height from a PNG file's header.
bool pngSize(const std::string& content, std::uint32_t& width, std::uint32_t& height)
{
    if (content.size() < 24 || content.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return false;
    auto number = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = (value << 8) | std::uint8_t(content[i]);
        return value;
    };
    width = number(16);
    height = number(20);
    return true;
}

// Checks that the picture is a whole PNG of the window and keeps it beside the
// tests for a look at the window.
void keepPicture(const fs::path& picture, const std::string& keptName)
{
    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE(waitFor(5, [&] { return pngSize(readFile(picture), width, height); }));
    EXPECT_EQ(1366u, width);
    EXPECT_EQ(768u, height);
    fs::copy_file(picture, fs::current_path() / keptName, fs::copy_option::overwrite_if_exists);
}

} // namespace

// The first start on a clean machine, with no master server: the folders and
// the plug-in list appear, the login window turns into the server-down notice
// whose only working control is exit, and print-screen saves the window.
TEST_F(ProgramTest, FirstStartWithoutMasterServerShowsServerDownAndExits)
{
    ProgramRun run(work, environment());
    ASSERT_TRUE(waitFor(START_SECONDS, [&] { return loginWindowShown() || !run.isRunning(); }))
        << readFile(work / "console.txt") << readFile(work / "Ombrix.log");
    ASSERT_TRUE(run.isRunning()) << readFile(work / "console.txt");

    EXPECT_GT(errorTextPixels(), 50);
    for (const char* name : {"Setup", "Save", "Screenshots"})
        EXPECT_TRUE(fs::is_directory(ombrix / name)) << name;
    EXPECT_EQ(PLUGIN_LIST, readFile(ombrix / "Setup" / "plugins.cfg"));
    EXPECT_EQ(defaultSettingsFile(), readFile(ombrix / "Save" / "tolvek.save"));
    EXPECT_TRUE(fs::exists(work / "Ombrix.log"));

    // Disabled buttons are drawn darker than the working ones.
    for (const Area& button : {LOGIN_BUTTON, REGISTER_BUTTON})
        EXPECT_LT(brightness(button), brightness(OPTIONS_BUTTON) * 0.9);

    // Options does nothing here: after the click the program still answers
    // print-screen, in a later second than its first picture (pictures of one
    // second share a name), and still shows the notice.
    click(OPTIONS_BUTTON);
    display.pressKey(XK_Print);
    ASSERT_TRUE(waitFor(10, [&] { return !screenshots(ombrix / "Screenshots").empty(); }));
    EXPECT_TRUE(waitFor(10, [&] {
        display.pressKey(XK_Print);
        return screenshots(ombrix / "Screenshots").size() == 2;
    })) << readFile(work / "console.txt");
    EXPECT_GT(errorTextPixels(), 50);
    ASSERT_TRUE(run.isRunning());
    const fs::path picture = screenshots(ombrix / "Screenshots").front();
    EXPECT_EQ(0u, picture.filename().string().find("Screenshot-"));
    EXPECT_EQ(".png", picture.extension().string());
    keepPicture(picture, "login-server-down.png");

    // A picture that cannot be written, its folder gone, is only logged: the
    // window stays and still answers.
    fs::remove_all(ombrix / "Screenshots");
    display.pressKey(XK_Print);
    EXPECT_TRUE(waitFor(10, [&] {
        return readFile(work / "Ombrix.log").find("could not be saved") != std::string::npos || !run.isRunning();
    })) << readFile(work / "Ombrix.log");
    ASSERT_TRUE(run.isRunning()) << readFile(work / "console.txt");
    EXPECT_GT(errorTextPixels(), 50);

    // Exit ends the program normally.
    click(EXIT_BUTTON);
    EXPECT_EQ(0, run.waitForExit(EXIT_SECONDS)) << readFile(work / "console.txt");
    // Start-up stopped before the game's handlers and windows: the stage list,
    // printed as the lobby is built, never came.
    EXPECT_EQ(std::string::npos, readFile(work / "console.txt").find(STAGE_LIST_LINE)) << readFile(work / "console.txt");
}

// A later start against the master-server double: the player's own plug-in
// list is left alone, a removed folder comes back, the login window stays
// usable, the master server's greeting is answered over UDP, and the system's
// termination request ends the program normally.
TEST_F(ProgramTest, LaterStartWithMasterServerKeepsEditedPluginListAndLeavesLoginEnabled)
{
    fs::create_directories(ombrix / "Setup");
    fs::create_directories(ombrix / "Save");
    const std::string edited = PLUGIN_LIST + "# the player's own line\n";
    {
        std::ofstream list((ombrix / "Setup" / "plugins.cfg").string());
        list << edited;
    }
    std::unique_ptr<ProgramRun> master;
    masterPort = startMasterDouble(master, {"127.0.0.1"}, work);
    ASSERT_NE(-1, masterPort) << readFile(work / "master.txt");

    ProgramRun run(work, environment());
    ASSERT_TRUE(waitFor(START_SECONDS, [&] { return loginWindowShown() || !run.isRunning(); }))
        << readFile(work / "console.txt");
    ASSERT_TRUE(run.isRunning()) << readFile(work / "console.txt") << readFile(work / "Ombrix.log");
    EXPECT_EQ(edited, readFile(ombrix / "Setup" / "plugins.cfg"));
    EXPECT_TRUE(fs::is_directory(ombrix / "Screenshots"));

    for (const Area& button : {LOGIN_BUTTON, REGISTER_BUTTON})
        EXPECT_EQ(brightness(OPTIONS_BUTTON), brightness(button));
    EXPECT_EQ(0, errorTextPixels());
    // The greeting's id comes back in the UDP handshake.
    EXPECT_TRUE(waitFor(EXIT_SECONDS, [&] { return masterSaid("reached over UDP"); }))
        << readFile(work / "master.txt") << readFile(work / "console.txt");
    display.pressKey(XK_Print);
    ASSERT_TRUE(waitFor(10, [&] { return !screenshots(ombrix / "Screenshots").empty(); }));
    keepPicture(screenshots(ombrix / "Screenshots").front(), "login-window.png");

    run.terminate();
    EXPECT_EQ(0, run.waitForExit(EXIT_SECONDS)) << readFile(work / "console.txt");
    // With the master server there, the game's windows were built.
    EXPECT_NE(std::string::npos, readFile(work / "console.txt").find(STAGE_LIST_LINE)) << readFile(work / "console.txt");
    // Every sound went before the audio library closed at exit.
    EXPECT_EQ(std::string::npos, readFile(work / "console.txt").find("not closed")) << readFile(work / "console.txt");
    // Every material and texture the start asked for was there: none was stood in for.
    const std::string log = readFile(work / "Ombrix.log");
    EXPECT_EQ(std::string::npos, log.find("Can't assign material")) << log;
    EXPECT_EQ(std::string::npos, log.find("Texture 'Warning'")) << log;
    master->terminate();
    EXPECT_EQ(0, master->waitForExit(EXIT_SECONDS));
}

// Another program holds the probed UDP port: start-up ends with the console
// message, the reason goes to the log, and the program still returns 0.
TEST_F(ProgramTest, TakenProbePortEndsStartUpWithTheConsoleMessage)
{
    boost::asio::ip::udp::socket holder(io);
    holder.open(boost::asio::ip::udp::v4());
    holder.bind(boost::asio::ip::udp::endpoint(boost::asio::ip::udp::v4(), 44555));

    ProgramRun run(work, environment());
    EXPECT_EQ(0, run.waitForExit(EXIT_SECONDS));
    EXPECT_EQ(ERROR_CONSOLE, readFile(work / "console.txt"));
    EXPECT_NE(std::string::npos, readFile(work / "Ombrix.log").find("already in use"));
    EXPECT_FALSE(fs::exists(ombrix)) << "start-up goes no further than the probe";
}

// With the fixed port switched on in the settings, the game's UDP peer listens
// on that port, here the default 55888, and the settings file stays as it was.
TEST_F(ProgramTest, TheGameListensOnTheFixedPortFromTheSettings)
{
    fs::create_directories(ombrix / "Save");
    const fs::path settingsFile = ombrix / "Save" / "tolvek.save";
    {
        tolvek::TolvekSave settings(settingsFile.string());
        settings.resetDefaults();
        settings.useFixedPort = true;
        settings.save();
    }
    const std::string saved = readFile(settingsFile);
    const int fixedPort = 55888;

    // With the port free here the master-server double listens beside the
    // program; with it taken the program gets a network of its own, where only
    // its socket table tells.
    std::unique_ptr<ProgramRun> run;
    std::unique_ptr<ProgramRun> master;
    const bool portFree = udpPortFree(fixedPort);
    if (portFree)
    {
        masterPort = startMasterDouble(master, {"127.0.0.1"}, work);
        ASSERT_NE(-1, masterPort) << readFile(work / "master.txt");
        run.reset(new ProgramRun(work, environment()));
    }
    else
    {
        if (!ownNetworkAvailable())
            GTEST_SKIP() << "UDP port " << fixedPort << " is taken on this machine and no private network is allowed";
        run.reset(new ProgramRun("/usr/bin/unshare", {"-rn", "/bin/sh", "-c", OWN_NETWORK_SHELL, OMBRIX_PROGRAM}, work,
                                 environment(), "console.txt"));
    }
    EXPECT_TRUE(waitFor(START_SECONDS, [&] { return udpPortsOf(run->id()).count(fixedPort) || !run->isRunning(); }));
    EXPECT_EQ(1u, udpPortsOf(run->id()).count(fixedPort)) << readFile(work / "console.txt");
    // The master server sees the game's UDP come from that port.
    if (portFree)
    {
        EXPECT_TRUE(waitFor(START_SECONDS, [&] {
            return masterSaid("reached over UDP from 127.0.0.1:" + std::to_string(fixedPort)) || !run->isRunning();
        })) << readFile(work / "master.txt") << readFile(work / "console.txt");
    }
    EXPECT_EQ(saved, readFile(settingsFile));

    run->terminate();
    EXPECT_EQ(0, run->waitForExit(EXIT_SECONDS)) << readFile(work / "console.txt");
    if (master)
    {
        master->terminate();
        EXPECT_EQ(0, master->waitForExit(EXIT_SECONDS));
    }
}
