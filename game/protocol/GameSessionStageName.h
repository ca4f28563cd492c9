#pragma once

#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek_network
{

// The host tells the master which stage runs; empty when none does.
class GameSessionStageName : public network::Sendable
{
public:
    static constexpr int LABEL = 402;

    GameSessionStageName() = default;
    explicit GameSessionStageName(const std::string& stageName) : stageName(stageName) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& stageName;
    }

    std::string stageName;
};

} // namespace tolvek_network

BOOST_CLASS_TRACKING(tolvek_network::GameSessionStageName, boost::serialization::track_never)
