#include "game/session/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/media/input/ButtonCodes.h"

namespace tolvek
{

std::vector<std::int32_t> Controls::bindings() const
{
    return {moveForward, moveBack, moveLeft, moveRight, slowWalk, crouch, run, pushToTalk, pause, transform, grab,
            switchFlashlight, attack, teleport, start, spectateNext, guiAccept, guiReturn, tab};
}

bool Controls::isUsable() const
{
    const std::vector<std::int32_t> codes = bindings();
    return std::isfinite(mouseSensitivity) && std::all_of(codes.begin(), codes.end(), input::isButtonCode);
}

} // namespace tolvek
