#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvek
{

// What one row of the session browser stands for, kept with the row so that a
// sort of the list never separates a row from its session.
struct SessionRow
{
    // The session's place in the master server's list: the value its host's ping carries.
    std::size_t position = 0;
    std::int32_t sessionId = -1;
};

// At least three digits with leading zeros, so that the text order of the
// column is the numeric order of the ids below 1000.
std::string sessionIdText(std::int32_t sessionId);

// The round-trip time shown to players: whole milliseconds less 17, never below 0.
int pingMilliseconds(std::int64_t elapsedNanoseconds);

} // namespace tolvek
