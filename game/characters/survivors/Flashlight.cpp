/*
 * Drives the flashlight held in a survivor's hand. build makes a fresh battery, hangs the spot
 * light on the model's bone, creates a free-standing flare node and sets the material. setOn
 * switches visibility, drain, material and click together. Each frame updateColour scales the
 * light by the battery curve times the intensity, and updateFlare places and sizes the flare for
 * the viewer. destroy releases the Ogre objects in dependency order, only once.
 */
#include "game/characters/survivors/Flashlight.h"

#include <cmath>
#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTagPoint.h>
#include "engine/media/audio/Sound.h"
#include "engine/world/generic_game/Conversions.h"
#include "game/characters/Interpolator.h"
#include "game/characters/survivors/Battery.h"

namespace tolvek
{

const float Flashlight::INTENSITY_TIME = 1.0f;
const float Flashlight::DIMMED_INTENSITY = 0.2f;

namespace
{
const char* const LIGHT_BONE = "be_flashlight";
// A quarter turn about the vertical axis, applied where the light is attached to the bone.
const Ogre::Quaternion LIGHT_TURN(0.707107f, 0, -0.707107f, 0);
const float FLARE_SHOW_DOT = 0.5f;
const float LENS_DISTANCE = 0.1f;
} // namespace

Flashlight::Flashlight(Ogre::Entity* model, Ogre::Light* light, boost::shared_ptr<audio::Sound> click,
                       Ogre::Camera* camera, const Ogre::ColourValue& colour)
    : model(model), light(light), click(click), camera(camera), colour(colour)
{
    build();
}

Flashlight::Flashlight(Ogre::Entity* model, Ogre::Light* light, Ogre::BillboardSet* flare,
                       boost::shared_ptr<audio::Sound> click, Ogre::Camera* camera, const Ogre::ColourValue& colour)
    : model(model), light(light), flare(flare), click(click), camera(camera), colour(colour)
{
    build();
}

Flashlight::~Flashlight() = default;

void Flashlight::build()
{
    // Every flashlight gets its own battery at full charge.
    battery.reset(new Battery);
    // An unlit flashlight keeps its charge.
    battery->draining = on;
    // brightness() evaluates this curve at the battery level.
    curve.reset(new ExponentialInterpolator(0, 0, 1, 1, 10.0f));
    // The light keeps its own size whatever the model's scale.
    Ogre::TagPoint* point = model->attachObjectToBone(LIGHT_BONE, light, LIGHT_TURN);
    point->setInheritScale(false);
    setUpLight();
    if (flare)
    {
        // The flare hangs from the scene root, not the bone, so updateFlare must set its world
        // position every frame.
        flareNode = flare->_getManager()->getRootSceneNode()->createChildSceneNode();
        flareNode->attachObject(flare);
        // on is false when built, so the flare, like the light, starts hidden.
        flareNode->setVisible(on, true);
    }
    updateMaterial();
}

void Flashlight::setUpLight()
{
    light->setType(Ogre::Light::LT_SPOTLIGHT);
    light->setDiffuseColour(colour);
    light->setSpecularColour(colour);
    light->setAttenuation(20, 10.107298f, 0, 0);
    // A 59° inner and 60° outer cone give a nearly hard edge to the beam.
    light->setSpotlightRange(Ogre::Degree(59), Ogre::Degree(60), 1);
    light->setDirection(Ogre::Vector3(0, 0, -1));
    light->setVisible(on);
}

void Flashlight::updateMaterial()
{
    model->setMaterialName(on ? "flashlight_on_mat" : "flashlight_mat");
}

void Flashlight::setOn(bool value, bool shown, bool playClick)
{
    // An unchanged value returns early: no click, and the shown flag is not looked at again.
    if (value == on)
        return;
    on = value;
    // A hidden survivor records the new state but stays dark, without drain or material change;
    // Human::show restores all three from isOn.
    if (!shown)
    {
        light->setVisible(false);
        battery->draining = false;
        showFlare(false);
        return;
    }
    light->setVisible(on);
    battery->draining = on;
    updateMaterial();
    if (playClick && click)
        click->play();
    showFlare(on);
}

void Flashlight::updateColour()
{
    // With a curve value of 0.8 and intensity 0.5, every channel, alpha too, is multiplied by 0.4.
    const float b = brightness(battery->level) * intensity;
    const Ogre::ColourValue dimmed(b * colour.r, b * colour.g, b * colour.b, b * colour.a);
    light->setDiffuseColour(dimmed);
    light->setSpecularColour(dimmed);
}

void Flashlight::updateFlare(const algebra::Vector3d& handPosition, const algebra::Quaternion& handOrientation)
{
    if (!flareNode)
        return;
    // A hidden light, whether off or on a hidden survivor, also hides the flare.
    if (!light->isVisible())
    {
        showFlare(false);
        return;
    }
    const algebra::Vector3d beam = handOrientation.xAxis();
    // The lens is 0.1 along the hand's x axis. The flare sits another 0.1 towards the camera, so
    // it is drawn in front of the lens.
    const algebra::Vector3d lens = handPosition + LENS_DISTANCE * beam;
    const algebra::Vector3d toViewer =
        algebra::normalised(generic_game::toVector3d(camera->getDerivedPosition()) - lens);
    flareNode->setPosition(generic_game::toOgreVector3(lens + LENS_DISTANCE * toViewer));
    const float d = algebra::dot(toViewer, beam);
    // For unit vectors this hides the flare once the beam points more than 60° away from the
    // viewer.
    if (d < FLARE_SHOW_DOT)
    {
        showFlare(false);
        return;
    }
    showFlare(true);
    // At full charge and intensity, facing straight on (d = 1), the size is 0.9 × 0.75 × 1.111 =
    // 0.75; at d = 0.5 it is 0.333.
    const float size = brightness(battery->level) * intensity * (d - 0.1f) * 0.75f * 1.1111112f;
    // Only the first billboard is resized.
    if (flare->getNumBillboards() > 0)
        flare->getBillboard(0)->setDimensions(size, size);
}

void Flashlight::updateIntensity(float seconds, bool dimmed)
{
    const float target = dimmed ? dimmedIntensity : 1.0f;
    // Each call restarts the interpolation from the current intensity towards the target over
    // intensityTime, then advances it by this frame's seconds.
    intensityInterpolator.start(intensity, target, intensityTime);
    intensity = intensityInterpolator.update(seconds);
}

void Flashlight::setIntensity(float value)
{
    // fmax and fmin clamp to [0, 1]. A NaN leaves the old intensity.
    if (!std::isnan(value))
        intensity = std::fmin(std::fmax(value, 0.0f), 1.0f);
}

float Flashlight::brightness(float level) const
{
    return curve->evaluate(level);
}

void Flashlight::showFlare(bool visible)
{
    if (flareNode)
        flareNode->setVisible(visible, true);
}

void Flashlight::destroy()
{
    if (destroyed)
        return;
    destroyed = true;
    Ogre::SceneManager* scene = model->_getManager();
    if (flareNode)
    {
        // The billboard set is detached before it and its node are destroyed.
        flareNode->detachAllObjects();
        scene->destroyBillboardSet(flare);
        scene->destroySceneNode(flareNode);
        flareNode = nullptr;
        flare = nullptr;
    }
    // The light is detached from the bone before the scene manager destroys it; the pointer is
    // then cleared.
    model->detachObjectFromBone(light);
    scene->destroyLight(light);
    light = nullptr;
    // When held, the model hangs on a tag point of another entity's bone, so it must be detached
    // through that entity; otherwise it comes off its plain parent node.
    if (model->isAttached())
    {
        Ogre::TagPoint* hand = dynamic_cast<Ogre::TagPoint*>(model->getParentNode());
        if (hand && hand->getParentEntity())
            hand->getParentEntity()->detachObjectFromBone(model);
        else
            model->detachFromParent();
    }
    scene->destroyEntity(model);
    model = nullptr;
}

} // namespace tolvek
