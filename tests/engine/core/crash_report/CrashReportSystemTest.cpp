/*
 * Forks children that crash on purpose, then inspects what the crash report system leaves in the
 * child's working folder. It checks the dump files under CrashReports, the lines that observers
 * append to reports.txt, and the child's redirected stdout. SetUp makes a fresh temporary folder
 * for each test and TearDown removes it. crashInChild returns the signal that ended the child.
 */
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/crash_report/CrashReportSystem.h"

namespace fs = boost::filesystem;

namespace
{

// Records each report in a file, since the crashing child cannot answer otherwise.
class RecordingObserver : public crash_report::CrashReportObserver
{
public:
    explicit RecordingObserver(std::string tag) : tag(tag) {}
    void onCrashReport(const std::string& folder, const std::string& fileName) override
    {
        // The path is relative to the child's working folder, and appending keeps each observer's
        // line in call order.
        std::ofstream("reports.txt", std::ios::app) << tag << " " << folder << " " << fileName << "\n";
    }

private:
    std::string tag;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each crash happens in a child process started in a fresh folder, so the test
// program's own signal handlers stay untouched.
class CrashReportSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // unique_path replaces each % with a random hex digit, so tests do not share folders.
        folder = fs::temp_directory_path() / fs::unique_path("ombrix-crash-%%%%-%%%%");
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs body in a child inside the folder; returns the signal that ended it.
    int crashInChild(const std::function<void()>& body)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            // Exit codes 100 and 101 mark failed setup; they are not signals, so crashInChild
            // returns -1.
            if (chdir(folder.c_str()) != 0)
                _exit(100);
            // stdout is redirected so the test can read what the crash handling printed.
            if (!freopen("stdout.txt", "w", stdout))
                _exit(101);
            body();
            _exit(0); // not reached when the body crashes
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Returns -1 when the child exited normally.
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }

    std::vector<std::string> dumps() const
    {
        std::vector<std::string> names;
        const fs::path reports = folder / "CrashReports";
        if (fs::is_directory(reports))
            for (const auto& entry : fs::directory_iterator(reports))
                names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder;
};

} // namespace

TEST_F(CrashReportSystemTest, ACrashWritesOneDumpAndTellsEachObserverOnce)
{
    const int signal = crashInChild([] {
        crash_report::CrashReportSystem::getInstance();
        crash_report::CrashReportSystem::addObserver(boost::make_shared<RecordingObserver>("first"));
        crash_report::CrashReportSystem::addObserver(boost::make_shared<RecordingObserver>("second"));
        std::raise(SIGSEGV);
    });
    // After reporting, the process still ends with the original signal.
    EXPECT_EQ(signal, SIGSEGV) << "the crash still ends the process";

    const auto names = dumps();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(fs::path(names[0]).extension(), ".dmp");
    // Each observer is told once, in the order it was added, with the folder "./CrashReports/" and
    // the dump's file name.
    EXPECT_EQ(readFile(folder / "reports.txt"),
              "first ./CrashReports/ " + names[0] + "\nsecond ./CrashReports/ " + names[0] + "\n");
    // On Linux SIGSEGV is signal 11, and the dump text names it.
    EXPECT_NE(readFile(folder / "CrashReports" / names[0]).find("signal 11"), std::string::npos);
}

TEST_F(CrashReportSystemTest, AnAbortWithoutObserversStillWritesTheDump)
{
    EXPECT_EQ(crashInChild([] {
                  crash_report::CrashReportSystem::getInstance();
                  std::abort();
              }),
              SIGABRT);
    EXPECT_EQ(dumps().size(), 1u);
    // With no observer, nothing writes reports.txt.
    EXPECT_FALSE(fs::exists(folder / "reports.txt"));
}

TEST_F(CrashReportSystemTest, ADumpThatCannotBeWrittenReachesNoObserver)
{
    crashInChild([] {
        crash_report::CrashReportSystem::getInstance();
        crash_report::CrashReportSystem::addObserver(boost::make_shared<RecordingObserver>("x"));
        // Removing the folder after getInstance makes the dump unwritable; the observer then hears
        // nothing and the message goes to stdout.
        fs::remove_all("CrashReports");
        std::raise(SIGFPE);
    });
    EXPECT_FALSE(fs::exists(folder / "reports.txt"));
    EXPECT_EQ(readFile(folder / "stdout.txt"), "\nCouldn't handle crash report!");
}

TEST_F(CrashReportSystemTest, AnExistingDumpFolderIsLeftAlone)
{
    fs::create_directories(folder / "CrashReports");
    std::ofstream((folder / "CrashReports" / "old.dmp").string()) << "old";
    crashInChild([] {
        crash_report::CrashReportSystem::getInstance();
        std::raise(SIGBUS);
    });
    // The old dump stays beside the new one.
    EXPECT_EQ(dumps().size(), 2u);
    EXPECT_EQ(readFile(folder / "CrashReports" / "old.dmp"), "old");
}
