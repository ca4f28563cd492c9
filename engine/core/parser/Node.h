#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerList.h"

namespace parser
{

// One entry of a script: a type word, a value and the child entries of its block.
// Numeric values are kept as single-precision floats, so every script reads a
// number back the same way. Getters never throw on a bad value.
class Node
{
public:
    // An empty value is stored as "null"; "true" and "false" as "1" and "0".
    Node(const std::string& type, const std::string& value);
    virtual ~Node() = default;

    void addChild(boost::shared_ptr<Node> child);

    std::string getType() const { return type; }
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
    const utils::PointerList<Node>& getChildren() const { return children; }
    utils::PointerList<Node> children;

private:
    bool hasNumber() const { return value.empty(); }
    bool matchesValue(const std::string& text) const;
    std::string describe() const;

    std::string type;
    std::string value;
    float number = 0;
    bool leaf = true;
};

// How a number reads back as text in every script getter.
std::string formatNumber(float number);

} // namespace parser
