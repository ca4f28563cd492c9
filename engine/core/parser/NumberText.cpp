#include "engine/core/parser/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include <locale.h>

namespace parser
{

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool hasSign(std::string_view text)
{
    return !text.empty() && (text[0] == '+' || text[0] == '-');
}

// lowerCase holds lower-case letters only.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase)
{
    if (text.size() != lowerCase.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != lowerCase[i] && text[i] != lowerCase[i] - 'a' + 'A')
            return false;
    return true;
}

bool readInfinityOrNan(std::string_view text, float& number)
{
    bool negative = text[0] == '-';
    if (hasSign(text))
        text.remove_prefix(1);
    if (text.size() < 3)
        return false;

    float sign = negative ? -1.0f : 1.0f;
    if (equalsIgnoringCase(text.substr(0, 3), "nan"))
    {
        std::string_view tail = text.substr(3);
        if (!tail.empty() && (tail.size() < 2 || tail.front() != '(' || tail.back() != ')'))
            return false;
        number = std::copysign(std::numeric_limits<float>::quiet_NaN(), sign);
        return true;
    }
    if (equalsIgnoringCase(text, "inf") || equalsIgnoringCase(text, "infinity"))
    {
        number = sign * std::numeric_limits<float>::infinity();
        return true;
    }
    return false;
}

// Only for text already known to be a well-formed decimal past float's range:
// rare enough to pay for the C library, which rounds subnormals the same way.
bool readOutOfRange(std::string_view text, float& number)
{
    static const locale_t plainLocale = newlocale(LC_ALL_MASK, "C", locale_t());
    const std::string terminated(text);
    const float rounded = strtof_l(terminated.c_str(), nullptr, plainLocale);
    if (std::isinf(rounded))
        return false;
    number = rounded;
    return true;
}

// Most script numbers are short decimals such as 0.707 or -12.5. When the
// digits fit float's mantissa and the power of ten is itself a float, one
// multiplication or division rounds exactly as a full conversion would.
bool readShortDecimal(std::string_view text, float& number)
{
    static const float powersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = *at == '-';
    if (negative || *at == '+')
        ++at;
    std::uint32_t digits = 0;
    int wholeDigits = 0;
    for (; at != end && isDigit(*at) && wholeDigits < 8; ++at, ++wholeDigits)
        digits = digits * 10 + static_cast<std::uint32_t>(*at - '0');
    int fractionDigits = -1;
    if (at != end && *at == '.')
        for (++at, fractionDigits = 0; at != end && isDigit(*at) && wholeDigits + fractionDigits < 8;
             ++at, ++fractionDigits)
            digits = digits * 10 + static_cast<std::uint32_t>(*at - '0');
    // Anything else (".5", "5.", exponents, long digit runs) takes the full way.
    if (at != end || wholeDigits == 0 || fractionDigits == 0 || digits > (1u << 24))
        return false;
    if (fractionDigits < 0)
        fractionDigits = 0;
    const float magnitude = static_cast<float>(digits) / powersOfTen[fractionDigits];
    number = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

bool readFloat(std::string_view text, float& number)
{
    if (text.empty())
        return false;
    if (readShortDecimal(text, number))
        return true;
    if (readInfinityOrNan(text, number))
        return true;

    // from_chars takes '-' but no '+', and also its own spellings of infinity.
    std::size_t signLength = hasSign(text) ? 1 : 0;
    if (text.size() == signLength || !(isDigit(text[signLength]) || text[signLength] == '.'))
        return false;
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();

    float value = 0;
    auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (stop != end)
        return false;
    if (error == std::errc::result_out_of_range)
        return readOutOfRange(text, number);
    if (error != std::errc())
        return false;
    number = value;
    return true;
}

bool readInt(std::string_view text, int& number)
{
    bool negative = !text.empty() && text[0] == '-';
    if (hasSign(text))
        text.remove_prefix(1);
    if (text.empty() || !isDigit(text[0]))
        return false;

    unsigned int magnitude = 0;
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || stop != text.data() + text.size())
        return false;
    const unsigned int limit = negative ? 2147483648u : 2147483647u;
    if (magnitude > limit)
        return false;
    number = negative ? static_cast<int>(0u - magnitude) : static_cast<int>(magnitude);
    return true;
}

} // namespace parser
