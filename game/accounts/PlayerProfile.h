#pragma once

#include <string>

namespace tolvek
{

// The logged-in player's account: empty while nobody is logged in.
class PlayerProfile
{
public:
    virtual ~PlayerProfile() = default;

    std::string userName;
    std::string email;
};

} // namespace tolvek
