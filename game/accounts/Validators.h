#pragma once

#include <string>

#include <boost/regex.hpp>

namespace game_network
{

// A text passes only when the whole of it matches.
class EmailValidator
{
public:
    EmailValidator();
    virtual ~EmailValidator() = default;

    bool isValid(const std::string& text) const;

private:
    boost::regex expression;
};

class UsernameValidator
{
public:
    UsernameValidator();
    virtual ~UsernameValidator() = default;

    bool isValid(const std::string& text) const;

private:
    boost::regex expression;
};

} // namespace game_network
