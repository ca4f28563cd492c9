// The real program on a machine without a sound device, beside a copy with
// one: at the login window it says once, on the console and in its log, that
// it runs without sound, and then costs about the processor time and the
// console of the copy with sound; it ends normally.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "app/GameCopy.h"
#include "app/ProgramRun.h"

namespace fs = boost::filesystem;
using program_test::GameCopy;
using program_test::ProgramRun;
using program_test::readFile;

namespace no_sound_device_program_test
{

// The audio library is given no driver that can open a device, as on a
// machine without a sound card.
const char* const NO_DEVICE_DRIVERS = "ALSOFT_DRIVERS=no-such-driver";
const char* const NULL_DEVICE_DRIVERS = "ALSOFT_DRIVERS=null";
const char* const NO_DEVICE_LINE = "No sound device could be opened";
// A stream thread retrying without a device wrote gigabytes and kept a
// processor busy: a window this long tells either apart from a quiet copy.
const std::chrono::seconds MEASURED(20);
const std::uintmax_t CONSOLE_LIMIT = 8 * 1024;
const double EXIT_SECONDS = 30;

// The processor time the process has used so far, in seconds.
double processorSeconds(pid_t process)
{
    const std::string stat = readFile(fs::path("/proc") / std::to_string(process) / "stat");
    // The fields after the program's name: state is the first, user and system time the 12th and 13th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int index = 1; index <= 13 && fields >> field; ++index)
    {
        if (index == 12)
            user = std::stoull(field);
        else if (index == 13)
            system = std::stoull(field);
    }
    return double(user + system) / sysconf(_SC_CLK_TCK);
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

// A flood's beginning is enough to tell what it was.
std::string beginning(const fs::path& file)
{
    std::ifstream in(file.string(), std::ios::binary);
    std::string start(2000, '\0');
    in.read(&start[0], start.size());
    start.resize(in.gcount());
    return start;
}

class NoSoundDeviceProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        masterPort = program_test::startMasterOnAccounts(master, folder, {});
        ASSERT_NE(-1, masterPort) << readFile(folder / "master.txt");
    }

    void TearDown() override
    {
        withSound.reset();
        withoutDevice.reset();
        master.reset();
        fs::remove_all(folder);
    }

    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-nosound-%%%%-%%%%");
    std::unique_ptr<ProgramRun> master;
    int masterPort = 0;
    std::unique_ptr<GameCopy> withSound;
    std::unique_ptr<GameCopy> withoutDevice;
};

TEST_F(NoSoundDeviceProgramTest, WithoutADeviceTheLoginWindowRunsSilentAndSaysSoOnce)
{
    withSound.reset(new GameCopy(folder / "with-sound"));
    withSound->start(masterPort, {NULL_DEVICE_DRIVERS});
    ASSERT_TRUE(withSound->waitForLoginWindow()) << withSound->console();
    // The second copy starts once the first is past its port probe.
    withoutDevice.reset(new GameCopy(folder / "without-device"));
    withoutDevice->start(masterPort, {NO_DEVICE_DRIVERS});
    const fs::path silentConsole = withoutDevice->work / "console.txt";
    ASSERT_TRUE(withoutDevice->waitForLoginWindow()) << beginning(silentConsole);

    // Both copies stand at their login windows side by side for the same time.
    const double withSoundBefore = processorSeconds(withSound->run->id());
    const double withoutDeviceBefore = processorSeconds(withoutDevice->run->id());
    std::this_thread::sleep_for(MEASURED);
    const double withSoundUsed = processorSeconds(withSound->run->id()) - withSoundBefore;
    const double withoutDeviceUsed = processorSeconds(withoutDevice->run->id()) - withoutDeviceBefore;
    std::printf("Processor seconds over %d s at the login window: %.1f with sound, %.1f without a device\n",
                int(MEASURED.count()), withSoundUsed, withoutDeviceUsed);
    // Without a device nothing mixes or streams sound, so the copy without one
    // should cost no more; the margin is for two copies on a busy machine.
    EXPECT_LT(withoutDeviceUsed, withSoundUsed * 1.25 + 0.5);

    // A flooded console is not read whole: the copy is killed with the test.
    const std::uintmax_t consoleBytes = fs::file_size(silentConsole);
    std::printf("Console bytes: %ju with sound, %ju without a device\n",
                fs::file_size(withSound->work / "console.txt"), consoleBytes);
    ASSERT_LT(consoleBytes, CONSOLE_LIMIT) << beginning(silentConsole);

    for (GameCopy* copy : {withSound.get(), withoutDevice.get()})
    {
        copy->run->terminate();
        EXPECT_EQ(0, copy->run->waitForExit(EXIT_SECONDS)) << copy->console();
        EXPECT_EQ(std::string::npos, copy->console().find("not closed")) << copy->console();
    }
    EXPECT_EQ(1u, count(readFile(silentConsole), NO_DEVICE_LINE)) << readFile(silentConsole);
    EXPECT_EQ(1u, count(readFile(withoutDevice->work / "Ombrix.log"), NO_DEVICE_LINE));
    EXPECT_EQ(0u, count(withSound->console(), NO_DEVICE_LINE));
}

} // namespace no_sound_device_program_test
