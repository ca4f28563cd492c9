#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/network/network/TcpPacket.h"
#include "game/protocol/LoginResponse.h"

namespace tolvek
{

// A result no server sends: the answer named an account the game cannot show.
const int UNUSABLE_ACCOUNT = -1;

// The login answer in a packet, or null when unreadable. A success whose
// account name could not stand as a player's name, or whose texts are too
// long, comes back as UNUSABLE_ACCOUNT, which shows the unexpected error.
boost::shared_ptr<game_network::LoginResponse> readLoginAnswer(const network::TcpPacket& packet);

} // namespace tolvek
