#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/network/network/Packet.h"
#include "engine/network/network/Sendable.h"
#include "game/protocol/GameSettingsModes.h"

namespace tolvek
{

// The lobby's rules, chosen by the host and sent to everybody whenever one
// changes. The wire order is not the order of the members and is fixed.
// Main thread only.
class GameSettings : public network::Sendable
{
public:
    static constexpr int LABEL = 7;
    typedef boost::signals2::signal<void()> ChangedSignal;
    // How many stages the stage database holds; their ids are 0 up.
    typedef std::function<int()> StageCount;

    GameSettings() = default;
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // The one instance, with the defaults on first use.
    static boost::shared_ptr<GameSettings> getInstance();
    // The defaults allow every stage this counts.
    static void setStageCount(StageCount count);

    int label() const override { return LABEL; }

    // Writing and reading emit nothing: a check's rebuild or a send must not
    // refresh the lobby.
    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& allowedStages& allowedMonsters& characterSelectionMode& voiceChatMode& stageSelectionMode& gameMode&
            spectatorsAllowed& lives& insanityAllowed;
    }

    // Emits nothing; whoever needs the lobby refreshed emits changed.
    void resetDefaults();
    boost::signals2::connection connectChanged(const ChangedSignal::slot_type& slot);
    // Takes every rule of the other; the slots stay and nothing is emitted.
    void assign(const GameSettings& other);
    // Rebuilds a message 7 into a fresh record, takes it and emits changed once.
    bool receive(const network::Packet& packet);

    ChangedSignal changed;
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
