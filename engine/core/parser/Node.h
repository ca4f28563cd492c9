#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include <boost/shared_ptr.hpp>

namespace parser
{

class Node;
class NodeArena;

// The children of a node in file order, side by side in the memory of their
// parse. Each child comes out as a shared pointer that keeps the whole parse,
// and so the child, alive.
class NodeList
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = boost::shared_ptr<Node>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = boost::shared_ptr<Node>;

        const_iterator(const NodeList* list, Node* const* at) : list(list), at(at) {}
        boost::shared_ptr<Node> operator*() const { return list->share(*at); }
        const_iterator& operator++()
        {
            ++at;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return at == other.at; }
        bool operator!=(const const_iterator& other) const { return at != other.at; }

    private:
        const NodeList* list;
        Node* const* at;
    };
    using iterator = const_iterator;

    const_iterator begin() const { return const_iterator(this, items); }
    const_iterator end() const { return const_iterator(this, items + count); }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    boost::shared_ptr<Node> front() const { return share(items[0]); }

private:
    friend class Node;
    boost::shared_ptr<Node> share(Node* node) const;

    NodeArena* arena = nullptr;
    Node** items = nullptr;
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;
};

// One entry of a script: a type word, a value and the child entries of its block.
// Numeric values are kept as single-precision floats, so every script reads a
// number back the same way. Getters never throw on a bad value.
//
// A node read from a script lives in its parse's arena and views its words in
// the text the arena holds; a node made on its own keeps a copy of its words.
class Node
{
public:
    // An empty value is stored as "null"; "true" and "false" as "1" and "0".
    Node(const std::string& type, const std::string& value);
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Only a node of the same parse can be a child: the parse owns them both.
    void addChild(Node& child);

    std::string getType() const { return std::string(type); }
    // No value was given (or it was "null"): the node reads a block.
    bool isNull() const;
    bool isLeaf() const { return leaf; }

    // "null" reads as ""; a number as its "%.9g" text.
    std::string getValue() const;
    float getFloatValue() const;
    int getIntValue() const;
    bool getBoolValue() const;

    // The first child with exactly that type; empty, or a throw when it must exist.
    boost::shared_ptr<Node> getChild(const std::string& type, bool mustExist) const;
    boost::shared_ptr<Node> getChildByValue(const std::string& value, bool mustExist) const;
    boost::shared_ptr<Node> getChildByTypeOrValue(const std::string& text, bool mustExist) const;

    // The default applies only when no child of that type exists.
    std::string getStringChild(const std::string& type, const std::string& defaultValue) const;
    float getFloatChild(const std::string& type, float defaultValue) const;
    int getIntChild(const std::string& type, int defaultValue) const;
    bool getBoolChild(const std::string& type, bool defaultValue) const;

    // Builders walk every child in file order, directly or through getChildren.
    const NodeList& getChildren() const { return children; }
    NodeList children;

private:
    friend class NodeArena;
    // The words lie in the arena's memory for as long as the node does.
    Node(NodeArena& arena, std::string_view type, std::string_view value);
    void store(std::string_view value);
    Node* firstChild(std::string_view type) const;
    bool hasNumber() const { return value.empty(); }
    bool matchesValue(const std::string& text) const;
    std::string describe() const;

    std::string_view type;
    std::string_view value;
    float number = 0;
    bool leaf = true;
    // The words of a node made on its own; nothing for a node of a parse.
    std::unique_ptr<char[]> ownWords;
};

// How a number reads back as text in every script getter.
std::string formatNumber(float number);

} // namespace parser
