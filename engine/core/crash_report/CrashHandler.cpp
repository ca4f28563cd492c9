/*
 * Installs one process-wide handler for five fatal signals, and runs that handler on an alternate
 * stack. The handler writes a text dump into a file named by a fresh id, using only state prepared
 * in the constructor. It then sends a byte down the wake pipe. The helper thread blocks on that
 * pipe, runs the callback, and answers on the done pipe. Only then does the crashed thread restore
 * the default action and raise the signal again. The destructor restores the previous handlers,
 * sends QUIT so the helper thread returns, and frees the shared state.
 */
#include "engine/core/crash_report/CrashHandler.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace crash_report
{

namespace
{

const int SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
const int SIGNAL_COUNT = sizeof SIGNALS / sizeof SIGNALS[0];
const char QUIT = 'q';
const char CRASH = 'c';
const int ID_LENGTH = 36; // 8-4-4-4-12 hexadecimal digits

// Everything the signal handler touches is prepared before a crash: it may
// neither allocate nor lock.
struct CrashState
{
    // Zero-filled, and strncpy copies at most 511 bytes, so the last byte always stays the
    // terminator.
    char folder[512] = {};
    char id[ID_LENGTH + 1] = {};
    bool written = false;
    int randomSource = -1;
    int wakeFd = -1;
    int doneFd = -1;
    struct sigaction previous[SIGNAL_COUNT];
    char alternateStack[64 * 1024];
};

// Non-null exactly while a CrashHandler exists; the constructor refuses to build a second one.
CrashState* state = nullptr;

// Appends text while room is left and always terminates the buffer. The buffer must already hold a
// terminated string.
void appendText(char* buffer, std::size_t size, const char* text)
{
    std::size_t length = std::strlen(buffer);
    while (*text && length + 1 < size)
        buffer[length++] = *text++;
    buffer[length] = '\0';
}

void writeText(int fd, const char* text)
{
    ssize_t ignored = ::write(fd, text, std::strlen(text));
    (void)ignored;
}

// Fills the buffer with digits from its end backwards. The do-while writes "0" for zero, and 24
// bytes hold the 20 digits of a 64-bit value.
void writeNumber(int fd, unsigned long value)
{
    char digits[24];
    int position = sizeof digits;
    digits[--position] = '\0';
    do
    {
        digits[--position] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && position > 0);
    writeText(fd, digits + position);
}

// Uses 16 bytes from the urandom descriptor that was opened beforehand. If that read fails, it
// uses the process id's bytes with the rest left zero. Dashes go before bytes 4, 6, 8 and 10, so
// 32 hex digits and 4 dashes make the 36 characters.
void generateId(char* id)
{
    unsigned char bytes[16] = {};
    if (state->randomSource < 0 || ::read(state->randomSource, bytes, sizeof bytes) != sizeof bytes)
    {
        const unsigned long pid = static_cast<unsigned long>(::getpid());
        std::memcpy(bytes, &pid, sizeof pid < sizeof bytes ? sizeof pid : sizeof bytes);
    }
    static const char HEX[] = "0123456789abcdef";
    int out = 0;
    for (int i = 0; i < 16; ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            id[out++] = '-';
        id[out++] = HEX[bytes[i] >> 4];
        id[out++] = HEX[bytes[i] & 15];
    }
    id[out] = '\0';
}

bool writeDump(int signal, const siginfo_t* info)
{
    // Room for the folder, the 36-character id, ".dmp" and the terminator.
    char path[sizeof state->folder + ID_LENGTH + 8] = {};
    appendText(path, sizeof path, state->folder);
    appendText(path, sizeof path, state->id);
    appendText(path, sizeof path, ".dmp");
    // O_EXCL makes open fail if the file already exists; written then becomes false.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    writeText(fd, "Ombrix crash dump\nsignal ");
    writeNumber(fd, static_cast<unsigned long>(signal));
    writeText(fd, "\naddress ");
    writeNumber(fd, reinterpret_cast<unsigned long>(info ? info->si_addr : nullptr));
    writeText(fd, "\nprocess ");
    writeNumber(fd, static_cast<unsigned long>(::getpid()));
    writeText(fd, "\nstack\n");
    void* frames[64];
    // backtrace_symbols_fd writes straight to the descriptor instead of allocating the strings.
    backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
    return ::close(fd) == 0;
}

void restorePrevious()
{
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        ::sigaction(SIGNALS[i], &state->previous[i], nullptr);
}

void onSignal(int signal, siginfo_t* info, void*)
{
    // One crash is handled; a second one inside the handler takes the default path.
    restorePrevious();
    // The id is stored in the shared state, where runCallbacks reads it once the wake byte
    // arrives.
    generateId(state->id);
    state->written = writeDump(signal, info);

    ssize_t ignored = ::write(state->wakeFd, &CRASH, 1);
    char reply;
    // Blocks until the helper thread has finished the callback and written to the done pipe.
    ignored = ::read(state->doneFd, &reply, 1);
    (void)ignored;

    // Let the signal do what it would have done without us: end the process.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

CrashHandler::CrashHandler(const std::string& folder, DumpCallback callback)
    : folder(folder), callback(callback)
{
    if (state)
        throw std::runtime_error("A crash handler is already installed.");
    if (::pipe2(wakePipe, O_CLOEXEC) != 0 || ::pipe2(donePipe, O_CLOEXEC) != 0)
        throw std::runtime_error("Couldn't create the crash handler's pipes.");

    state = new CrashState();
    // strncpy writes at most sizeof folder - 1 bytes, leaving the zero-filled last byte as the
    // terminator.
    std::strncpy(state->folder, folder.c_str(), sizeof state->folder - 1);
    state->randomSource = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    state->wakeFd = wakePipe[1];
    state->doneFd = donePipe[0];

    // Load the unwinder now: its first use may allocate.
    void* frames[1];
    backtrace(frames, 1);

    // sigaltstack applies only to the calling thread. It gives the handler a stack that still
    // works after a stack overflow.
    stack_t stack = {};
    stack.ss_sp = state->alternateStack;
    stack.ss_size = sizeof state->alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = &onSignal;
    // SA_SIGINFO supplies the siginfo whose si_addr is dumped. SA_ONSTACK uses the alternate
    // stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        ::sigaction(SIGNALS[i], &action, &state->previous[i]);

    // The thread starts last, so that state is complete before it can be woken.
    thread = std::thread(&CrashHandler::runCallbacks, this);
}

// Handlers are restored first so that no crash reaches onSignal during teardown. The join comes
// before the pipes and the state are released.
CrashHandler::~CrashHandler()
{
    restorePrevious();
    ssize_t ignored = ::write(wakePipe[1], &QUIT, 1);
    (void)ignored;
    thread.join();
    stack_t disable = {};
    disable.ss_flags = SS_DISABLE;
    ::sigaltstack(&disable, nullptr);
    for (int fd : {wakePipe[0], wakePipe[1], donePipe[0], donePipe[1], state->randomSource})
        if (fd >= 0)
            ::close(fd);
    delete state;
    state = nullptr;
}

void CrashHandler::runCallbacks()
{
    char message = QUIT;
    // message starts as QUIT, so an end-of-file or a read error other than EINTR returns without a
    // callback.
    while (::read(wakePipe[0], &message, 1) < 0 && errno == EINTR)
    {
    }
    if (message != CRASH)
        return;
    try
    {
        callback(folder, state->id, state->written);
    }
    catch (...)
    {
        // The process is going down either way; an observer's failure must not
        // keep the crashed thread waiting.
    }
    // Releases the crashed thread. The callback's return value is not used.
    ssize_t ignored = ::write(donePipe[1], &CRASH, 1);
    (void)ignored;
}

} // namespace crash_report
