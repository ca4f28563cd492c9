#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include "engine/core/events/EventHandler.h"
#include "engine/media/input/InputHandler.h"
#include "game/characters/survivors/HumanController.h"

namespace Ogre
{
class Camera;
class CompositorInstance;
} // namespace Ogre

namespace generic_game
{
class BoneCameraPositioner;
class CameraController;
} // namespace generic_game

namespace graphics
{
class PostProcessingSystem;
}

namespace tolvek
{

class Controls;
class GameSettings;
class ItemSystem;
class LocalPlayerHumanEffects;
class SpectatorSystem;
class StatueTimeToUpdateHandler;

// The local player's survivor: the first-person camera, movement and keys,
// the survivor's actions each tick, and the record this copy sends for it.
class LocalPlayerHumanController : public HumanController,
                                   public input::InputHandler,
                                   public events::EventHandler
{
public:
    // Everything the survivor's creation hands over. The view and the
    // post-processing may be empty where the screen has no effects.
    struct Services
    {
        boost::shared_ptr<ItemSystem> items;
        boost::shared_ptr<SpectatorSystem> spectator;
        Ogre::Camera* camera = nullptr;
        boost::shared_ptr<graphics::PostProcessingSystem> postProcessing;
        Ogre::CompositorInstance* view = nullptr;
        boost::shared_ptr<LocalPlayerHumanEffects> effects;
        boost::shared_ptr<StatueTimeToUpdateHandler> statueUpdate;
        boost::shared_ptr<Controls> controls;
        boost::shared_ptr<GameSettings> settings;
    };

    // Throws std::invalid_argument when a service is missing.
    LocalPlayerHumanController(boost::shared_ptr<Human> human, const Services& services);
    ~LocalPlayerHumanController() override;

    int getKind() const override { return LOCAL_PLAYER; }
    // The local survivor is never overwritten from the network.
    void applyHumanInfo(boost::shared_ptr<HumanInfo> info) override;
    void release(bool removeBody) override;

    bool handle(float elapsed) override;

    bool update(float dt) override;
    void onPaused() override;
    void buttonPressed(int code, int device, unsigned char text) override;
    void buttonReleased(int code, int device) override;

    // The record sent for this survivor, refreshed from it.
    boost::shared_ptr<HumanInfo> getHumanInfo();
    // The state this controller last wrote, without refreshing.
    boost::shared_ptr<HumanInfo> peekHumanInfo() const { return info; }

    // The controls a hallucination can take away for a while; the bindings stay.
    enum Control
    {
        NO_CONTROL = -1,
        MOVE_FORWARD = 0,
        MOVE_BACK = 1,
        MOVE_LEFT = 2,
        MOVE_RIGHT = 3,
        RUN = 4,
        CROUCH = 5
    };
    void setDisabledControl(int control) { disabledControl = control; }
    int getDisabledControl() const { return disabledControl; }

    void setFlashlightDisabled(bool value) { flashlightDisabled = value; }
    bool isFlashlightDisabled() const { return flashlightDisabled; }
    bool isCameraFollowing() const;

    static const float SPECTATING_DELAY;

private:
    void onSpectating();
    void updateDead(float dt);
    void look(float dt);
    void stayStill();
    void letGo();
    // Forward and sideways from the bindings, then from the first gamepad
    // that gives any, when no binding is held.
    void readMovement(float& strafe, float& forward, bool& moving, bool& walk) const;
    // The control's binding is held and the control is not taken away.
    bool isHeld(int control, int code) const;

    Services services;
    boost::shared_ptr<HumanInfo> info;
    boost::shared_ptr<generic_game::BoneCameraPositioner> cameraPositioner;
    boost::shared_ptr<generic_game::CameraController> cameraController;
    boost::signals2::scoped_connection spectatingConnection;
    bool runRequested = false;
    bool slowWalkHeld = false;
    bool flashlightDisabled = false;
    int disabledControl = NO_CONTROL;
    bool spectatingStarted = false;
    bool released = false;
};

} // namespace tolvek
