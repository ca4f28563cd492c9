/*
 * Starts the game as its own process in a fresh temporary folder whose plug-in list names only a
 * plug-in that crashes while the renderer loads it, waits for the process to end, and checks that
 * exactly one dump was written. The temporary folder is removed by its destructor however the test
 * leaves, including through a failed ASSERT. The run's console and log are attached to failure
 * messages, so a failing run shows what the program printed.
 */
#include <fstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "app/ProgramRun.h"

namespace fs = boost::filesystem;
using program_test::ProgramRun;
using program_test::readFile;

namespace
{

// The longest waitForExit waits; the test reads a result of -1 as the program still running when
// this time is up.
const double EXIT_SECONDS = 90;

// Lists the entries directly inside the folder, without recursing; an absent folder gives an empty
// list rather than letting directory_iterator throw.
std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    if (fs::is_directory(folder))
    {
        for (const auto& entry : fs::directory_iterator(folder))
            found.push_back(entry.path());
    }
    return found;
}

// Each % in the pattern becomes a random hex digit, so runs side by side get different folders;
// only the path is made here, and the test creates what it needs inside it.
struct TemporaryFolder
{
    ~TemporaryFolder() { fs::remove_all(path); }
    const fs::path path = fs::temp_directory_path() / fs::unique_path("ombrix-crash-start-%%%%-%%%%");
};

// The player's plug-in list names a plug-in that crashes as the renderer
// loads it, the first thing the renderer does: the crash is captured all the same.
TEST(CrashCaptureTest, ACrashDuringRendererStartLeavesOneDump)
{
    const TemporaryFolder temporary;
    const fs::path& folder = temporary.path;
    const fs::path work = folder / "work";
    const fs::path setup = folder / "programdata" / "Ombrix" / "Setup";
    fs::create_directories(work);
    fs::create_directories(setup);
    fs::create_symlink(OMBRIX_GAME_DATA, work / "OmbrixData");
    std::ofstream((setup / "plugins.cfg").string())
        << "PluginFolder=" << OMBRIX_CRASH_PLUGIN_FOLDER << "\nPlugin=Plugin_CrashOnStart.so\n";

    // PROGRAMDATA points the program at the temporary programdata folder, so the plugins.cfg
    // written above under Ombrix/Setup is the one it finds.
    ProgramRun run(work,
                   {"PROGRAMDATA=" + (folder / "programdata").string(), "OMBRIX_MASTER_HOST=127.0.0.1",
                    "OMBRIX_UPNP=0", "LP_NUM_THREADS=1"});
    const int exit = run.waitForExit(EXIT_SECONDS);
    EXPECT_NE(-1, exit) << "the crash ends the program";
    EXPECT_NE(0, exit) << readFile(work / "console.txt");

    const std::vector<fs::path> dumps = filesIn(work / "CrashReports");
    // Exactly one dump: none and several both fail, and ASSERT stops the test before dumps[0] is
    // read from an empty list.
    ASSERT_EQ(1u, dumps.size()) << readFile(work / "console.txt") << readFile(work / "Ombrix.log");
    EXPECT_EQ(".dmp", dumps[0].extension().string());
    EXPECT_NE(std::string::npos, readFile(dumps[0]).find("signal 11"));
}

} // namespace
