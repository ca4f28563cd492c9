#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/Sendable.h"
#include "game/session/Sender.h"

namespace tolvek
{

// What the monsters' own systems ask of the game session: whether this copy
// hosts, who its player is, and a way to send their messages.
class MonsterLink
{
public:
    enum class Route
    {
        ALL,
        HOST,
        // Back to the sender of a received packet.
        REPLY
    };

    virtual ~MonsterLink() = default;

    virtual bool isHost() const = 0;
    // -1 while this copy is in no session.
    virtual int localPlayerId() const = 0;
    // The character type of this copy's player in the players' list; -1 when
    // it has no row.
    virtual int localCharacterType() const = 0;
    virtual void send(boost::shared_ptr<network::Sendable> message, Route route, bool reliable,
                      const tolvek_network::Sender& replyTo = tolvek_network::Sender()) = 0;
};

} // namespace tolvek
