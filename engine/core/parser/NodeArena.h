#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/parser/Node.h"

namespace parser
{

// Memory for the nodes of one parse, taken in large blocks and given back in
// one piece when the last node made in it is gone (the stream that made them
// holds one more reference while it reads). A script of many small entries
// then costs a few allocations instead of one per node, and a tree's nodes lie
// side by side.
class NodeArena
{
public:
    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // Only the thread that parses makes nodes; any thread may drop them.
    boost::shared_ptr<Node> makeNode(const std::string& type, const std::string& value);

    // Raw memory, aligned for pointers; what lives in it must keep the arena
    // referenced.
    static const std::size_t ALIGNMENT = alignof(void*);
    void* allocate(std::size_t size);

    friend void intrusive_ptr_add_ref(NodeArena* arena)
    {
        arena->references.fetch_add(1, std::memory_order_relaxed);
    }
    friend void intrusive_ptr_release(NodeArena* arena)
    {
        if (arena->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete arena;
    }

private:
    std::atomic<std::size_t> references{0};
    std::vector<std::unique_ptr<char[]>> blocks;
    std::size_t blockSize = 0;
    std::size_t used = 0;
};

// Hands the shared count of a node out of its arena: each count keeps the
// arena, and so its node's memory, alive.
template <class T>
class NodeAllocator
{
public:
    using value_type = T;

    explicit NodeAllocator(NodeArena* arena) : arena(arena) {}
    template <class U>
    NodeAllocator(const NodeAllocator<U>& other) : arena(other.arena)
    {
    }

    T* allocate(std::size_t count)
    {
        static_assert(alignof(T) <= NodeArena::ALIGNMENT, "the arena aligns for pointers only");
        void* memory = arena->allocate(count * sizeof(T));
        intrusive_ptr_add_ref(arena);
        return static_cast<T*>(memory);
    }
    void deallocate(T*, std::size_t) { intrusive_ptr_release(arena); }

    template <class U>
    bool operator==(const NodeAllocator<U>& other) const
    {
        return arena == other.arena;
    }
    template <class U>
    bool operator!=(const NodeAllocator<U>& other) const
    {
        return arena != other.arena;
    }

private:
    template <class U>
    friend class NodeAllocator;
    NodeArena* arena;
};

} // namespace parser
