#pragma once

// Measures how much memory the program holds through operator new while a
// count is open. It replaces the global operator new and delete, so include it
// from exactly one source file of a test program.

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace test_support
{

namespace counted_allocations
{
inline std::atomic<bool> counting{false};
inline std::atomic<long long> live{0};
inline std::atomic<long long> peak{0};
} // namespace counted_allocations

// The most memory held at once, above what was held when the count opened.
// One count at a time, and nothing on another thread may allocate meanwhile.
class CountedAllocations
{
public:
    CountedAllocations()
    {
        counted_allocations::live = 0;
        counted_allocations::peak = 0;
        counted_allocations::counting = true;
    }
    ~CountedAllocations() { counted_allocations::counting = false; }
    CountedAllocations(const CountedAllocations&) = delete;
    CountedAllocations& operator=(const CountedAllocations&) = delete;

    std::size_t peakBytes() const { return static_cast<std::size_t>(counted_allocations::peak.load()); }
};

} // namespace test_support

// Counted as the allocator sees them: each block by its usable size.
void* operator new(std::size_t size)
{
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr)
        throw std::bad_alloc();
    namespace counted = test_support::counted_allocations;
    if (counted::counting)
    {
        const long long now = counted::live += static_cast<long long>(malloc_usable_size(memory));
        if (now > counted::peak)
            counted::peak = now;
    }
    return memory;
}

void operator delete(void* memory) noexcept
{
    namespace counted = test_support::counted_allocations;
    if (memory != nullptr && counted::counting)
        counted::live -= static_cast<long long>(malloc_usable_size(memory));
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    operator delete(memory);
}

// Every other form, so no block is made by one allocator and freed by another.
void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return operator new(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}

void operator delete[](void* memory) noexcept
{
    operator delete(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    operator delete(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    operator delete(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    operator delete(memory);
}
