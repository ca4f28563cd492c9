/*
 * Tests the crash-report upload from start to finish. One test forks a child that sets up the
 * crash report system, connects a TCP client with a CrashReportClient observer to a
 * MasterServerDouble run by the parent, and then raises SIGSEGV. The parent checks that the child
 * died from that signal, that exactly one dump was written, and that the server received that
 * dump's name, version and bytes, and that the thanks text was printed. Two more tests call
 * onCrashReport directly: without any connection the thanks are still printed, and a missing dump
 * throws and prints nothing.
 */
#include <csignal>
#include <fstream>
#include <sstream>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MasterServerDouble.h"
#include "engine/core/crash_report/CrashReportSystem.h"
#include "engine/network/network/CrashReportClient.h"
#include "engine/network/network/TcpClient.h"

namespace fs = boost::filesystem;
using master_server::MasterServerDouble;

namespace
{

std::string readFile(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    std::stringstream text;
    // Reads the whole file as binary, so NUL bytes in a dump are kept.
    text << in.rdbuf();
    return text.str();
}

class CrashUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own temporary folder with a CrashReports subfolder, and TearDown
        // removes all of it.
        folder = fs::temp_directory_path() / fs::unique_path("ombrix-upload-%%%%-%%%%");
        fs::create_directories(folder / "CrashReports");
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

} // namespace

TEST_F(CrashUploadTest, ACrashedCopyLeavesOneDumpAndItsUploadReachesTheMasterServer)
{
    // The child is forked before the server's threads exist: a thread of the
    // parent's caught mid-allocation would leave the child's allocator locked.
    int portPipe[2];
    // The server is started after the fork, so its port goes to the child through this pipe.
    ASSERT_EQ(pipe(portPipe), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        // The child only reads, so it closes its copy of the write end.
        close(portPipe[1]);
        int port = 0;
        // No terminal: the key wait must not hold the crashed copy.
        const int nothing = open("/dev/null", O_RDONLY);
        // Any setup failure exits with 100. That is a normal exit, not a signal, so the parent's
        // WIFSIGNALED check fails and shows the setup error.
        if (read(portPipe[0], &port, sizeof port) != sizeof port || chdir(folder.c_str()) != 0 || nothing < 0 ||
            dup2(nothing, STDIN_FILENO) < 0 || !freopen("stdout.txt", "w", stdout))
            _exit(100);
        // The child works inside the temporary folder, so the dump is looked for in that folder's
        // CrashReports and stdout goes to stdout.txt there.
        crash_report::CrashReportSystem::getInstance();
        auto tcp = boost::make_shared<network::TcpClient>();
        auto uploader = boost::make_shared<network::CrashReportClient>("1.10b");
        tcp->addObserver(uploader);
        crash_report::CrashReportSystem::addObserver(uploader);
        tcp->connect("127.0.0.1", port);
        // _exit below runs only if the signal does not end the process.
        std::raise(SIGSEGV);
        _exit(0);
    }
    // The parent only writes, so it closes its copy of the read end.
    close(portPipe[0]);
    // Port 0 lets the system pick a free port, which the parent then reads from the server.
    MasterServerDouble server("127.0.0.1", 0);
    const int port = server.port();
    EXPECT_EQ(write(portPipe[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    close(portPipe[1]);
    int status = 0;
    // Blocks until the child ends; its status must show that SIGSEGV killed it.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    std::vector<fs::path> dumps;
    for (const auto& entry : fs::directory_iterator(folder / "CrashReports"))
        dumps.push_back(entry.path());
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].extension(), ".dmp");

    // The upload reaches the server asynchronously, so the test waits for the first crash report
    // to show up.
    ASSERT_TRUE(server.waitFor([](const MasterServerDouble::State& state) { return !state.crashReports.empty(); }));
    const MasterServerDouble::CrashReport report = server.state().crashReports[0];
    EXPECT_EQ(report.fileName, dumps[0].filename().string());
    EXPECT_EQ(report.version, "1.10b");
    EXPECT_EQ(report.data, readFile(dumps[0]));
    // The crashed child's whole standard output is the thanks text.
    EXPECT_EQ(readFile(folder / "stdout.txt"), network::CrashReportClient::THANKS);
}

TEST_F(CrashUploadTest, WithoutAConnectionTheThanksArePrintedAllTheSame)
{
    // Writes a three-byte dump containing a NUL under the folder where onCrashReport will look for
    // it.
    std::ofstream((folder / "CrashReports" / "x.dmp").string(), std::ios::binary) << std::string("a\0b", 3);
    network::CrashReportClient uploader("1.10b");
    testing::internal::CaptureStdout();
    // No TcpClient is attached, so nothing is sent, but the thanks are printed all the same.
    uploader.onCrashReport((folder / "CrashReports").string() + "/", "x.dmp");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), network::CrashReportClient::THANKS);
}

TEST_F(CrashUploadTest, AMissingDumpThrowsWithItsNameAndPrintsNothing)
{
    network::CrashReportClient uploader("1.10b");
    testing::internal::CaptureStdout();
    try
    {
        uploader.onCrashReport((folder / "CrashReports").string() + "/", "x.dmp");
        ADD_FAILURE() << "a missing dump should throw";
    }
    catch (const std::runtime_error& error)
    {
        // The missing file's name is in the message, and the exception comes out before any thanks
        // are printed.
        EXPECT_STREQ(error.what(), "File x.dmp not found!");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
