/*
 * Passes a text only when the whole of it matches its pattern: an e-mail needs text, an @, a
 * dot-free label and a dot before more text, while a user name needs six or more word characters
 * or dots.
 */
#include "game/accounts/Validators.h"

namespace game_network
{

EmailValidator::EmailValidator() : expression("([^ @]+)@([^ @.]+)\\.([^ @]+)") {}

bool EmailValidator::isValid(const std::string& text) const
{
    return boost::regex_match(text, expression);
}

UsernameValidator::UsernameValidator() : expression("[\\w_.]{6,}") {}

bool UsernameValidator::isValid(const std::string& text) const
{
    return boost::regex_match(text, expression);
}

} // namespace game_network
