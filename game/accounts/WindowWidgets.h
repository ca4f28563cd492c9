#pragma once

#include <cstddef>
#include <string>

#include <MyGUI_EditBox.h>
#include <MyGUI_TextBox.h>

#include "engine/media/gui/GuiLayout.h"

namespace tolvek
{

// Longest text the user-name and e-mail boxes keep.
const std::size_t MAX_TYPED_BYTES = 100;

// Throw when the layout lacks the widget or it has another type.
MyGUI::EditBox* findEditBox(const gui::GuiLayout& layout, const std::string& name);
MyGUI::TextBox* findTextBox(const gui::GuiLayout& layout, const std::string& name);

// What the player typed, as UTF-8.
std::string typedText(MyGUI::EditBox* box);
void setTypedText(MyGUI::EditBox* box, const std::string& text);

// Cuts the box's text to its first 100 bytes, never inside a character.
void limitTextLength(MyGUI::EditBox* box);

} // namespace tolvek
