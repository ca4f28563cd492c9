#pragma once

#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "game/characters/monsters/LocalPlayerWalkingMonsterController.h"
#include "game/characters/statue/LocalStatueComponents.h"
#include "game/characters/statue/SeekerLogicComponent.h"
#include "game/characters/statue/StatueCloneSpawner.h"

namespace tolvek
{

class DeathService;
class DestroyerLogicComponent;
class MonsterLight;
class ScareTrapArming;
class ScareTrapReset;
class SpectatingStop;
class Statue;

// The Statue in its player's hands: its camera in the Statue's head, its keys
// arming traps, grabbing, killing and phasing out, and the parts of the
// Statue's entity that only this copy runs.
class LocalPlayerStatueController : public LocalPlayerWalkingMonsterController
{
public:
    struct Services
    {
        boost::shared_ptr<ScareTrapReset> scareTraps;
        boost::shared_ptr<ScareTrapArming> arming;
        boost::shared_ptr<DeathService> deaths;
        boost::shared_ptr<SpectatingStop> spectating;
        Ogre::Camera* camera = nullptr;
        boost::shared_ptr<Controls> controls;
        boost::shared_ptr<audio::Sound> readySound;
        LocalStatueObjectViewComponent::HideObjects hideObjects;
        LocalStatueMessagesComponent::KeyName transformKeyName;
        SeekerLogicComponent::Sight sight;
        // Where the seeker's transform sequence would run; may be empty.
        boost::shared_ptr<core::Core> core;
        SpawnDraws draws;
        // The white light that travels with the Statue; may be empty where nothing is drawn.
        boost::shared_ptr<MonsterLight> light;
    };

    LocalPlayerStatueController(boost::shared_ptr<Statue> statue, const Services& services);
    ~LocalPlayerStatueController() override;

    void deactivate() override;
    bool update(float dt) override;
    void onPaused() override;
    void buttonPressed(int code, int device, unsigned char text) override;
    void buttonReleased(int code, int device) override;

    boost::shared_ptr<DestroyerLogicComponent> getDestroyer() const { return destroyer; }
    boost::shared_ptr<SeekerLogicComponent> getSeeker() const { return seeker; }
    boost::shared_ptr<MonsterLight> getLight() const { return services.light; }

protected:
    void writeAbilityState(CharacterStateInfo& state) const override;

private:
    void pressGrab();
    void pressAttack();
    void pressTransform();

    boost::signals2::connection armedConnection;
    boost::shared_ptr<Statue> statue;
    Services services;
    boost::signals2::connection secondConnection;
    boost::shared_ptr<DestroyerLogicComponent> destroyer;
    boost::shared_ptr<SeekerLogicComponent> seeker;
    bool deactivated = false;
};

} // namespace tolvek
