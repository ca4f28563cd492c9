#pragma once

#include <string>
#include <boost/shared_ptr.hpp>
#include "engine/core/algebra/Vector3d.h"
#include "engine/world/generic_character/Action.h"
#include "game/characters/survivors/Stamina.h"

namespace audio
{
class Sound;
}

namespace tolvek
{

// Running: faster than walking, while the stamina lasts. Out of breath the
// survivor gasps and falls back to walking.
class Sprint : public generic_character::Action
{
public:
    Sprint(boost::shared_ptr<generic_character::CharacterData> data, const std::string& firstClip,
           const std::string& secondClip, const std::string& thirdClip, float speed,
           boost::shared_ptr<audio::Sound> gasp);
    ~Sprint() override;

    // Positive sideways is toward the survivor's left, as for walking.
    void setDirection(float sideways, float forward);
    void run() override;
    void updateStamina(float seconds);

    bool isSprinting() const { return sprinting; }
    // Walking, slow walking and idling stop the run.
    void setSprinting(bool value) { sprinting = value; }
    boost::shared_ptr<Stamina> getStamina() const { return stamina; }
    float getSpeed() const { return speed; }
    algebra::Vector3d getDirection() const { return direction; }
    boost::shared_ptr<animations::Animation> getSecondAnimation() const { return secondClip; }
    boost::shared_ptr<animations::Animation> getThirdAnimation() const { return thirdClip; }

    // A removed survivor's sprint: the system drops it at its next tick.
    void retire() { retired = true; }
    bool isRetired() const { return retired; }

private:
    boost::shared_ptr<animations::Animation> secondClip;
    boost::shared_ptr<animations::Animation> thirdClip;
    boost::shared_ptr<Stamina> stamina;
    algebra::Vector3d direction;
    float speed;
    bool sprinting = false;
    bool positiveStrafe = false;
    bool negativeStrafe = false;
    boost::shared_ptr<audio::Sound> gasp;
    bool retired = false;
};

} // namespace tolvek
