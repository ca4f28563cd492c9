/*
 * Lists the binding fields once, as pointers to members, so bindings() and putBackUnusable() walk
 * the same fields in the same order. The list follows serialize's order and omits unused and the
 * mouse fields.
 */
#include "game/session/Controls.h"

#include <cmath>

#include "engine/media/input/ButtonCodes.h"

namespace tolvek
{

namespace
{

// Nineteen entries. Adding a binding here and not in serialize would change bindings() but not the
// file.
std::int32_t Controls::*const BINDINGS[] = {
    &Controls::moveForward, &Controls::moveBack,    &Controls::moveLeft,  &Controls::moveRight,
    &Controls::slowWalk,    &Controls::crouch,      &Controls::run,       &Controls::pushToTalk,
    &Controls::pause,       &Controls::transform,   &Controls::grab,      &Controls::switchFlashlight,
    &Controls::attack,      &Controls::teleport,    &Controls::start,     &Controls::spectateNext,
    &Controls::guiAccept,   &Controls::guiReturn,   &Controls::tab};

} // namespace

std::vector<std::int32_t> Controls::bindings() const
{
    std::vector<std::int32_t> codes;
    for (std::int32_t Controls::*binding : BINDINGS)
        codes.push_back(this->*binding);
    return codes;
}

bool Controls::putBackUnusable()
{
    // The member initializers of a fresh Controls give the default values.
    const Controls defaults;
    bool putBack = false;
    for (std::int32_t Controls::*binding : BINDINGS)
        if (!input::isButtonCode(this->*binding))
        {
            this->*binding = defaults.*binding;
            putBack = true;
        }
    // Only NaN or infinity is replaced; any finite sensitivity is kept, and the invert flags are
    // never checked.
    if (!std::isfinite(mouseSensitivity))
    {
        mouseSensitivity = defaults.mouseSensitivity;
        putBack = true;
    }
    return putBack;
}

} // namespace tolvek
