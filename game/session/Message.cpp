/*
 * Cuts the text into full LINE_LENGTH slices, then one last slice with the rest: 170 characters
 * give lines of 80, 80 and 10.
 */
#include "game/session/Message.h"

namespace tolvek
{

Message::Message(const std::string& text)
{
    const std::size_t wholeLines = text.size() / LINE_LENGTH;
    for (std::size_t k = 0; k < wholeLines; ++k)
        lines.push_back(text.substr(k * LINE_LENGTH, LINE_LENGTH));
    lines.push_back(text.substr(wholeLines * LINE_LENGTH));
}

} // namespace tolvek
