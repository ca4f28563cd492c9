#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace harness
{

const char* const NO_ERROR_TEXT = "no error";

// The text of the exception the action throws, or NO_ERROR_TEXT when it throws none.
inline std::string errorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return NO_ERROR_TEXT;
}

} // namespace harness
