#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// How code in a library loaded at run time reaches its thread-local variables.
struct TlsIndex
{
    unsigned long module;
    unsigned long offset;
};
extern "C" void* __tls_get_addr(TlsIndex* index);

namespace leak_check_test
{

// A library the software renderer loads at run time (as a dependency of its
// shader compiler) with thread-local variables of its own.
constexpr const char* LIBRARY = "libelf.so.1";

std::size_t tlsModuleOf(const char* library)
{
    struct Search
    {
        const char* name;
        std::size_t module;
    } search{library, 0};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            Search* wanted = static_cast<Search*>(data);
            const char* slash = std::strrchr(info->dlpi_name, '/');
            if (slash && std::strcmp(slash + 1, wanted->name) == 0)
                wanted->module = info->dlpi_tls_modid;
            return 0;
        },
        &search);
    return search.module;
}

// A thread's first use of the library's variables takes a block of memory for
// them; the thread reports where it lies and, if kept, waits to be let go.
class BlockHolder
{
public:
    // Starts threads until one's block starts 16 bytes past a page boundary
    // and keeps that one alive; false when none did within the tries.
    bool holdBlockAtPageOffset16(std::size_t module, int tries)
    {
        for (int i = 0; i < tries; ++i)
        {
            std::unique_lock<std::mutex> lock(mutex);
            reported = false;
            thread = std::thread([this, module] { touch(module); });
            changed.wait(lock, [this] { return reported; });
            if (kept)
                return true;
            lock.unlock();
            thread.join();
        }
        return false;
    }

    ~BlockHolder()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        changed.notify_all();
        if (thread.joinable())
            thread.join();
    }

private:
    void touch(std::size_t module)
    {
        TlsIndex index{module, 0};
        const std::uintptr_t block = reinterpret_cast<std::uintptr_t>(__tls_get_addr(&index));
        std::unique_lock<std::mutex> lock(mutex);
        kept = block % 4096 == 16;
        reported = true;
        changed.notify_all();
        if (kept)
            changed.wait(lock, [this] { return released; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
    bool reported = false;
    bool kept = false;
    bool released = false;
};

} // namespace leak_check_test

// Where a thread's block of a library's thread-local variables lies is chance:
// at 16 bytes past a page boundary the leak checker took the bytes before it
// for a description of the block and read memory that is not there, ending
// the test program after its tests had passed.
TEST(LeakCheckTest, RunsWhileAThreadHoldsALibrarysThreadLocalBlockAtAnyAddress)
{
#if defined(__SANITIZE_ADDRESS__)
    using namespace leak_check_test;
    // Kept loaded, as the renderer keeps it.
    ASSERT_TRUE(dlopen(LIBRARY, RTLD_NOW | RTLD_NODELETE)) << dlerror();
    const std::size_t module = tlsModuleOf(LIBRARY);
    ASSERT_NE(0u, module) << LIBRARY << " has no thread-local variables";
    {
        BlockHolder holder;
        ASSERT_TRUE(holder.holdBlockAtPageOffset16(module, 20000));
        EXPECT_EQ(0, __lsan_do_recoverable_leak_check());
    }
#else
    GTEST_SKIP() << "no leak checker in this build";
#endif
}
