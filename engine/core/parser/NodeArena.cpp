#include "engine/core/parser/NodeArena.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "engine/core/parser/Node.h"

namespace parser
{

namespace
{

// Blocks grow from small (a short script stays small) to a size the C heap
// still serves from its own free memory rather than a fresh mapping.
const std::size_t FIRST_BLOCK = 4096;
const std::size_t LARGEST_BLOCK = 32 * 1024;
// How many largest blocks a finished parse may leave for the next: 8 MB.
const std::size_t RESERVED_BLOCKS = 256;

// Largest blocks that parses gave back. A large tree freed in one piece
// otherwise leaves the heap so much free memory at its top that the heap
// returns it to the system, and the next parse faults every page in again.
class BlockReserve
{
public:
    std::unique_ptr<char[]> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (blocks.empty())
            return std::unique_ptr<char[]>(new char[LARGEST_BLOCK]);
        std::unique_ptr<char[]> block = std::move(blocks.back());
        blocks.pop_back();
        return block;
    }

    void giveBack(std::vector<std::unique_ptr<char[]>>& given, const std::vector<std::size_t>& sizes)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (std::size_t i = 0; i < given.size() && blocks.size() < RESERVED_BLOCKS; ++i)
            if (sizes[i] == LARGEST_BLOCK)
                blocks.push_back(std::move(given[i]));
    }

private:
    std::mutex mutex;
    std::vector<std::unique_ptr<char[]>> blocks;
};

// Never destroyed: trees held by other objects with static lifetime may go
// after it.
BlockReserve& reserve()
{
    static BlockReserve* const blocks = new BlockReserve;
    return *blocks;
}

} // namespace

NodeArena::~NodeArena()
{
    reserve().giveBack(blocks, blockSizes);
}

Node* NodeArena::makeNode(std::string_view type, std::string_view value)
{
    static_assert(alignof(Node) <= ALIGNMENT, "the arena aligns for pointers only");
    return new (allocate(sizeof(Node))) Node(*this, type, value);
}

std::string_view NodeArena::keep(std::string_view word)
{
    if (word.empty())
        return word;
    char* copy = static_cast<char*>(allocate(word.size()));
    std::memcpy(copy, word.data(), word.size());
    return std::string_view(copy, word.size());
}

boost::shared_ptr<Node> NodeArena::share(Node* node)
{
    return boost::shared_ptr<Node>(shared_from_this(), node);
}

void NodeArena::startBlock(std::size_t size)
{
    blockSize = std::max(size, std::min(blocks.empty() ? FIRST_BLOCK : blockSize * 2, LARGEST_BLOCK));
    blocks.push_back(blockSize == LARGEST_BLOCK ? reserve().take()
                                                : std::unique_ptr<char[]>(new char[blockSize]));
    blockSizes.push_back(blockSize);
    next = blocks.back().get();
    left = blockSize;
}

} // namespace parser
