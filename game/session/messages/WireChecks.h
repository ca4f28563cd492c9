#pragma once

// What a record read from the wire must hold before any game code sees it:
// counts, ranges, finite numbers, no null records. These checks need nothing
// but the record; rules that read the game's state (the players' list, the
// stage, the characters) sit in the game client's rule table on top of them.

namespace tolvek
{
class Greetings;

bool isValid(const Greetings& message);
} // namespace tolvek
