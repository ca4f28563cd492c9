// The master-server double as a program: a client that starts a packet and
// never ends it is cut off, and what it sent goes with its connection, while a
// client of the game's own transport is served throughout, its largest record
// (a crash dump) included.

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "app/ProgramRun.h"
#include "engine/network/network/CrashReportFile.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"
#include "engine/network/network/TcpClient.h"
#include "engine/network/network/TcpPacketObserver.h"

namespace master_server_program_test
{

namespace fs = boost::filesystem;
using program_test::ProgramRun;
using program_test::readFile;
using program_test::waitFor;

const double ANSWER_SECONDS = 30;
const int STALLED_CLIENTS = 20;
// What the double may hold more after them: what its allocator keeps of the
// last one's buffers, not one more buffer per client.
const long ALLOWED_GROWTH_KB = 4 * 1024;

// Counts the double's answers to pings.
class PingAnswers : public network::TcpPacketObserver
{
public:
    void onPacket(boost::shared_ptr<network::TcpPacket> packet) override
    {
        if (packet->label() == network::PingResponse::LABEL)
            ++count;
    }
    std::atomic<int> count{0};
};

// The process's resident memory in kB, from its status file; -1 when unread.
long residentKb(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// A crash dump as large as the crash handler writes one: its heading and 64
// stack lines, each with a path and a symbol of 4 KB, in letters that do not
// compress away.
std::string largestCrashDump()
{
    std::mt19937 random(59);
    std::uniform_int_distribution<int> letter('a', 'z');
    const auto letters = [&](std::size_t count) {
        std::string text(count, ' ');
        for (char& c : text)
            c = static_cast<char>(letter(random));
        return text;
    };
    std::string dump = "Ombrix crash dump\nsignal 11\naddress 0\nprocess 4242\nstack\n";
    for (int frame = 0; frame < 64; ++frame)
        dump += "/" + letters(4095) + "(" + letters(4096) + "+0x1f) [0x7f0000001234]\n";
    return dump;
}

// Connects, sends a packet's start and then bytes without its end until the
// double cuts the connection; the bytes it took.
std::size_t stallUntilCut(int port)
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)});
    boost::system::error_code error;
    std::size_t sent = boost::asio::write(socket, boost::asio::buffer(std::string("<b>-7 -1 ")), error);
    const std::string filler(64 * 1024, 'x');
    while (!error)
        sent += boost::asio::write(socket, boost::asio::buffer(filler), error);
    return sent;
}

class MasterServerProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    // The double's lines that hold the text.
    int said(const std::string& text) const
    {
        const std::string output = readFile(folder / "master.txt");
        int count = 0;
        for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++count;
        return count;
    }

    // One ping from the client, answered.
    bool answers(PingAnswers& client)
    {
        const int before = client.count;
        client.send(boost::make_shared<network::PingRequest>(before));
        return waitFor(ANSWER_SECONDS, [&] { return client.count > before; });
    }

    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-master-%%%%-%%%%");
};

// The sanitizer's allocator holds freed memory back for a while to catch late
// uses; here the double's own hold is measured, so it hands memory back at once.
std::vector<std::string> releasingAllocator()
{
    const char* given = std::getenv("ASAN_OPTIONS");
    return {"ASAN_OPTIONS=" + std::string(given ? given + std::string(":") : "") + "quarantine_size_mb=0"};
}

TEST_F(MasterServerProgramTest, StalledPacketsAreCutOffAndLeaveNothingBehind)
{
    std::unique_ptr<ProgramRun> master;
    const int port = program_test::startMasterDouble(master, {"127.0.0.1"}, folder, "master.txt", releasingAllocator());
    ASSERT_NE(-1, port) << readFile(folder / "master.txt");

    network::TcpClient tcp;
    const auto client = boost::make_shared<PingAnswers>();
    tcp.addObserver(client);
    tcp.connect("127.0.0.1", port);
    const auto dump = boost::make_shared<network::CrashReportFile>();
    dump->fileName = "largest.dmp";
    dump->version = "1";
    dump->data = largestCrashDump();
    client->send(dump);
    ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return said("Crash report largest.dmp") == 1; }))
        << readFile(folder / "master.txt");
    EXPECT_EQ(1, said(std::to_string(dump->data.size()) + " bytes"));
    ASSERT_TRUE(answers(*client));
    const long before = residentKb(master->id());
    ASSERT_GT(before, 0);

    for (int stalled = 1; stalled <= STALLED_CLIENTS; ++stalled)
    {
        const std::size_t sent = stallUntilCut(port);
        ASSERT_TRUE(waitFor(ANSWER_SECONDS, [&] { return said(" disconnected") == stalled; }))
            << readFile(folder / "master.txt");
        ASSERT_TRUE(answers(*client)) << "after stalled client " << stalled;
        if (stalled == 1)
            std::cout << "A stalled client sent " << sent / 1024 << " kB before it was cut off.\n";
    }
    const long after = residentKb(master->id());
    std::cout << "The double's resident memory: " << before << " kB before " << STALLED_CLIENTS
              << " stalled clients, " << after << " kB after.\n";
    EXPECT_LT(after - before, ALLOWED_GROWTH_KB);

    master->terminate();
    EXPECT_EQ(0, master->waitForExit(ANSWER_SECONDS)) << readFile(folder / "master.txt");
}

} // namespace master_server_program_test
