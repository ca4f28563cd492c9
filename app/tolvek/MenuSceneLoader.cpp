/*
 * Builds and shows the menu background. load creates a scene from the shared scene data, stops its
 * music, places the camera at spawn point 0, and adds a dust particle system and a spotlight.
 * handle runs each tick of the "Menu" event system: it counts down the music delay, then lets the
 * flicker adjust the light's colour. unload takes the scene, dust node and light down, and nulls
 * the pointers that handle checks. createMenuScene builds the builder, factory and data, registers
 * the loader and loads it once.
 */
#include "app/tolvek/MenuSceneLoader.h"

#include <stdexcept>

#include <boost/make_shared.hpp>
#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "engine/core/parser/Node.h"
#include "engine/core/parser/ParseTreeFactory.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/generic_game/Conversions.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"

namespace tolvek
{

namespace
{

// The warm spotlight the menu scene is dressed for.
const Ogre::Vector3 LIGHT_POSITION(-4.0802989f, 0, -10.0540075f);
const Ogre::Vector3 LIGHT_DIRECTION(0.7247766f, -0.48175293f, 0.49255773f);
const float LIGHT_RANGE = 12.0f;
const float LIGHT_CONSTANT = 10.1734037f;
const float LIGHT_INNER_DEGREES = 90;
const float LIGHT_OUTER_DEGREES = 120;
const float LIGHT_FALLOFF = 1.0f;
// Green and blue of the light's colour relative to its red: 194/255 and 132/255.
const float LIGHT_GREEN = 0.7607844f;
const float LIGHT_BLUE = 0.5176471f;

} // namespace

// FREQUENCY is handed to the event handler base, which schedules handle.
MenuSceneLoader::MenuSceneLoader(boost::shared_ptr<core::Core> core,
                                 boost::shared_ptr<scenes::SceneFactory> sceneFactory,
                                 boost::shared_ptr<scenes::SceneData> menuSceneData)
    : events::EventHandler(FREQUENCY), core(core), sceneFactory(sceneFactory), menuSceneData(menuSceneData)
{
}

// The level scales all three channels, so the hue stays fixed while the brightness changes. For
// example, level 0.5 gives (0.5, 0.3804, 0.2588, 1).
Ogre::ColourValue MenuSceneLoader::lightColour(float level)
{
    return Ogre::ColourValue(level, level * LIGHT_GREEN, level * LIGHT_BLUE, 1);
}

void MenuSceneLoader::load()
{
    // A repeated load does nothing, so the scene, dust and light are never created twice.
    if (loaded)
        return;
    loaded = true;
    // Each load creates a new scene from the same data.
    scene = sceneFactory->create(menuSceneData);
    scene->stopMusic();
    // Music is stopped here and started by handle once the delay has run out; each load restarts
    // the countdown.
    musicDelay = MUSIC_DELAY;
    placeCamera();
    createDust();
    createLight();
}

void MenuSceneLoader::placeCamera()
{
    const boost::shared_ptr<scenes::SpawnPoint> spawn = scene->getSpawnPoint(0);
    // The camera, and later the dust, need spawn point 0; without it load throws before the dust
    // or light exists.
    if (!spawn)
        throw std::runtime_error("The menu scene has no spawn point 0");
    Ogre::Camera* camera = core->getGraphicsSystem()->getCamera();
    camera->setPosition(generic_game::toOgreVector3(spawn->getPosition()));
    camera->setOrientation(generic_game::toOgreQuaternion(spawn->getOrientation()));
    // The camera is turned half a turn from the spawn's orientation.
    camera->yaw(Ogre::Degree(180));
}

void MenuSceneLoader::createDust()
{
    Ogre::SceneManager* sceneManager = core->getSceneManager();
    dust = sceneManager->createParticleSystem(DUST, DUST_TEMPLATE);
    dust->setCastShadows(false);
    dustNode = sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO);
    dustNode->attachObject(dust);
    // The spawn is not checked again here, because placeCamera runs first in load and has already
    // thrown if it is missing.
    const boost::shared_ptr<scenes::SpawnPoint> spawn = scene->getSpawnPoint(0);
    dustNode->setPosition(generic_game::toOgreVector3(spawn->getPosition()));
    dustNode->setOrientation(generic_game::toOgreQuaternion(spawn->getOrientation()));
}

void MenuSceneLoader::createLight()
{
    light = core->getSceneManager()->createLight();
    light->setType(Ogre::Light::LT_SPOTLIGHT);
    // The light starts at full level, matching the flicker's initial level of 1.
    light->setDiffuseColour(lightColour(1));
    light->setSpecularColour(lightColour(1));
    // The range is 12 with only a constant attenuation term; the linear and quadratic terms are
    // zero.
    light->setAttenuation(LIGHT_RANGE, LIGHT_CONSTANT, 0, 0);
    light->setSpotlightRange(Ogre::Degree(LIGHT_INNER_DEGREES), Ogre::Degree(LIGHT_OUTER_DEGREES), LIGHT_FALLOFF);
    light->setDirection(LIGHT_DIRECTION);
    light->setPosition(LIGHT_POSITION);
}

void MenuSceneLoader::unload()
{
    // Unload before any load, or a second unload, does nothing.
    if (!loaded)
        return;
    loaded = false;
    scene->unload();
    // The node takes the dust with it.
    core->destroySceneNode(dustNode);
    // Destroying the node also frees the particle system, so only the pointers are cleared here.
    dustNode = nullptr;
    dust = nullptr;
    core->getSceneManager()->destroyLight(light);
    // A null light makes handle skip the flicker until the next load.
    light = nullptr;
}

bool MenuSceneLoader::handle(float elapsed)
{
    // With elapsed at 1/30 s, the 0.5 s delay runs out after about 15 calls. Music plays only on
    // the call where the delay first goes below zero.
    if (musicDelay > 0)
    {
        musicDelay -= elapsed;
        // A background taken down meanwhile stays silent.
        if (musicDelay < 0 && loaded)
            scene->playMusic();
    }
    if (!light)
        return true;
    // update returns false while no fade runs, so the light's colours are only set during fades.
    if (flicker.update(elapsed))
        setLightLevel(flicker.getLevel());
    return true;
}

void MenuSceneLoader::setLightLevel(float level)
{
    light->setDiffuseColour(lightColour(level));
    light->setSpecularColour(lightColour(level));
}

MenuScene createMenuScene(boost::shared_ptr<core::Core> core)
{
    Ogre::SceneManager* sceneManager = core->getSceneManager();
    MenuScene menuScene;
    // The builder and factory are kept in MenuScene so other scenes can be built with them.
    menuScene.sceneBuilder = boost::make_shared<scenes::SceneBuilder>(sceneManager, core::Core::DEFAULT, "AmbientMusic");
    menuScene.sceneFactory = boost::make_shared<scenes::SceneFactory>(sceneManager);
    const boost::shared_ptr<parser::Node> entry =
        core->getParseTreeFactory()->getTree(MenuSceneLoader::SCENE_FILE)->getChild(MenuSceneLoader::SCENE_ENTRY, true);
    menuScene.data = menuScene.sceneBuilder->build(entry);
    menuScene.loader = boost::make_shared<MenuSceneLoader>(core, menuScene.sceneFactory, menuScene.data);
    // The loader is registered in "Menu" before it loads, so ticks reach it from the first frame
    // the background is shown.
    core->addEventHandler(menuScene.loader, "Menu");
    menuScene.loader->load();
    return menuScene;
}

} // namespace tolvek
