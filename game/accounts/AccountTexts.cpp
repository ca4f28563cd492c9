/*
 * Turns the result codes of the account replies into the text shown to the player. A successful
 * login or account update gives an empty string, registration and password reset give a success
 * text, and each known failure gets its own text. Any code not listed falls to the UNEXPECTED
 * text, so an unknown code never leaves the player with nothing.
 */
#include "game/accounts/AccountTexts.h"

#include "game/protocol/AccountUpdateResponse.h"
#include "game/protocol/LoginResponse.h"
#include "game/protocol/RegistrationResponse.h"
#include "game/protocol/ResetPasswordResponse.h"

namespace tolvek
{

std::string loginResultText(int result)
{
    switch (result)
    {
    // Empty means there is nothing to report.
    case game_network::LOGGED_IN: return "";
    case game_network::NO_MATCH: return texts::NO_MATCH;
    case game_network::ACCOUNT_IN_USE: return texts::ACCOUNT_IN_USE;
    case game_network::LOGIN_FAILED: return texts::LOGIN_FAILED;
    default: return texts::UNEXPECTED;
    }
}

std::string registrationResultText(int result, const std::string& typedUserName, const std::string& typedEmail)
{
    switch (result)
    {
    case game_network::REGISTERED: return texts::REGISTERED;
    // Only these two texts are built here, echoing the name or address the user typed.
    case game_network::USER_NAME_TAKEN: return "Username " + typedUserName + " is already taken!";
    case game_network::EMAIL_TAKEN: return "Email " + typedEmail + " is already registered!";
    case game_network::REGISTRATION_FAILED: return texts::REGISTRATION_FAILED;
    default: return texts::UNEXPECTED;
    }
}

std::string accountUpdateResultText(int result)
{
    switch (result)
    {
    // As with login, success gives an empty text.
    case game_network::ACCOUNT_UPDATED: return "";
    case game_network::WRONG_PASSWORD: return texts::WRONG_PASSWORD;
    case game_network::UPDATE_EMAIL_TAKEN: return texts::EMAIL_ALREADY_REGISTERED;
    case game_network::UPDATE_USER_NAME_TAKEN: return texts::USER_NAME_ALREADY_REGISTERED;
    case game_network::UPDATE_FAILED: return texts::UPDATE_FAILED;
    default: return texts::UNEXPECTED;
    }
}

std::string resetPasswordResultText(int result)
{
    switch (result)
    {
    case game_network::PASSWORD_RESET: return texts::PASSWORD_RESET;
    case game_network::NO_ACCOUNT_WITH_EMAIL: return texts::NO_ACCOUNT_WITH_EMAIL;
    case game_network::RESET_FAILED: return texts::RESET_FAILED;
    default: return texts::UNEXPECTED;
    }
}

} // namespace tolvek
