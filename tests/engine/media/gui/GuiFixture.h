#pragma once

// A render window with the GUI started on it, as the engine's start-up makes
// them: the "GUI" resource group over the game data's GUI folder.

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <MyGUI.h>
#include <MyGUI_OgrePlatform.h>
#include <Ogre.h>

#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/gui/GuiSystem.h"
#include "harness/RenderHarness.h"

namespace fixtures
{

class GuiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::prepareRenderer();
        graphics.reset(new graphics::GraphicsSystem("Ombrix", setup.folder()));
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup("GUI");
        groups.addResourceLocation(harness::gameDataFolder() + "/GUI", "FileSystem", "GUI");
        groups.initialiseResourceGroup("GUI");

        platform.reset(new MyGUI::OgrePlatform());
        platform->initialise(graphics->getRenderWindow(), graphics->getSceneManager(), "GUI", "");
        guiSystem.reset(new gui::GuiSystem(platform));
        const MyGUI::IntSize& view = MyGUI::RenderManager::getInstance().getViewSize();
        guiSystem->setCursorArea(view.width, view.height);
    }

    void TearDown() override
    {
        guiSystem.reset();
        platform.reset();
        graphics.reset();
    }

    // Moves the pointer to the widget's centre and clicks it with the mouse.
    void click(MyGUI::Widget* widget)
    {
        pointAt(widget);
        guiSystem->buttonPressed(238, 238, 32);
        guiSystem->buttonReleased(238, 238);
    }

    void pointAt(MyGUI::Widget* widget)
    {
        const MyGUI::IntCoord coord = widget->getAbsoluteCoord();
        guiSystem->mouseMoved(algebra::Vector3d(coord.left + coord.width / 2, coord.top + coord.height / 2, 0),
                              algebra::Vector3d(0, 0, 0));
    }

    harness::SetupFolder setup;
    boost::shared_ptr<graphics::GraphicsSystem> graphics;
    boost::shared_ptr<MyGUI::OgrePlatform> platform;
    boost::shared_ptr<gui::GuiSystem> guiSystem;
};

} // namespace fixtures
