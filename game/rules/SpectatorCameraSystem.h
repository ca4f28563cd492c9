/*
 * The spectator camera serves both as the survivors' spectator service and as an input handler, so
 * it receives the spectate key and per-frame updates. Its state is the watched survivor, the
 * positioner that follows that survivor's bone, and a countdown.
 */
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/media/input/InputHandler.h"
#include "game/characters/survivors/SurvivorServices.h"

namespace Ogre
{
class Camera;
}

namespace generic_game
{
class CameraPositioner;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;
class Human;
class Stage;
class TolvekSave;

// Lets a player without a living character watch the living survivors one
// after the other through their eyes; the spectate key moves on.
class SpectatorCameraSystem : public SpectatorSystem, public input::InputHandler
{
public:
    // Any negative delay stops update's countdown, and this value marks that no automatic switch
    // is pending.
    static constexpr float NO_SWITCH = -1.0f;
    // Seconds from stage load to the first automatic view.
    static constexpr float STAGE_START_DELAY = 1.0f;

    SpectatorCameraSystem(boost::shared_ptr<CharacterHandler> characters, Ogre::Camera* camera,
                          boost::shared_ptr<tolvek_network::TolvekClient> client, boost::shared_ptr<TolvekSave> save);
    ~SpectatorCameraSystem() override;

    void startSpectating(float delay) override;
    void stopSpectating() override;
    boost::signals2::connection connectSpectating(const boost::function<void()>& slot) override;
    // Public, so other code can move the view without firing the spectating signal or touching the
    // delay.
    void spectateNext();

    void onStageLoaded(boost::shared_ptr<Stage> stage);

    bool update(float elapsed) override;
    void buttonPressed(int code, int device, unsigned char text) override;

    bool isActive() const { return active; }
    boost::shared_ptr<Human> getTarget() const { return target; }

private:
    void switchTarget();
    boost::shared_ptr<Human> chooseNext() const;

    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<generic_game::CameraPositioner> positioner;
    boost::shared_ptr<Human> target;
    Ogre::Camera* camera;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::signals2::signal<void()> spectating;
    boost::shared_ptr<TolvekSave> save;
    // Starts at NO_SWITCH, so nothing switches until startSpectating sets a countdown.
    float delay = NO_SWITCH;
    bool active = false;
};

} // namespace tolvek
