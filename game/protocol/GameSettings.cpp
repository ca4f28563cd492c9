/*
 * Keeps the single lobby settings record. It is built once with defaults that allow every counted
 * stage, and it takes the rules of each valid message 7 it receives. Its changed signal fires only
 * on a successful receive. setStageCount should run before the first getInstance, because the
 * instance takes its defaults at that point.
 */
#include "game/protocol/GameSettings.h"

#include <boost/make_shared.hpp>

namespace tolvek
{

namespace
{

const std::size_t MONSTER_KINDS = 4;

GameSettings::StageCount& stageCount()
{
    // Until setStageCount is called, the count is zero, so the defaults allow no stage.
    static GameSettings::StageCount count = [] { return 0; };
    return count;
}

} // namespace

boost::shared_ptr<GameSettings> GameSettings::getInstance()
{
    static const boost::shared_ptr<GameSettings> instance = [] {
        boost::shared_ptr<GameSettings> settings = boost::make_shared<GameSettings>();
        settings->resetDefaults();
        return settings;
    }();
    return instance;
}

void GameSettings::setStageCount(StageCount count)
{
    // An empty function is replaced by one that returns zero, so resetDefaults never calls an
    // empty std::function.
    stageCount() = count ? count : [] { return 0; };
}

void GameSettings::resetDefaults()
{
    allowedStages.clear();
    // Worked example: a count of 3 gives allowed stages 0, 1 and 2. A count of zero or less leaves
    // the list empty.
    const int stages = stageCount()();
    for (int id = 0; id < stages; ++id)
        allowedStages.push_back(id);
    allowedMonsters = {true, true, true, true};
    characterSelectionMode = SELECTED_CHARACTERS;
    stageSelectionMode = RANDOM_STAGE;
    voiceChatMode = NORMAL_VOICE_CHAT;
    gameMode = NORMAL_MODE;
    lives = 1;
    spectatorsAllowed = true;
    insanityAllowed = true;
}

boost::signals2::connection GameSettings::connectChanged(const ChangedSignal::slot_type& slot)
{
    return changed.connect(slot);
}

void GameSettings::assign(const GameSettings& other)
{
    allowedStages = other.allowedStages;
    allowedMonsters = other.allowedMonsters;
    characterSelectionMode = other.characterSelectionMode;
    stageSelectionMode = other.stageSelectionMode;
    voiceChatMode = other.voiceChatMode;
    gameMode = other.gameMode;
    lives = other.lives;
    spectatorsAllowed = other.spectatorsAllowed;
    insanityAllowed = other.insanityAllowed;
}

bool GameSettings::receive(const network::Packet& packet)
{
    if (packet.label() != LABEL)
        return false;
    // The packet is rebuilt into a fresh record, so a failed or malformed read leaves this record
    // and its slots untouched.
    boost::shared_ptr<GameSettings> received = boost::make_shared<GameSettings>();
    // Every reader asks for the four monster kinds.
    if (!packet.buildInto(received) || received->allowedMonsters.size() != MONSTER_KINDS)
        return false;
    // Only the rules are copied and the slots stay connected, so changed then fires once for the
    // whole update.
    assign(*received);
    changed();
    return true;
}

} // namespace tolvek
