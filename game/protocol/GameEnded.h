/*
 * Message 412 goes from the host to the master server and carries one end-of-game kind. A default
 * record reports OTHER_END.
 */
#pragma once

#include <cstdint>

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// There are only two kinds: the monster killed everyone, or any other end. The numbers are what is
// written, so they must not be renumbered.
enum GameEndKind : std::int32_t
{
    MONSTER_KILLED_EVERYONE = 0,
    OTHER_END = 1
};

// The host tells the master that its game is over.
class GameEnded : public network::Sendable
{
public:
    static constexpr int LABEL = 412;

    GameEnded() = default;
    explicit GameEnded(GameEndKind result) : result(result) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& result;
    }

    GameEndKind result = OTHER_END;
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::GameEnded, boost::serialization::track_never)
