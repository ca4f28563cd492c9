#pragma once

#include <boost/shared_ptr.hpp>
#include <OgreColourValue.h>

#include "app/tolvek/MenuLightFlicker.h"
#include "engine/core/events/EventHandler.h"
#include "game/rules/MenuBackground.h"

namespace Ogre
{
class Light;
class ParticleSystem;
class SceneNode;
} // namespace Ogre

namespace core
{
class Core;
}

namespace scenes
{
class Scene;
class SceneBuilder;
struct SceneData;
class SceneFactory;
} // namespace scenes

namespace tolvek
{

// The 3D background behind the title and lobby windows: the menu scene seen
// from its spawn point 0, floating dust and one warm spotlight that flickers,
// with the scene's music starting a moment after it is shown. Runs in the
// event system "Menu", so nothing advances outside the menus.
class MenuSceneLoader : public events::EventHandler, public MenuBackground
{
public:
    static constexpr float FREQUENCY = 30;
    static constexpr const char SCENE_FILE[] = "menu_background.scene";
    static constexpr const char SCENE_ENTRY[] = "scene";
    static constexpr const char DUST[] = "MainMenuDust";
    static constexpr const char DUST_TEMPLATE[] = "Dust";
    static constexpr float MUSIC_DELAY = 0.5f;

    MenuSceneLoader(boost::shared_ptr<core::Core> core, boost::shared_ptr<scenes::SceneFactory> sceneFactory,
                    boost::shared_ptr<scenes::SceneData> menuSceneData);

    void load() override;
    // The scene is kept until the next load replaces it.
    void unload() override;
    bool handle(float elapsed) override;

    // The light's colour at a flicker level; diffuse and specular alike.
    static Ogre::ColourValue lightColour(float level);

    // Tests script the flicker's draws.
    MenuLightFlicker& getFlicker() { return flicker; }
    bool isLoaded() const { return loaded; }
    Ogre::Light* getLight() const { return light; }
    boost::shared_ptr<scenes::Scene> getScene() const { return scene; }

private:
    void placeCamera();
    void createDust();
    void createLight();
    void setLightLevel(float level);

    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<scenes::SceneFactory> sceneFactory;
    boost::shared_ptr<scenes::SceneData> menuSceneData;
    boost::shared_ptr<scenes::Scene> scene;
    bool loaded = false;
    float musicDelay = 0;
    Ogre::ParticleSystem* dust = nullptr;
    Ogre::SceneNode* dustNode = nullptr;
    Ogre::Light* light = nullptr;
    MenuLightFlicker flicker;
};

// What the start-up builds for the menu background; the stage handler builds
// its stages' scenes with the same builder and factory.
struct MenuScene
{
    boost::shared_ptr<scenes::SceneBuilder> sceneBuilder;
    boost::shared_ptr<scenes::SceneFactory> sceneFactory;
    boost::shared_ptr<scenes::SceneData> data;
    boost::shared_ptr<MenuSceneLoader> loader;
};

// Reads "menu_background.scene", registers the loader in the event system
// "Menu" and shows the background.
MenuScene createMenuScene(boost::shared_ptr<core::Core> core);

} // namespace tolvek
