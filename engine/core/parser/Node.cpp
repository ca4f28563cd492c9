/*
 * Builds script nodes and answers typed queries on them. A value is classified once when stored:
 * an empty one becomes "null", text that parses as a float is kept only as that float (an empty
 * value view marks this), "true" and "false" become "1" and "0", and anything else stays a view of
 * its text. Child pointer arrays live in the owning arena and double as they fill. Getters derive
 * ints, bools and text from the float or the text. Lookups scan children in file order and hand
 * out arena-sharing pointers.
 */
#include "engine/core/parser/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/parser/NodeArena.h"
#include "engine/core/parser/NumberText.h"

namespace parser
{

namespace
{

const char NULL_VALUE[] = "null";

// A comparison of known length, which the compiler does in place.
template <std::size_t N>
bool isWord(std::string_view text, const char (&word)[N])
{
    // N - 1 leaves out the literal's terminating NUL.
    return text.size() == N - 1 && std::memcmp(text.data(), word, N - 1) == 0;
}

[[noreturn]] void throwMissingChild(const std::string& node, const std::string& what,
                                   const std::string& sought)
{
    throw std::runtime_error("Node \"" + node + "\" don't have any child with " + what +
                             " equal to " + sought + "!");
}

// Words, names and paths are most values: skip the conversion for text that
// cannot start a number (digits, a sign, a point, or "inf" and "nan").
bool mayBeNumber(std::string_view text)
{
    // Callers pass non-empty text only; store tests for empty before calling this.
    const char first = text[0];
    return (first >= '0' && first <= '9') || first == '+' || first == '-' || first == '.' ||
           first == 'i' || first == 'I' || first == 'n' || first == 'N';
}

// A number reads as an int only when it is whole (to float precision) and
// fits, so 2.5 and 0.7 read as 0.
int wholeNumber(float number)
{
    // Magnitudes of 2^31 or more, infinities and NaN all read as 0 rather than overflowing the
    // cast.
    if (!std::isfinite(number) || std::fabs(number) >= 2147483648.0f)
        return 0;
    int truncated = static_cast<int>(number);
    float fraction = std::fabs(number - static_cast<float>(truncated));
    // The tolerance scales with the number. For 3.0 the fraction is 0, giving 3; for 2.5 it is
    // 0.5, far above 2.5 * epsilon, giving 0.
    return fraction <= std::fabs(number) * std::numeric_limits<float>::epsilon() ? truncated : 0;
}

} // namespace

std::string formatNumber(float number)
{
    if (std::isnan(number))
        return "nan";
    if (std::isinf(number))
        return number < 0 ? "-infinity" : "infinity";
    char text[32];
    // Nine significant digits bring any float back to the same value, so 0.1f prints as
    // "0.100000001".
    std::snprintf(text, sizeof text, "%.*g", 9, static_cast<double>(number));
    return text;
}

Node::Node(const std::string& type, const std::string& value)
    : ownWords(new char[type.size() + value.size() + 1])
{
    // Type and value sit back to back in one owned buffer, so the node outlives the caller's
    // strings. The arena stays null, so this node can neither hold nor be a child.
    char* words = ownWords.get();
    std::memcpy(words, type.data(), type.size());
    std::memcpy(words + type.size(), value.data(), value.size());
    this->type = std::string_view(words, type.size());
    store(std::string_view(words + type.size(), value.size()));
}

Node::Node(NodeArena& arena, std::string_view type, std::string_view value) : type(type)
{
    children.arena = &arena;
    store(value);
}

void Node::store(std::string_view value)
{
    // Order matters: a number is tried before the boolean words. For example, "-12.5" keeps only
    // the float -12.5 and an empty value, while "yes" stays text.
    if (value.empty())
        this->value = NULL_VALUE;
    else if (mayBeNumber(value) && readFloat(value, number))
        this->value = std::string_view(); // an empty value says the number holds it
    else if (isWord(value, "true"))
        this->value = "1";
    else if (isWord(value, "false"))
        this->value = "0";
    else
        this->value = value;
}

void Node::addChild(Node& child)
{
    NodeArena* arena = children.arena;
    // Both nodes must belong to the same arena; a node made on its own fails here in either role.
    if (!arena || child.children.arena != arena)
        throw std::logic_error("Node \"" + describe() + "\" can only hold nodes of its own parse!");
    if (children.count == children.capacity)
    {
        // Most blocks hold a handful of entries; a file's top level holds many.
        const std::uint32_t capacity = children.capacity ? children.capacity * 2 : 4;
        // The old array is left in the arena and is freed with the parse. Capacities run 4, 8, 16
        // and so on.
        Node** items = static_cast<Node**>(arena->allocate(capacity * sizeof(Node*)));
        std::copy(children.items, children.items + children.count, items);
        children.items = items;
        children.capacity = capacity;
    }
    children.items[children.count++] = &child;
    leaf = false;
}

bool Node::isNull() const
{
    // A numeric node has an empty value and so never reads as null.
    return isWord(value, NULL_VALUE);
}

std::string Node::getValue() const
{
    if (isNull())
        return "";
    return hasNumber() ? formatNumber(number) : std::string(value);
}

float Node::getFloatValue() const
{
    if (hasNumber())
        return number;
    float result = 0;
    // Text values such as "1" from "true" still parse; any other word gives 0.
    if (isNull() || !readFloat(value, result))
        return 0;
    return result;
}

int Node::getIntValue() const
{
    if (hasNumber())
        return wholeNumber(number);
    int result = 0;
    if (isNull() || !readInt(value, result))
        return 0;
    return result;
}

bool Node::getBoolValue() const
{
    // Only exactly 1 or a non-zero fraction strictly between -1 and 1 reads true, so 0.5 is true
    // while 2 and -1 are false.
    if (hasNumber())
        return number == 1 || (number > -1 && number < 1 && number != 0);
    // For text, only "1" reads true, which is what "true" was stored as.
    return value == "1";
}

Node* Node::firstChild(std::string_view type) const
{
    // A linear scan, so the first child of that type in file order wins.
    for (Node* const* child = children.items; child != children.items + children.count; ++child)
        if ((*child)->type == type)
            return *child;
    return nullptr;
}

boost::shared_ptr<Node> Node::getChild(const std::string& type, bool mustExist) const
{
    if (Node* child = firstChild(type))
        return children.share(child);
    if (mustExist)
        throwMissingChild(describe(), "type", type);
    return boost::shared_ptr<Node>();
}

boost::shared_ptr<Node> Node::getChildByValue(const std::string& value, bool mustExist) const
{
    for (Node* const* child = children.items; child != children.items + children.count; ++child)
        if ((*child)->matchesValue(value))
            return children.share(*child);
    if (mustExist)
        throwMissingChild(describe(), "value", value);
    return boost::shared_ptr<Node>();
}

boost::shared_ptr<Node> Node::getChildByTypeOrValue(const std::string& text, bool mustExist) const
{
    // A match on type is preferred to a match on value anywhere among the children.
    if (auto child = getChild(text, false))
        return child;
    if (auto child = getChildByValue(text, false))
        return child;
    if (mustExist)
        throwMissingChild(describe(), "type or value", text);
    return boost::shared_ptr<Node>();
}

std::string Node::getStringChild(const std::string& type, const std::string& defaultValue) const
{
    const Node* child = firstChild(type);
    return child ? child->getValue() : defaultValue;
}

float Node::getFloatChild(const std::string& type, float defaultValue) const
{
    const Node* child = firstChild(type);
    return child ? child->getFloatValue() : defaultValue;
}

int Node::getIntChild(const std::string& type, int defaultValue) const
{
    const Node* child = firstChild(type);
    return child ? child->getIntValue() : defaultValue;
}

bool Node::getBoolChild(const std::string& type, bool defaultValue) const
{
    const Node* child = firstChild(type);
    return child ? child->getBoolValue() : defaultValue;
}

// Text and "null" hold the number 0, so they also match "0".
bool Node::matchesValue(const std::string& text) const
{
    return value == text || formatNumber(number) == text;
}

// The raw value: a numeric node shows as its type and a space.
std::string Node::describe() const
{
    std::string text(type);
    text += ' ';
    text += value;
    return text;
}

boost::shared_ptr<Node> NodeList::share(Node* node) const
{
    // Reached only through a non-empty list, and only arena nodes ever get children, so the arena
    // is set here.
    return arena->share(node);
}

} // namespace parser
