#pragma once

namespace network
{

// Everything that travels: a record that names its own class by a number.
// Game and master-server messages use 0 and above, the transport -1 to -7.
class Sendable
{
public:
    virtual int label() const = 0;
    virtual ~Sendable() = default;
};

} // namespace network
