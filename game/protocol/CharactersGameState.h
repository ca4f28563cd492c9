#pragma once

#include <cstdint>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/network/network/Sendable.h"
#include "game/protocol/HumanInfo.h"
#include "game/protocol/MonsterInfo.h"

namespace tolvek
{

// The host's snapshot of the characters. The count is sent but never read.
class CharactersGameState : public network::Sendable
{
public:
    static constexpr int LABEL = 13;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& humanCount& humans& monster& flag;
    }

    std::int32_t humanCount = 0;
    utils::PointerList<HumanInfo> humans;
    boost::shared_ptr<MonsterInfo> monster = boost::make_shared<MonsterInfo>();
    // always false from the host
    bool flag = false;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::CharactersGameState, boost::serialization::track_never)
