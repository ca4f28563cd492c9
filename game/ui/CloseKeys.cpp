/*
 * Hides a visible settings window when Escape or the bound return key is pressed.
 */
#include "game/ui/CloseKeys.h"

namespace tolvek
{

void closeOnReturnKey(gui::GuiLayout& layout, const TolvekSave& settings, int code)
{
    if (code != ESCAPE_CODE && code != settings.controls->guiReturn)
        return;
    if (layout.isVisible())
        layout.hide(true);
}

} // namespace tolvek
