#pragma once

// A copy of the peer program in a process of its own, driven through its
// standard input; every line it writes is kept for the test to look for.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace session_processes
{

class PeerProcess
{
public:
    // With the game data, the peer knows its stages as the program does.
    PeerProcess(int masterPort, const std::string& name, const std::string& gameData = std::string());
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    void send(const std::string& command);
    // The next line from the last one found on that starts with the prefix;
    // empty when none comes within the time.
    std::string next(const std::string& prefix, double seconds = 10);
    // Whether any line, before the last one found or after, starts with the
    // prefix within the time.
    bool saw(const std::string& prefix, double seconds = 10);
    // Lines so far that start with the prefix.
    int count(const std::string& prefix);
    // The latest line so far that starts with the prefix; empty when none.
    std::string last(const std::string& prefix);
    // How many packets of that label the peer's rules dropped before its
    // game heard them (the items peers' "drops" command); -1 without an answer.
    int drops(int label, double seconds = 60);
    // The drop count once it reached the count wanted, or the last one read.
    int dropsReaching(int label, int wanted, double seconds = 60);
    // Asks it to quit; its exit status, or -1 when it does not end in time.
    int quit(double seconds = 10);

    int udpPort() const { return port; }
    const std::string& name() const { return peerName; }

private:
    void readOutput();
    void kill();

    std::string peerName;
    pid_t process = -1;
    int input = -1;
    int output = -1;
    int port = -1;
    std::thread reader;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> lines;
    std::size_t cursor = 0;
    bool ended = false;
};

} // namespace session_processes
