#pragma once

namespace tolvek
{

class PlayerInfo;

// The lobby row that shows one player: the character's picture and the name.
// Rows that came from the wire, and the tests' rows, have none.
class PlayerRowWidgets
{
public:
    virtual ~PlayerRowWidgets() = default;

    // Shows the row's current name and character.
    virtual void refresh(const PlayerInfo& /*row*/) {}
};

} // namespace tolvek
