#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/monsters/LocalPlayerWalkingMonsterController.h"

namespace Ogre
{
class CompositorInstance;
}

namespace graphics
{
class PostProcessingSystem;
}

namespace tolvek
{

class DeathService;
class MonsterLight;
class ScareTrapReset;
class SpectatingStop;

// The Blind in its player's hands: it walks, looks and attacks; what it hears
// the hearing system shows.
class LocalPlayerBlindController : public LocalPlayerWalkingMonsterController
{
public:
    static constexpr float TRAP_SHARE = 0.5f;
    static constexpr float TRAP_INTERVAL = 200.0f;
    static constexpr float TRAP_INTERVAL_ON_FLAGGED_STAGES = 180.0f;
    static constexpr const char VIEW[] = "BlindView";

    struct Services
    {
        boost::shared_ptr<ScareTrapReset> scareTraps;
        boost::shared_ptr<DeathService> deaths;
        boost::shared_ptr<SpectatingStop> spectating;
        Ogre::Camera* camera = nullptr;
        // Where "BlindView" goes while the Blind is played; may be empty
        // where nothing is drawn.
        boost::shared_ptr<graphics::PostProcessingSystem> postProcessing;
        boost::shared_ptr<Controls> controls;
        // The white light that travels with the Blind; may be empty where nothing is drawn.
        boost::shared_ptr<MonsterLight> light;
    };

    LocalPlayerBlindController(boost::shared_ptr<Monster> blind, const Services& services, bool blackLakeWoods,
                               bool factory);
    ~LocalPlayerBlindController() override;

    void deactivate() override;
    bool update(float dt) override;
    void onPaused() override;
    void buttonPressed(int code, int device, unsigned char text) override;
    void buttonReleased(int code, int device) override;

    bool isSlowWalkHeld() const { return slowWalkHeld; }
    boost::shared_ptr<MonsterLight> getLight() const { return services.light; }

private:
    Services services;
    Ogre::CompositorInstance* view = nullptr;
    bool slowWalkHeld = false;
    bool deactivated = false;
};

} // namespace tolvek
