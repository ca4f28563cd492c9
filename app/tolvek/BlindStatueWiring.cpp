// The Blind's and the Statue's half of the monster kinds' wiring. Kept apart
// from the Spectrum's and Berserker's: the two halves' seams name their own
// spectating stop.

#include <boost/make_shared.hpp>

#include "app/tolvek/MonsterKindsWiring.h"
#include "engine/core/steam/SteamSystem.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/monsters/ClientMonsterLink.h"
#include "game/characters/monsters/MonsterRuleSeams.h"
#include "game/rules/ScareTrapSystem.h"
#include "game/rules/SpectatorCameraSystem.h"
#include "game/protocol/PlayersState.h"

namespace tolvek
{

namespace
{

// The Statue player's arm key goes to the scare traps; the player hears of
// each trap armed on this copy.
class TrapArmingLink : public ScareTrapArming
{
public:
    explicit TrapArmingLink(boost::weak_ptr<ScareTrapSystem> traps) : traps(traps) {}
    void requestArm(int trapId) override
    {
        if (const auto held = traps.lock())
            held->requestArm(trapId);
    }
    boost::signals2::connection connectArmed(const ArmedSignal::slot_type& slot) override
    {
        const auto held = traps.lock();
        if (!held)
            return {};
        const boost::function<void()> armed = slot.slot_function();
        return held->connectArmed([armed](boost::shared_ptr<ScareTrap>) { armed(); });
    }

private:
    boost::weak_ptr<ScareTrapSystem> traps;
};

class SpectatorStop : public SpectatingStop
{
public:
    explicit SpectatorStop(boost::weak_ptr<SpectatorCameraSystem> spectator) : spectator(spectator) {}
    void stopSpectating() override
    {
        if (const auto held = spectator.lock())
            held->stopSpectating();
    }

private:
    boost::weak_ptr<SpectatorCameraSystem> spectator;
};

} // namespace

boost::shared_ptr<SpectatingStop> spectatingStop(boost::weak_ptr<SpectatorCameraSystem> spectator)
{
    return boost::make_shared<SpectatorStop>(spectator);
}

BlindAndStatueSystems wireBlindAndStatue(const MonsterKindsParts& parts)
{
    BlindAndStatueServices services;
    services.core = parts.core;
    services.characters = parts.characters;
    services.link = boost::make_shared<ClientMonsterLink>(parts.client, PlayersState::getInstance());
    services.steam = steam::SteamSystem::getInstance()->getApi();
    services.scareTraps = parts.trapReset;
    services.arming = boost::make_shared<TrapArmingLink>(parts.scareTraps);
    services.deaths = parts.deaths;
    services.spectating = spectatingStop(parts.spectator);
    services.controls = parts.controls;
    return registerBlindAndStatue(parts.loader->getMonsterRoles(), services);
}

} // namespace tolvek
