#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include "engine/core/algebra/Interpolator.h"
#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"
#include "engine/world/generic_character/Character.h"
#include "game/protocol/CharacterType.h"

namespace Ogre
{
class Bone;
}

namespace generic_character
{
class FallSystem;
}

namespace tolvek
{

class CharacterStateInfo;
class Flashlight;
class HumanInfo;
class Inventory;
struct HumanActions;

// A survivor: a character with a flashlight in its right hand, an inventory,
// a sprint, its state record, and a head and shoulder that follow its look.
// The local player's survivor, other players' and the dead bodies alike.
class Human : public generic_character::Character
{
public:
    // Noise levels the Blind hears.
    enum Noise
    {
        QUIET = 0,
        SLOW_WALK_NOISE = 1,
        WALK_NOISE = 2,
        RUN_NOISE = 3
    };

    // Throws std::invalid_argument for a type outside 0-3 or a missing action.
    Human(boost::shared_ptr<generic_character::CharacterData> data, CharacterType type,
          boost::shared_ptr<generic_character::CharacterActions> actions,
          boost::shared_ptr<HumanActions> humanActions, boost::shared_ptr<Flashlight> flashlight,
          boost::shared_ptr<Inventory> inventory);
    ~Human() override;

    CharacterType getType() const { return type; }

    // The shoulder, which holds the flashlight, follows the full pitch; the
    // head only up to a vertical part of 0.25.
    void setLookDirection(const algebra::Vector3d& direction);
    algebra::Vector3d getLookDirection() const { return lookDirection; }
    void updateBones(float seconds);

    void applyHumanInfo(boost::shared_ptr<HumanInfo> record);
    void applyCharacterState(boost::shared_ptr<CharacterStateInfo> state);

    // Clamped to [0, 1]; NaN changes nothing. Written into the record too.
    void setBattery(float level);
    float getBattery() const;
    void drainBattery(float seconds);

    void toggleFlashlight(bool updateInfo, bool playClick);
    void setFlashlight(bool on, bool updateInfo);

    void hide();
    void show();
    // Takes the survivor out of the scene: graphics, flashlight, items, sprint
    // and its own fall system.
    void removeBody();
    // The fall system made for this survivor alone, in the frame loop until the body goes.
    void setFallSystem(boost::shared_ptr<generic_character::FallSystem> value) { fallSystem = value; }
    boost::shared_ptr<generic_character::FallSystem> getFallSystem() const { return fallSystem; }
    void die(bool silent = false);

    void markSeenByBerserker();
    void unmarkSeenByBerserker();
    bool isSeenByBerserker() const { return seenByBerserker; }

    bool hasItemOrBodyTarget() const;
    bool hasBatteryTarget() const;

    boost::shared_ptr<HumanActions> getHumanActions() const { return humanActions; }
    boost::shared_ptr<Flashlight> getFlashlight() const { return flashlight; }
    boost::shared_ptr<Inventory> getInventory() const { return inventory; }
    boost::shared_ptr<HumanInfo> getInfo() const { return info; }
    int getNoiseLevel() const { return noiseLevel; }
    void setNoiseLevel(int value) { noiseLevel = value; }
    bool hasMadeNoise() const { return madeNoise; }
    void clearMadeNoise() { madeNoise = false; }
    algebra::Quaternion getHeadOrientation() const { return headOrientation; }
    algebra::Quaternion getShoulderOrientation() const { return shoulderOrientation; }
    Ogre::Bone* getHeadBone() const { return headBone; }
    Ogre::Bone* getShoulderBone() const { return shoulderBone; }

    // Beyond this a received position is taken at once rather than approached.
    static const float SNAP_DISTANCE;

private:
    void onActorUpdated();

    CharacterType type;
    boost::shared_ptr<HumanActions> humanActions;
    boost::shared_ptr<Flashlight> flashlight;
    boost::shared_ptr<Inventory> inventory;
    boost::shared_ptr<HumanInfo> info;
    int noiseLevel = QUIET;
    bool madeNoise = false;
    algebra::Vector3d lookDirection;
    Ogre::Bone* headBone;
    Ogre::Bone* shoulderBone;
    Ogre::Bone* handBone;
    algebra::Quaternion headOrientation;
    algebra::Quaternion shoulderOrientation;
    boost::shared_ptr<algebra::Interpolator<algebra::Quaternion>> headInterpolator;
    boost::shared_ptr<algebra::Interpolator<algebra::Quaternion>> shoulderInterpolator;
    bool seenByBerserker = false;
    float berserkerDrainSurcharge;
    boost::signals2::scoped_connection actorUpdated;
    boost::shared_ptr<generic_character::FallSystem> fallSystem;
};

} // namespace tolvek
