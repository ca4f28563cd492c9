#pragma once

#include <functional>
#include <string>
#include <thread>

namespace crash_report
{

// The process's crash handler on POSIX: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or
// SIGABRT it writes <folder><id>.dmp with async-signal-safe calls only, then lets
// its own thread run the callback while the crashed thread waits, and finally
// lets the signal end the process as it would have.
class CrashHandler
{
public:
    // folder, generated id, whether the dump was written; true when handled.
    typedef std::function<bool(const std::string&, const std::string&, bool)> DumpCallback;

    CrashHandler(const std::string& folder, DumpCallback callback);
    ~CrashHandler();

    CrashHandler(const CrashHandler&) = delete;
    CrashHandler& operator=(const CrashHandler&) = delete;

private:
    void runCallbacks();

    std::string folder;
    DumpCallback callback;
    int wakePipe[2];
    int donePipe[2];
    std::thread thread;
};

} // namespace crash_report
