#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

namespace parser
{

class Node;

// One parse: the script's text, its nodes and their lists of children, in a
// few large blocks given back in one piece. A node handed out shares the
// arena, so any one node kept keeps the whole parse; tearing a tree down is
// freeing the blocks. Nodes of a parse own nothing of their own, so none of
// them needs its destructor run.
class NodeArena : public boost::enable_shared_from_this<NodeArena>
{
public:
    NodeArena() = default;
    ~NodeArena();
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // The words must lie in the arena, as the script's text does (see keep).
    Node* makeNode(std::string_view type, std::string_view value);
    // A copy of a word from elsewhere, such as the root's.
    std::string_view keep(std::string_view word);
    // A shared pointer to a node of this parse that keeps the parse alive.
    boost::shared_ptr<Node> share(Node* node);

    // Raw memory aligned for pointers.
    static const std::size_t ALIGNMENT = alignof(void*);
    void* allocate(std::size_t size)
    {
        size = (size + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
        if (size > left)
            startBlock(size);
        void* memory = next;
        next += size;
        left -= size;
        return memory;
    }

private:
    void startBlock(std::size_t size);

    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<std::size_t> blockSizes;
    std::size_t blockSize = 0;
    // The free rest of the newest block.
    char* next = nullptr;
    std::size_t left = 0;
};

} // namespace parser
