#pragma once

#include <cstdint>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/network/network/Sendable.h"
#include "game/session/messages/CharacterType.h"
#include "game/session/messages/PlayerInfo.h"

namespace tolvek
{

// The players' list as the host sends it: the five rows, the survivors
// who died in this game, the monster kind and the lives left (-1 when not
// counted).
class PlayersState : public network::Sendable
{
public:
    static constexpr int LABEL = 1;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& players& deadSurvivors& monsterType& livesLeft;
    }

    std::vector<boost::shared_ptr<PlayerInfo>> players;
    std::vector<CharacterType> deadSurvivors;
    CharacterType monsterType = NO_CHARACTER;
    std::int32_t livesLeft = -1;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::PlayersState, boost::serialization::track_never)
