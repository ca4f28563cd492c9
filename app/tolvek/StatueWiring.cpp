/*
 * Wires the Statue. Its services are filled with the scare traps reached through a weak link, its
 * roles are registered, which yields the clones system, and then the maker is set to build each
 * Statue with that system and parts of its own. The clones system is returned so the caller can
 * keep it, because the maker holds both it and the core only weakly.
 */
#include "app/tolvek/StatueWiring.h"

#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>

#include "app/tolvek/MonsterKindParts.h"
#include "engine/world/generic_character/CharacterData.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/monsters/ClientMonsterLink.h"
#include "game/characters/monsters/MonsterBuilder.h"
#include "game/characters/monsters/MonsterRuleSeams.h"
#include "game/characters/statue/Statue.h"
#include "game/characters/statue/StatueParts.h"
#include "game/characters/statue/StatueSetup.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/ScareTrapSystem.h"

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
    // When the trap system is gone, this returns an empty connection. Otherwise the slot is
    // wrapped so that the armed trap is dropped, because the player hears only that some trap was
    // armed.
    boost::signals2::connection connectArmed(const ArmedSignal::slot_type& slot) override
    {
        const auto held = traps.lock();
        if (!held)
            return {};
        // The plain function is taken out of the slot so that a slot of a different signature can
        // call it.
        const boost::function<void()> armed = slot.slot_function();
        return held->connectArmed([armed](boost::shared_ptr<ScareTrap>) { armed(); });
    }

private:
    boost::weak_ptr<ScareTrapSystem> traps;
};

} // namespace

boost::shared_ptr<StatueClonesSystem> wireStatue(const MonsterKindParts& parts)
{
    StatueServices services;
    services.core = parts.core;
    services.link = boost::make_shared<ClientMonsterLink>(parts.client, PlayersState::getInstance());
    services.scareTraps = parts.trapReset;
    services.arming = boost::make_shared<TrapArmingLink>(parts.scareTraps);
    services.deaths = parts.deaths;
    services.spectating = spectatingStop(parts.spectator);
    services.controls = parts.controls;
    // registerStatue has to run before the maker is set, because the maker captures the clones
    // system it returns.
    const boost::shared_ptr<StatueClonesSystem> clones = registerStatue(parts.loader->getMonsterRoles(), services);
    // The clones system outlives no run: the maker holds it weakly.
    const boost::weak_ptr<StatueClonesSystem> weakClones = clones;
    const boost::weak_ptr<core::Core> weakCore = parts.core;
    // A Statue built after the clones system or the core is gone gets a null pointer from lock()
    // in that place.
    parts.loader->getMonsterMakers().set(Monster::STATUE, [weakClones, weakCore](const MonsterParts& made) {
        return boost::make_shared<Statue>(made.data, made.moves, made.actions, weakClones.lock(), made.stageName,
                                          made.blackLakeWoods, makeStatueParts(made.data->actor, weakCore.lock()));
    });
    return clones;
}

} // namespace tolvek
