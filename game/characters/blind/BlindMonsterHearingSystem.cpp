/*
 * Runs the Blind's hearing at FREQUENCY ticks while a stage is loaded. Each tick the host compares
 * every living survivor's distance to the Blind with its noise radius and broadcasts the heard
 * types in a BlindMonsterHears message. Other copies apply the message through onPeerPacket.
 * hearHuman keeps a countdown per type in heard. countDown expires these countdowns on any copy
 * with a local player and swaps the sounds back. onStageLoaded and onStageUnloaded set active and
 * longHearing.
 */
#include "game/characters/blind/BlindMonsterHearingSystem.h"

#include <algorithm>
#include <list>

#include <boost/make_shared.hpp>

#include "game/characters/monsters/MonsterLink.h"
#include "game/protocol/BlindMonsterHears.h"

namespace tolvek
{

BlindMonsterHearingSystem::BlindMonsterHearingSystem(boost::shared_ptr<MonsterLink> link,
                                                     boost::shared_ptr<HearingStage> stage)
    : events::EventHandler(FREQUENCY), tolvek_network::NetworkObserver(false),
      link(link), stage(stage)
{
}

void BlindMonsterHearingSystem::hearHuman(int type)
{
    const int local = link->localCharacterType();
    // On the Blind's copy every heard type is revealed and switches the music. Hearing a type
    // again resets its timer to the full time.
    if (local == BLIND_TYPE)
    {
        heard[type] = blind_hearing::hearingSeconds(longHearing);
        stage->reveal(type);
        stage->play(HearingStage::HEARING_MUSIC);
        stage->stop(HearingStage::BLIND_MUSIC);
        // The map holds only types that are heard at the same moment, so the achievement needs
        // four distinct survivors heard at once.
        if (heard.size() == 4)
            stage->award(HearingStage::ACHIEVEMENT);
    }
    else if (local >= 0 && local == type)
    {
        heard[type] = blind_hearing::hearingSeconds(longHearing);
        stage->play(HearingStage::HEARD_SOUND);
    }
}

bool BlindMonsterHearingSystem::handle(float elapsed)
{
    if (!active)
        return true;
    // Countdowns run only where a player exists, while the host listens even without one.
    if (link->localPlayerId() >= 0)
        countDown(elapsed);
    if (link->isHost())
        listen();
    return true;
}

void BlindMonsterHearingSystem::countDown(float elapsed)
{
    const int local = link->localCharacterType();
    // The Blind music starts whenever neither track plays, for example on the first tick after a
    // stage loads.
    if (local == BLIND_TYPE && !stage->isPlaying(HearingStage::HEARING_MUSIC) &&
        !stage->isPlaying(HearingStage::BLIND_MUSIC))
        stage->play(HearingStage::BLIND_MUSIC);
    // Loops over a copy because entries are erased from heard inside the loop.
    const std::map<int, float> snapshot = heard;
    for (const auto& entry : snapshot)
    {
        float& left = heard[entry.first];
        // Example: with 0.03 s left and 0.05 s elapsed, the timer reaches -0.02 and the entry
        // expires on this tick.
        left -= elapsed;
        if (left > 0)
            continue;
        if (local == BLIND_TYPE)
        {
            stage->conceal(entry.first);
            stage->stop(HearingStage::HEARING_MUSIC);
            stage->play(HearingStage::BLIND_MUSIC);
        }
        else if (local == entry.first)
        {
            stage->stop(HearingStage::HEARD_SOUND);
        }
        heard.erase(entry.first);
    }
}

void BlindMonsterHearingSystem::listen()
{
    algebra::Vector3d blind;
    // Nothing is heard unless the monster in play is the Blind.
    if (!stage->blindPosition(blind))
        return;
    std::list<int> types;
    for (const Hearable& survivor : stage->livingSurvivors())
    {
        const float distance = (survivor.position - blind).length();
        float radius = blind_hearing::movementRadius(survivor.noiseLevel, survivor.crouched, longHearing);
        if (survivor.madeNoise)
        {
            // The flag is cleared so a switch counts once. The radius is raised to at least the
            // switch radius; a crouched walker's 1.5 becomes 8 in Black Lake Woods.
            stage->clearNoise(survivor.type);
            radius = std::max(radius, blind_hearing::switchRadius(longHearing));
        }
        // Example: a runner 11 away is heard in Black Lake Woods (12) but not elsewhere (10).
        if (distance <= radius)
        {
            types.push_back(survivor.type);
            hearHuman(survivor.type);
        }
    }
    // listen runs every tick, so the same types are sent again for as long as the survivors stay
    // in range.
    tell(types);
}

void BlindMonsterHearingSystem::onTrapTriggered(const algebra::Vector3d& trap)
{
    algebra::Vector3d blind;
    if (!stage->blindPosition(blind))
        return;
    std::list<int> types;
    for (const Hearable& survivor : stage->livingSurvivors())
    {
        if (blind_hearing::heardByTrap(trap, survivor.position, blind))
        {
            types.push_back(survivor.type);
            hearHuman(survivor.type);
        }
    }
    tell(types);
}

void BlindMonsterHearingSystem::tell(const std::list<int>& types)
{
    // When no type is heard, no message is sent.
    if (types.empty())
        return;
    auto message = boost::make_shared<BlindMonsterHears>();
    for (int type : types)
        message->heard.push_back(static_cast<CharacterType>(type));
    link->send(message, MonsterLink::Route::ALL, false);
}

void BlindMonsterHearingSystem::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                             const tolvek_network::Sender&)
{
    // Packets with other labels are ignored, and those that fail to parse are dropped.
    if (packet->label() != BlindMonsterHears::LABEL)
        return;
    auto message = boost::make_shared<BlindMonsterHears>();
    if (!packet->buildInto(message))
        return;
    for (CharacterType type : message->heard)
        hearHuman(static_cast<int>(type));
}

void BlindMonsterHearingSystem::onStageLoaded(bool blackLakeWoods)
{
    active = true;
    // longHearing selects the Black Lake Woods values for every radius and time.
    longHearing = blackLakeWoods;
}

void BlindMonsterHearingSystem::onStageUnloaded()
{
    // Clearing the map means the next stage starts with nobody revealed or counting down.
    heard.clear();
    stage->stop(HearingStage::HEARING_MUSIC);
    stage->stop(HearingStage::BLIND_MUSIC);
    stage->stop(HearingStage::HEARD_SOUND);
    active = false;
}

} // namespace tolvek
