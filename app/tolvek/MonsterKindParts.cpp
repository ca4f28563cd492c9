/*
 * Gives the monster players narrow interfaces onto systems they must not keep alive. The trap link
 * and the spectator stop each hold a weak pointer and forward a call only while the target still
 * exists. Otherwise the call is dropped. monsterPlayerServices collects these links together with
 * the deaths, the camera and the controls.
 */
#include "app/tolvek/MonsterKindParts.h"

#include <boost/make_shared.hpp>

#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "game/rules/ScareTrapSystem.h"
#include "game/rules/SpectatorCameraSystem.h"

namespace tolvek
{

namespace
{

class MonsterTrapsLink : public MonsterTraps
{
public:
    explicit MonsterTrapsLink(boost::weak_ptr<ScareTrapSystem> traps) : traps(traps) {}
    void requestArm(int trapId) override
    {
        // lock yields an empty pointer once the trap system is gone, so the request is silently
        // ignored.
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

MonsterPlayerServices monsterPlayerServices(const MonsterKindParts& parts)
{
    MonsterPlayerServices services;
    services.deaths = parts.deaths;
    services.traps = boost::make_shared<MonsterTrapsLink>(parts.scareTraps);
    services.spectator = spectatingStop(parts.spectator);
    // The camera is the one the graphics system holds when this runs; later camera changes do not
    // reach the services.
    services.camera = parts.core->getGraphicsSystem()->getCamera();
    services.controls = parts.controls;
    return services;
}

} // namespace tolvek
