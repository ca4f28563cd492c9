#pragma once

// The checks of typed account values that both the game's forms and the
// master server apply.

#include <cstddef>
#include <locale>
#include <string>

namespace tolvek
{

const std::size_t MIN_USER_NAME_BYTES = 6;
const std::size_t MIN_EMAIL_BYTES = 6;
const std::size_t MIN_PASSWORD_BYTES = 8;

// Every byte an ASCII letter or digit: the classic locale's table is read
// for the byte as unsigned, so a UTF-8 letter such as "ü" fails.
inline bool isAlphanumeric(const std::string& text)
{
    const std::ctype<char>& classic = std::use_facet<std::ctype<char>>(std::locale::classic());
    for (char c : text)
        if (!classic.is(std::ctype_base::alnum, c))
            return false;
    return true;
}

// Letters and digits once "_" and "." are taken out.
inline bool isNameOfLettersDigitsUnderscoresDots(const std::string& name)
{
    std::string rest;
    for (char c : name)
        if (c != '_' && c != '.')
            rest += c;
    return isAlphanumeric(rest);
}

inline bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// What the registration and reset forms take for an e-mail.
inline bool hasEmailShape(const std::string& email)
{
    return !email.empty() && contains(email, "@") && contains(email, ".") && email.size() >= MIN_EMAIL_BYTES;
}

} // namespace tolvek
