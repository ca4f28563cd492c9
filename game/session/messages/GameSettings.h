#pragma once

#include <cstdint>
#include <vector>

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>

#include "engine/network/network/Sendable.h"
#include "game/session/messages/GameSettingsModes.h"

namespace tolvek
{

// The lobby's rules as the host sends them. The wire order is not the
// order of the members and is fixed.
class GameSettings : public network::Sendable
{
public:
    static constexpr int LABEL = 7;

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& allowedStages& allowedMonsters& characterSelectionMode& voiceChatMode& stageSelectionMode& gameMode&
            spectatorsAllowed& lives& insanityAllowed;
    }

    std::vector<std::int32_t> allowedStages;
    // entry n: may the monster kind 4 + n be played
    std::vector<bool> allowedMonsters = {true, true, true, true};
    CharacterSelectionMode characterSelectionMode = SELECTED_CHARACTERS;
    VoiceChatMode voiceChatMode = NORMAL_VOICE_CHAT;
    StageSelectionMode stageSelectionMode = RANDOM_STAGE;
    GameModeKind gameMode = NORMAL_MODE;
    bool spectatorsAllowed = true;
    std::int32_t lives = 1;
    bool insanityAllowed = true;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::GameSettings, boost::serialization::track_never)
