#pragma once

#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace tolvek
{

// One line of the lobby chat, with its coloured name prefix.
class ChatMessage : public network::Sendable
{
public:
    static constexpr int LABEL = 4;

    ChatMessage() = default;
    explicit ChatMessage(const std::string& text) : text(text) {}

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& text;
    }

    std::string text;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::ChatMessage, boost::serialization::track_never)
