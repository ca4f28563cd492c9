#pragma once

namespace entities
{

// What components tell each other through their entity; receivers tell
// messages apart by their run-time type (typeOf).
class Message
{
public:
    virtual ~Message() = default;
};

} // namespace entities
