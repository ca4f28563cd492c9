/*
 * Finds a layout's edit and text boxes by name, reads and writes their text as UTF-8, and cuts
 * typed text to a byte limit.
 */
#include "game/accounts/WindowWidgets.h"

namespace tolvek
{

MyGUI::EditBox* findEditBox(const gui::GuiLayout& layout, const std::string& name)
{
    return layout.findWidget(name)->castType<MyGUI::EditBox>();
}

MyGUI::TextBox* findTextBox(const gui::GuiLayout& layout, const std::string& name)
{
    return layout.findWidget(name)->castType<MyGUI::TextBox>();
}

std::string typedText(MyGUI::EditBox* box)
{
    return box->getOnlyText().asUTF8();
}

void setTypedText(MyGUI::EditBox* box, const std::string& text)
{
    box->setOnlyText(MyGUI::UString(text));
}

void limitTextLength(MyGUI::EditBox* box)
{
    const std::string text = typedText(box);
    if (text.size() <= MAX_TYPED_BYTES)
        return;
    // Example: if one two-byte character fills bytes 99 and 100, text[100] is a continuation byte,
    // so end steps back to 99 and 99 bytes stay.
    std::size_t end = MAX_TYPED_BYTES;
    // Back to the first byte of the character the cut would split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    setTypedText(box, text.substr(0, end));
}

} // namespace tolvek
