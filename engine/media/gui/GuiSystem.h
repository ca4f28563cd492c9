#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/MouseCursor.h"
#include "engine/media/input/InputHandler.h"

namespace MyGUI
{
class Gui;
class OgrePlatform;
class InputManager;
class LayoutManager;
class LayerManager;
class RenderManager;
} // namespace MyGUI

namespace gui
{

// Starts the GUI library on its renderer bridge, feeds it keyboard, mouse and
// gamepad input, moves the pointer and loads layouts.
class GuiSystem : public input::InputHandler
{
public:
    // The bridge is set up on the render window by the engine's start-up.
    explicit GuiSystem(boost::shared_ptr<MyGUI::OgrePlatform> platform);
    ~GuiSystem() override;
    GuiSystem(const GuiSystem&) = delete;
    GuiSystem& operator=(const GuiSystem&) = delete;

    // Layouts are made for a 1366 x 768 view and scaled to the window.
    boost::shared_ptr<GuiLayout> loadLayout(const std::string& fileName);
    void setCursorArea(int width, int height);
    // The button that clicks at the pointer.
    void setAcceptButton(int code) { acceptButton = code; }

    bool update(float dt) override;
    void mouseMoved(const algebra::Vector3d& absolute, const algebra::Vector3d& relative) override;
    void buttonPressed(int code, int device, unsigned char text) override;
    void buttonReleased(int code, int device) override;

private:
    void injectMouseMove();

    boost::shared_ptr<MyGUI::Gui> gui;
    boost::shared_ptr<MyGUI::OgrePlatform> platform;
    MyGUI::InputManager* inputManager;
    MyGUI::LayoutManager* layoutManager;
    MyGUI::LayerManager* layerManager;
    MyGUI::RenderManager* renderManager;
    boost::shared_ptr<MouseCursor> mouseCursor;
    int acceptButton = 0;
};

} // namespace gui
