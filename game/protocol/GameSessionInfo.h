/*
 * Describes one listed session as a plain serializable record that travels inside the master's
 * session list, not on its own. Its fields are written and read in the order of serialize.
 */
#pragma once

#include <cstdint>
#include <string>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/network/game_network/UserInfo.h"

namespace tolvek_network
{

// One row of the session browser.
class GameSessionInfo
{
public:
    virtual ~GameSessionInfo() = default;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& sessionName& stageName& passwordProtected& playerCount& maxPlayers& sessionId& host;
    }

    std::string sessionName;
    // empty while no stage runs
    std::string stageName;
    bool passwordProtected = false;
    std::int32_t playerCount = 0;
    std::int32_t maxPlayers = 0;
    std::int32_t sessionId = -1;
    // Null until set, since it has no default object; a null pointer is written as null.
    boost::shared_ptr<game_network::UserInfo> host;
};

} // namespace tolvek_network

// Always tracked, so a record reached through pointers in one list is written once and is shared
// when read back.
BOOST_CLASS_TRACKING(tolvek_network::GameSessionInfo, boost::serialization::track_always)
