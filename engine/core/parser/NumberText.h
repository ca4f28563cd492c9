#pragma once

#include <string_view>

namespace parser
{

// How script text reads as a number. The whole text must be the number: no
// whitespace, no hexadecimal, at most one leading sign ('+' or '-').

// Decimal or exponent form, or "inf", "infinity" and "nan" in any case ("nan"
// may carry a bracketed tail such as "nan(1)"). A number beyond float's range is
// refused; one too small for it reads as its rounded value (a subnormal or 0).
bool readFloat(std::string_view text, float& number);

// Decimal digits that fit an int.
bool readInt(std::string_view text, int& number);

} // namespace parser
