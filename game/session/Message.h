#pragma once

#include <cstddef>
#include <list>
#include <string>

namespace tolvek
{

// One text of the message log, cut into lines of at most 80 characters, with
// the seconds it has left on screen.
class Message
{
public:
    static constexpr std::size_t LINE_LENGTH = 80;
    static constexpr float LIFETIME = 20.0f;

    // Cuts without looking for spaces; colour codes count as characters. The
    // last line holds what is left and is kept even when empty.
    explicit Message(const std::string& text);
    virtual ~Message() = default;

    std::list<std::string> lines;
    float remainingLifetime = LIFETIME;
};

} // namespace tolvek
