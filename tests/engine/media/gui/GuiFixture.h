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

const char* const FONT_FOLDER = "/usr/share/fonts/truetype/dejavu";

// The flat tiles the skins are cut from (normally made by the data build).
inline void writeSkinTexture(const std::string& file)
{
    const float tiles[8][4] = {{0.12f, 0.12f, 0.14f, 1}, {0.3f, 0.3f, 0.32f, 1}, {0.45f, 0.45f, 0.48f, 1},
                               {0.55f, 0.1f, 0.1f, 1},   {0.05f, 0.05f, 0.06f, 1}, {0.95f, 0.95f, 0.95f, 1},
                               {0.2f, 0.2f, 0.2f, 1},    {0, 0, 0, 0}};
    Ogre::Image image(Ogre::PF_BYTE_RGBA, 32, 32);
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            const float* c = tiles[(y / 8 % 2) * 4 + x / 8 % 4];
            image.setColourAt(Ogre::ColourValue(c[0], c[1], c[2], c[3]), x, y, 0);
        }
    }
    image.save(file);
}

class GuiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness::prepareRenderer();
        graphics.reset(new graphics::GraphicsSystem("Ombrix", setup.folder()));
        writeSkinTexture(setup.file("ombrix_gui.png"));
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup("GUI");
        groups.addResourceLocation(harness::gameDataFolder() + "/GUI", "FileSystem", "GUI");
        groups.addResourceLocation(FONT_FOLDER, "FileSystem", "GUI");
        groups.addResourceLocation(setup.folder(), "FileSystem", "GUI");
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
