#include "engine/core/parser/Node.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/parser/NumberText.h"

namespace parser
{

namespace
{

const char NULL_VALUE[] = "null";

// A comparison of known length, which the compiler does in place.
template <std::size_t N>
bool isWord(const std::string& text, const char (&word)[N])
{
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
bool mayBeNumber(const std::string& text)
{
    const char first = text[0];
    return (first >= '0' && first <= '9') || first == '+' || first == '-' || first == '.' ||
           first == 'i' || first == 'I' || first == 'n' || first == 'N';
}

// A number reads as an int only when it is whole (to float precision) and
// fits, so 2.5 and 0.7 read as 0.
int wholeNumber(float number)
{
    if (!std::isfinite(number) || std::fabs(number) >= 2147483648.0f)
        return 0;
    int truncated = static_cast<int>(number);
    float fraction = std::fabs(number - static_cast<float>(truncated));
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
    std::snprintf(text, sizeof text, "%.*g", 9, static_cast<double>(number));
    return text;
}

Node::Node(const std::string& type, const std::string& value) : type(type)
{
    if (value.empty())
        this->value = NULL_VALUE;
    else if (mayBeNumber(value) && readFloat(value, number))
        return; // an empty value says the number holds it
    else if (isWord(value, "true"))
        this->value = "1";
    else if (isWord(value, "false"))
        this->value = "0";
    else
        this->value = value;
}

void Node::addChild(boost::shared_ptr<Node> child)
{
    children.push_back(std::move(child));
    leaf = false;
}

bool Node::isNull() const
{
    return isWord(value, NULL_VALUE);
}

std::string Node::getValue() const
{
    if (isNull())
        return "";
    return hasNumber() ? formatNumber(number) : value;
}

float Node::getFloatValue() const
{
    if (hasNumber())
        return number;
    float result = 0;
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
    if (hasNumber())
        return number == 1 || (number > -1 && number < 1 && number != 0);
    return value == "1";
}

boost::shared_ptr<Node> Node::getChild(const std::string& type, bool mustExist) const
{
    for (const auto& child : children)
        if (child->type == type)
            return child;
    if (mustExist)
        throwMissingChild(describe(), "type", type);
    return boost::shared_ptr<Node>();
}

boost::shared_ptr<Node> Node::getChildByValue(const std::string& value, bool mustExist) const
{
    for (const auto& child : children)
        if (child->matchesValue(value))
            return child;
    if (mustExist)
        throwMissingChild(describe(), "value", value);
    return boost::shared_ptr<Node>();
}

boost::shared_ptr<Node> Node::getChildByTypeOrValue(const std::string& text, bool mustExist) const
{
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
    auto child = getChild(type, false);
    return child ? child->getValue() : defaultValue;
}

float Node::getFloatChild(const std::string& type, float defaultValue) const
{
    auto child = getChild(type, false);
    return child ? child->getFloatValue() : defaultValue;
}

int Node::getIntChild(const std::string& type, int defaultValue) const
{
    auto child = getChild(type, false);
    return child ? child->getIntValue() : defaultValue;
}

bool Node::getBoolChild(const std::string& type, bool defaultValue) const
{
    auto child = getChild(type, false);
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
    return type + " " + value;
}

} // namespace parser
