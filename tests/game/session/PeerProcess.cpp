/*
 * Starts the peer program with fork and execv, feeds it command lines through a pipe on its
 * standard input, and collects what it prints on its standard output. A reader thread splits that
 * output into lines under a mutex and wakes waiters through a condition variable. next, saw, count
 * and last search those lines; next searches from a cursor that only moves forward. The
 * constructor waits for the peer's ready line to learn its UDP port. quit and kill reap the
 * process, and the destructor tries quit before falling back to kill.
 */
#include "PeerProcess.h"

#include "harness/EndWithParent.h"

#include <chrono>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace session_processes
{

namespace
{

const int HIGHEST_INHERITED_FD = 1024;
const double READY_SECONDS = 90;

bool startsWith(const std::string& line, const std::string& prefix)
{
    return line.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

PeerProcess::PeerProcess(int masterPort, const std::string& name, const std::string& gameData) : peerName(name)
{
    // A peer that ended makes a write fail rather than end the test.
    std::signal(SIGPIPE, SIG_IGN);
    // O_CLOEXEC keeps these pipe ends out of any program that is exec'd; the copies dup2 makes in
    // the child carry no such flag, so they survive execv.
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for the peer");
    const std::string program = OMBRIX_SESSION_PEER;
    const std::string portText = std::to_string(masterPort);
    char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(portText.c_str()),
                               const_cast<char*>(name.c_str()),
                               gameData.empty() ? nullptr : const_cast<char*>(gameData.c_str()), nullptr};
    const pid_t test = ::getpid();
    process = ::fork();
    if (process == 0)
    {
        harness::endWithParent(test);
        // Only the pipes go with it: sockets of this process must close when it closes them.
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        // Descriptors 3 to 1023 are closed, and standard error stays shared with the test.
        for (int fd = STDERR_FILENO + 1; fd < HIGHEST_INHERITED_FD; ++fd)
            ::close(fd);
        ::execv(arguments[0], arguments);
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // The parent keeps only the write end to the child and the read end from it. Because the
    // child's ends are closed here, the reader sees end of file once the child exits.
    input = toChild[1];
    output = fromChild[0];
    if (process < 0)
        throw std::runtime_error("the peer did not start");
    reader = std::thread([this] { readOutput(); });
    // A start under the sanitizers on a loaded machine takes its time.
    const std::string ready = next("ready ", READY_SECONDS);
    if (ready.empty())
    {
        // The destructor does not run for a constructor that throws.
        kill();
        ::close(input);
        reader.join();
        ::close(output);
        throw std::runtime_error("the peer never got ready");
    }
    // The ready line reads "ready <port>", so the port starts after the six characters of the
    // prefix: "ready 40123" gives 40123.
    port = std::stoi(ready.substr(6));
}

PeerProcess::~PeerProcess()
{
    // A peer that has not exited within 5 s of the quit command is killed.
    if (quit(5) == -1)
        kill();
    if (reader.joinable())
        reader.join();
    if (output >= 0)
        ::close(output);
}

void PeerProcess::send(const std::string& command)
{
    const std::string line = command + "\n";
    // Once quit has closed input, send does nothing. A short or failed write, such as EPIPE from a
    // peer that has ended, throws.
    if (input >= 0 && ::write(input, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("the peer no longer reads");
}

void PeerProcess::readOutput()
{
    std::string pending;
    char buffer[4096];
    for (;;)
    {
        // A read of 0 (the peer closed its output) or an error ends the thread; a partial line
        // left in pending is dropped.
        const ssize_t got = ::read(output, buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos)
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Each full line is stored without its newline, and waiters are woken line by line.
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
            changed.notify_all();
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    ended = true;
    changed.notify_all();
}

std::string PeerProcess::next(const std::string& prefix, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;)
    {
        // Lines passed over while looking for this prefix are not seen again by later calls to
        // next, because cursor moves past them. saw, count and last still see those lines.
        for (; cursor < lines.size(); ++cursor)
            if (startsWith(lines[cursor], prefix))
                return lines[cursor++];
        // A wakeup before the deadline rescans from the cursor. The end of the output or the
        // deadline gives an empty string.
        if (ended || changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return std::string();
    }
}

int PeerProcess::drops(int label, double seconds)
{
    // The trailing space keeps label 1 from matching a reply for 12. The command sent is the
    // prefix itself, and a reply "drops 3 7" gives 7.
    const std::string prefix = "drops " + std::to_string(label) + " ";
    send(prefix);
    const std::string line = next(prefix, seconds);
    return line.empty() ? -1 : std::stoi(line.substr(prefix.size()));
}

int PeerProcess::dropsReaching(int label, int wanted, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Each drops call has its own wait of up to seconds, so the deadline only limits when a new
    // poll starts; polls are 50 ms apart.
    int count = drops(label, seconds);
    while (count < wanted && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        count = drops(label, seconds);
    }
    return count;
}

bool PeerProcess::saw(const std::string& prefix, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;)
    {
        // Searches from the first line, neither reading nor moving cursor.
        for (const std::string& line : lines)
            if (startsWith(line, prefix))
                return true;
        if (ended || changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return false;
    }
}

int PeerProcess::count(const std::string& prefix)
{
    std::lock_guard<std::mutex> lock(mutex);
    int found = 0;
    for (const std::string& line : lines)
        found += startsWith(line, prefix) ? 1 : 0;
    return found;
}

std::string PeerProcess::last(const std::string& prefix)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (startsWith(*line, prefix))
            return *line;
    return std::string();
}

int PeerProcess::quit(double seconds)
{
    // Nothing to wait for when the peer never started or has already been reaped.
    if (process <= 0)
        return 0;
    if (input >= 0)
    {
        try
        {
            // Closing input after the quit command also gives the peer end of file. A failed write
            // is ignored, since the peer may already be gone.
            send("quit");
        }
        catch (const std::exception&)
        {
        }
        ::close(input);
        input = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    // Polls every 10 ms. A peer that is still running at the deadline is left running and reported
    // as -1, for the caller to kill.
    while (::waitpid(process, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    process = -1;
    // A peer ended by a signal reports 128 plus the signal's number, so SIGKILL gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void PeerProcess::kill()
{
    if (process <= 0)
        return;
    ::kill(process, SIGKILL);
    ::waitpid(process, nullptr, 0);
    // The blocking waitpid has reaped the child, so later quit calls return 0.
    process = -1;
}

} // namespace session_processes
