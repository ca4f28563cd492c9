#pragma once

#include <cmath>
#include <cstddef>

#include <MyGUI_ScrollBar.h>

namespace tolvek
{

// A slider position worked out from a stored value in double precision,
// truncated, then kept within the bar: a stored value outside the bar's
// scale (or not a number) must not become a huge or undefined position.
inline std::size_t clampedPosition(double position, const MyGUI::ScrollBar& bar)
{
    const double last = bar.getScrollRange() == 0 ? 0.0 : static_cast<double>(bar.getScrollRange() - 1);
    if (!(position > 0.0))
        return 0;
    return static_cast<std::size_t>(std::trunc(std::fmin(position, last)));
}

} // namespace tolvek
