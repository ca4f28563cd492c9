#pragma once

#include <csignal>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/EndWithParent.h"

namespace harness
{

// An Xvfb of the test's own: nothing else draws on it, moves its pointer or
// takes its input. Display numbers are named, never searched by the server: a
// server looking for a free number disturbs the sockets of the servers it
// passes over.
class XvfbServer
{
public:
    XvfbServer()
    {
        const int first = FIRST_DISPLAY + static_cast<int>(getpid() % DISPLAY_SPREAD);
        for (int number = first; number < first + DISPLAY_TRIES && displayName.empty(); ++number)
            tryServer(number);
        if (displayName.empty())
            throw std::runtime_error("Xvfb did not start");
    }
    ~XvfbServer()
    {
        if (server > 0)
        {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for XOpenDisplay and DISPLAY.
    const std::string& name() const { return displayName; }

private:
    static const int FIRST_DISPLAY = 300;
    static const int DISPLAY_SPREAD = 400;
    static const int DISPLAY_TRIES = 50;

    // A server that finds the number taken ends without writing it.
    void tryServer(int number)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            throw std::runtime_error("No pipe for Xvfb");
        const std::string name = ":" + std::to_string(number);
        const pid_t test = getpid();
        server = fork();
        if (server == 0)
        {
            endWithParent(test);
            close(pipeEnds[0]);
            const std::string fd = std::to_string(pipeEnds[1]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            // -noreset: the server stays as it is when its last client leaves.
            execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24", "-br",
                   "-noreset", "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        const std::string written = readLine(pipeEnds[0]);
        close(pipeEnds[0]);
        if (written == std::to_string(number))
        {
            displayName = name;
            return;
        }
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = -1;
    }

    static std::string readLine(int fd)
    {
        std::string line;
        char c;
        while (read(fd, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    pid_t server = -1;
    std::string displayName;
};

} // namespace harness
