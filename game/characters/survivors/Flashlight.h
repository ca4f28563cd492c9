#pragma once

#include <boost/shared_ptr.hpp>
#include <OgreColourValue.h>
#include "engine/core/algebra/Interpolator.h"
#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"

namespace Ogre
{
class BillboardSet;
class Camera;
class Entity;
class Light;
class SceneNode;
} // namespace Ogre

namespace audio
{
class Sound;
}

namespace tolvek
{

struct Battery;
class ExponentialInterpolator;

// The flashlight in a survivor's hand: the model, a spot light on its lens,
// for other players' survivors a flare that glows when the beam faces the
// viewer, and a battery whose level sets the brightness.
class Flashlight
{
public:
    Flashlight(Ogre::Entity* model, Ogre::Light* light, boost::shared_ptr<audio::Sound> click, Ogre::Camera* camera,
               const Ogre::ColourValue& colour);
    Flashlight(Ogre::Entity* model, Ogre::Light* light, Ogre::BillboardSet* flare,
               boost::shared_ptr<audio::Sound> click, Ogre::Camera* camera, const Ogre::ColourValue& colour);
    virtual ~Flashlight();

    void setUpLight();
    void updateMaterial();
    // shown: whether the survivor is visible; a hidden survivor's light stays dark.
    void setOn(bool on, bool shown, bool playClick);
    void updateColour();
    void updateFlare(const algebra::Vector3d& handPosition, const algebra::Quaternion& handOrientation);
    void updateIntensity(float seconds, bool dimmed);
    // Frees the light, the flare and the model; only the first call acts.
    void destroy();

    // Brightness of a battery level, 0 to 1.
    float brightness(float level) const;

    boost::shared_ptr<Battery> getBattery() const { return battery; }
    bool isOn() const { return on; }
    float getIntensity() const { return intensity; }
    // Clamped to [0, 1]; NaN changes nothing.
    void setIntensity(float value);
    Ogre::Entity* getModel() const { return model; }
    Ogre::Light* getLight() const { return light; }
    Ogre::BillboardSet* getFlare() const { return flare; }
    Ogre::SceneNode* getFlareNode() const { return flareNode; }
    bool isDestroyed() const { return destroyed; }

    static const float INTENSITY_TIME;
    static const float DIMMED_INTENSITY;

private:
    void build();
    void showFlare(bool visible);

    Ogre::Entity* model;
    Ogre::Light* light;
    Ogre::BillboardSet* flare = nullptr;
    Ogre::SceneNode* flareNode = nullptr;
    boost::shared_ptr<audio::Sound> click;
    Ogre::Camera* camera;
    boost::shared_ptr<Battery> battery;
    Ogre::ColourValue colour;
    boost::shared_ptr<ExponentialInterpolator> curve;
    float intensity = 1.0f;
    float intensityTime = INTENSITY_TIME;
    float dimmedIntensity = DIMMED_INTENSITY;
    algebra::Interpolator<float> intensityInterpolator;
    bool on = false;
    bool destroyed = false;
};

} // namespace tolvek
