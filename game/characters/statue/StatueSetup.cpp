/*
 * Registers the Statue with MonsterRoles by installing three controller factories: local player,
 * computer and remote. Each factory first narrows the monster to a Statue and throws
 * invalid_argument for any other kind. The local factory copies the shared services into
 * LocalPlayerStatueController's parts, adding a camera, a ready sound, a light and a lazy key-name
 * lookup. The clone system is built once per call and is returned to the caller rather than kept
 * by the factories.
 */
#include "game/characters/statue/StatueSetup.h"

#include <stdexcept>

#include <boost/make_shared.hpp>

#include "engine/core/entities/Entity.h"
#include "engine/media/audio/Sound.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/input/ButtonTranslator.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "engine/world/old_entities/Object.h"
#include "game/characters/NamedSound.h"
#include "game/characters/monsters/MonsterLight.h"
#include "game/characters/monsters/MonsterRoles.h"
#include "game/characters/statue/LocalPlayerStatueController.h"
#include "game/characters/statue/ObjectCloneFigure.h"
#include "game/characters/statue/Statue.h"
#include "game/characters/statue/StatueClonesSystem.h"
#include "game/characters/statue/StatueControllers.h"
#include "game/session/Controls.h"

namespace tolvek
{

namespace
{

const int FIRST_VISIBLE_MASK = 1;
const int LAST_VISIBLE_MASK = 505;

// The failed cast is reported with MonsterRoles' own invalid-kind message, so callers can treat it
// like any other wrong kind.
boost::shared_ptr<Statue> asStatue(boost::shared_ptr<Monster> monster)
{
    auto statue = boost::dynamic_pointer_cast<Statue>(monster);
    if (!statue)
        throw std::invalid_argument(MonsterRoles::INVALID_KIND);
    return statue;
}

boost::shared_ptr<StatueClonesSystem> makeClones(const StatueServices& services)
{
    boost::shared_ptr<core::Core> core = services.core;
    // The builder keeps its own copy of the core pointer, so clones can still be built after
    // registerStatue returns.
    auto builder = [core](const algebra::Vector3d& position, const algebra::Quaternion& orientation, float pose) {
        return buildStatueCloneEntity(position, orientation, pose, core);
    };
    return boost::make_shared<StatueClonesSystem>(services.link, builder, physicsCloneLine(core));
}

void hideAllButTrapsAndExits()
{
    // Only objects whose mask falls between the two bounds are looked at; staysVisible decides, by
    // mask, which of them stay shown.
    auto objects =
        old_entities::EntitySystem::getInstance()->getObjectsWithMaskInRange(FIRST_VISIBLE_MASK, LAST_VISIBLE_MASK);
    for (const auto& object : *objects)
        if (!LocalStatueObjectViewComponent::staysVisible(object->getMask()))
            object->hide();
}

} // namespace

boost::shared_ptr<StatueClonesSystem> registerStatue(MonsterRoles& roles, const StatueServices& services)
{
    const boost::shared_ptr<StatueClonesSystem> clones = makeClones(services);
    // The two flags the roles pass are ignored. Services is captured by value, so each later call
    // sees the pointers as they were at registration.
    roles.setLocal(Monster::STATUE, [services](boost::shared_ptr<Monster> monster, bool, bool) {
        boost::shared_ptr<core::Core> core = services.core;
        LocalPlayerStatueController::Services parts;
        parts.scareTraps = services.scareTraps;
        parts.arming = services.arming;
        parts.deaths = services.deaths;
        parts.spectating = services.spectating;
        parts.camera = core->getGraphicsSystem()->getCamera();
        parts.controls = services.controls;
        // Each local controller gets its own ready sound, made each time this factory runs.
        parts.readySound = namedSound(*core, "monster_ready.ogg", core::Core::DEFAULT, false);
        parts.hideObjects = &hideAllButTrapsAndExits;
        auto controls = services.controls;
        // The name is looked up on each call, through a fresh button translator, so a rebound
        // transform key shows its current name.
        parts.transformKeyName = [core, controls] {
            return core->createButtonTranslator()->getButtonName(controls->transform);
        };
        parts.sight = cameraSight(core);
        parts.core = core;
        parts.draws = SpawnDraws::processWide();
        // The cast happens before the light and controller are made, so a wrong kind throws
        // without building them.
        const boost::shared_ptr<Statue> statue = asStatue(monster);
        // The light is tied to the Statue's own actor.
        parts.light = boost::make_shared<MonsterLight>(core->getSceneManager(), statue->getActor());
        return boost::make_shared<LocalPlayerStatueController>(statue, parts);
    });
    roles.setComputer(Monster::STATUE, [](boost::shared_ptr<Monster> monster) {
        return boost::make_shared<LocalAiStatueController>(asStatue(monster));
    });
    roles.setRemote(Monster::STATUE, [](boost::shared_ptr<Monster> monster) {
        return boost::make_shared<RemotePlayerStatueController>(asStatue(monster));
    });
    return clones;
}

} // namespace tolvek
