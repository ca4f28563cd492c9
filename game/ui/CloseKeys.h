#pragma once

#include "engine/media/gui/GuiLayout.h"
#include "game/session/TolvekSave.h"

namespace tolvek
{

const int ESCAPE_CODE = 1;

// The settings windows close on Escape or the key bound to going back, read
// at each press so that a new binding counts at once. A hidden window ignores
// the press; a visible one hides and brings back the window that opened it.
void closeOnReturnKey(gui::GuiLayout& layout, const TolvekSave& settings, int code);

} // namespace tolvek
