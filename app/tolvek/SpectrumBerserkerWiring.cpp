// The Spectrum's and the Berserker's half of the monster kinds' wiring.

#include <boost/make_shared.hpp>

#include "app/tolvek/MonsterKindsWiring.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "game/characters/monsters/MonsterPlayerServices.h"
#include "game/characters/spectrum/SpectrumAndBerserker.h"
#include "game/rules/ScareTrapSystem.h"
#include "game/rules/SpectatorCameraSystem.h"

namespace tolvek
{

namespace
{

// Passes the monster side's trap requests on to the scare-trap system while it exists. Once that
// system is gone, each request is dropped without effect, so the monster services never keep the
// traps alive.
class MonsterTrapsLink : public MonsterTraps
{
public:
    explicit MonsterTrapsLink(boost::weak_ptr<ScareTrapSystem> traps) : traps(traps) {}
    void requestArm(int trapId) override
    {
        if (const auto held = traps.lock())
            held->requestArm(trapId);
    }
    void requestReset(float fraction, bool repeat, float interval) override
    {
        if (const auto held = traps.lock())
            held->requestReset(fraction, repeat, interval);
    }
    void armTrapsNearMonster() override
    {
        if (const auto held = traps.lock())
            held->armTrapsNearMonster();
    }

private:
    boost::weak_ptr<ScareTrapSystem> traps;
};

} // namespace

// Gathers the monster player's services from the parts and the graphics system, then leaves the
// registering to registerSpectrumAndBerserker and returns its result as it is.
boost::shared_ptr<SpectrumAndBerserker> wireSpectrumAndBerserker(const MonsterKindsParts& parts)
{
    const boost::shared_ptr<graphics::GraphicsSystem> graphics = parts.core->getGraphicsSystem();
    MonsterPlayerServices services;
    services.deaths = parts.deaths;
    // The traps reach the services only through the weak link above.
    services.traps = boost::make_shared<MonsterTrapsLink>(parts.scareTraps);
    services.spectator = spectatingStop(parts.spectator);
    // The camera is whichever one the graphics system gives when this runs.
    services.camera = graphics->getCamera();
    services.controls = parts.controls;
    return registerSpectrumAndBerserker(parts.core, parts.loader, parts.characters, parts.client,
                                        graphics->getPostProcessingSystem(), services);
}

} // namespace tolvek
