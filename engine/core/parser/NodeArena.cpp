#include "engine/core/parser/NodeArena.h"

#include <algorithm>
#include <new>

namespace parser
{

namespace
{

// Blocks grow from small (a short script stays small) to a size the C heap
// still serves from its own free memory rather than a fresh mapping.
const std::size_t FIRST_BLOCK = 4096;
const std::size_t LARGEST_BLOCK = 32 * 1024;

// The node's memory goes with the arena, so only its destructor runs here.
struct DestroyNode
{
    void operator()(Node* node) const { node->~Node(); }
};

} // namespace

boost::shared_ptr<Node> NodeArena::makeNode(const std::string& type, const std::string& value)
{
    static_assert(alignof(Node) <= ALIGNMENT, "the arena aligns for pointers only");
    // Should the count fail to allocate, the shared pointer destroys the node.
    Node* node = new (allocate(sizeof(Node))) Node(type, value);
    return boost::shared_ptr<Node>(node, DestroyNode(), NodeAllocator<Node>(this));
}

void* NodeArena::allocate(std::size_t size)
{
    size = (size + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
    if (blocks.empty() || used + size > blockSize)
    {
        blockSize = std::max(size, std::min(blocks.empty() ? FIRST_BLOCK : blockSize * 2, LARGEST_BLOCK));
        blocks.emplace_back(new char[blockSize]);
        used = 0;
    }
    void* memory = blocks.back().get() + used;
    used += size;
    return memory;
}

} // namespace parser
