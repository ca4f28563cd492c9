/*
 * A message naming only the character that lets go. The default constructor leaves grabber at
 * NO_CHARACTER for a receiver to fill through serialize, while the explicit one sets it on the
 * sending side.
 */
#pragma once

#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"
#include "game/protocol/CharacterType.h"

namespace tolvek
{

// A client's character lets go of what it holds.
class ReleaseObjectRequest : public network::Sendable
{
public:
    static constexpr int LABEL = 27;

    ReleaseObjectRequest() = default;
    explicit ReleaseObjectRequest(CharacterType grabber) : grabber(grabber) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& grabber;
    }

    CharacterType grabber = NO_CHARACTER;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::ReleaseObjectRequest, boost::serialization::track_never)
