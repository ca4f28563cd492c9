#pragma once

namespace tolvek
{

// The Statue's three modes, in the order it goes through them.
enum StatueMode
{
    TRAPPER = 0,
    SEEKER = 1,
    DESTROYER = 2
};

} // namespace tolvek
