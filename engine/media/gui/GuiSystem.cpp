/*
 * Starts the GUI library on its renderer bridge, fills the bridge material's empty texture unit
 * and hands the shared MouseCursor the window's X11 cursor. Each input event first updates the
 * MouseCursor's position and is then injected into the library's input manager at that position,
 * while update polls joystick motion once per call. Teardown runs in reverse order: the system
 * cursor, then the library, then the platform.
 */
#include "engine/media/gui/GuiSystem.h"

#include <MyGUI.h>
#include <MyGUI_OgrePlatform.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include "engine/media/gui/X11SystemCursor.h"
#include "engine/media/input/ButtonCodes.h"

namespace gui
{

namespace
{

const char* const CORE_FILE = "MyGUI_Core.xml";
// The bridge's own material, and the texture that fills its pass.
const char* const BRIDGE_MATERIAL = "MyGUI/Default";
const char* const BRIDGE_PASS_TEXTURE = "GuiBridgePass";
const int LAYOUT_WIDTH = 1366;
const int LAYOUT_HEIGHT = 768;
const int ESCAPE_CODE = 1;
// Stick motion below this moves nothing.
const float MIN_POINTER_MOTION = 0.0001f;

// The X11 cursor of the window the bridge draws on, when there is one.
boost::shared_ptr<SystemCursor> createSystemCursor(MyGUI::OgrePlatform& platform)
{
    Ogre::RenderWindow* window = platform.getRenderManagerPtr()->getRenderWindow();
    void* display = nullptr;
    unsigned long handle = 0;
    if (window)
    {
        window->getCustomAttribute("XDISPLAY", &display);
        window->getCustomAttribute("WINDOW", &handle);
    }
    // With no render window, or either attribute unset, MouseCursor gets an empty pointer and
    // skips all work on the system cursor.
    if (!display || !handle)
        return boost::shared_ptr<SystemCursor>();
    return boost::shared_ptr<SystemCursor>(new X11SystemCursor(display, handle));
}

// The bridge draws through a pass of its own whose texture unit it leaves
// empty, and binds each batch's texture itself before drawing. The renderer
// stands its 'Warning' texture in for the empty unit at the first frame, and
// logs it: one white pixel fills the unit instead.
void fillBridgePass()
{
    const std::string& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(BRIDGE_MATERIAL, group);
    // A missing material, technique or pass leaves everything as it is.
    if (!material || !material->getTechnique(0) || !material->getTechnique(0)->getPass(0))
        return;
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // Only a first unit that exists and names no texture is filled.
    if (pass->getNumTextureUnitStates() == 0 || !pass->getTextureUnitState(0)->getTextureName().empty())
        return;
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    // A texture made by an earlier call is reused rather than made again under the same name.
    Ogre::TexturePtr texture = textures.getByName(BRIDGE_PASS_TEXTURE, group);
    if (!texture)
    {
        texture = textures.createManual(BRIDGE_PASS_TEXTURE, group, Ogre::TEX_TYPE_2D, 1, 1, 0, Ogre::PF_BYTE_RGBA,
                                        Ogre::TU_STATIC_WRITE_ONLY);
        Ogre::uint32 white = 0xffffffff;
        texture->getBuffer()->blitFromMemory(Ogre::PixelBox(1, 1, 1, Ogre::PF_BYTE_RGBA, &white));
    }
    pass->getTextureUnitState(0)->setTexture(texture);
}

} // namespace

GuiSystem::GuiSystem(boost::shared_ptr<MyGUI::OgrePlatform> platform)
    : gui(new MyGUI::Gui()), platform(platform)
{
    MyGUI::LogManager::getInstance().setSTDOutputEnabled(false);
    gui->initialise(CORE_FILE);
    // Runs after initialise so the bridge's material can be looked up; where it cannot be found,
    // nothing changes.
    fillBridgePass();
    inputManager = MyGUI::InputManager::getInstancePtr();
    layoutManager = MyGUI::LayoutManager::getInstancePtr();
    layerManager = MyGUI::LayerManager::getInstancePtr();
    renderManager = MyGUI::RenderManager::getInstancePtr();
    mouseCursor = MouseCursor::getInstance();
    mouseCursor->setSystemCursor(createSystemCursor(*platform));
}

GuiSystem::~GuiSystem()
{
    // MouseCursor is a lasting singleton, so without this it would keep the X11 cursor past the
    // platform.
    mouseCursor->setSystemCursor(boost::shared_ptr<SystemCursor>());
    gui->shutdown();
    gui.reset();
    platform->shutdown();
    platform.reset();
}

boost::shared_ptr<GuiLayout> GuiSystem::loadLayout(const std::string& fileName)
{
    // The layout's coordinates are read against 1366 x 768, and the view then goes back to the
    // renderer's size, for example 1920 x 1080.
    layerManager->resizeView(MyGUI::IntSize(LAYOUT_WIDTH, LAYOUT_HEIGHT));
    MyGUI::VectorWidgetPtr roots = layoutManager->loadLayout(fileName);
    boost::shared_ptr<GuiLayout> layout(new GuiLayout(roots));
    layerManager->resizeView(renderManager->getViewSize());
    return layout;
}

void GuiSystem::setCursorArea(int width, int height)
{
    mouseCursor->setArea(width, height);
}

bool GuiSystem::update(float /*dt*/)
{
    // While the pointer is hidden, stick motion moves nothing and is not kept, and the call still
    // reports success.
    if (!mouseCursor->isVisible())
        return true;
    bool moved = false;
    for (const auto& entry : joysticks)
    {
        algebra::Vector3d motion = entry.second->getPointerMotion();
        // A stick motion of length 0.00005 is dropped.
        if (motion.length() > MIN_POINTER_MOTION)
        {
            mouseCursor->move(motion);
            moved = true;
        }
    }
    if (moved)
        injectMouseMove();
    return true;
}

void GuiSystem::mouseMoved(const algebra::Vector3d& absolute, const algebra::Vector3d& /*relative*/)
{
    // The position is kept while the pointer is hidden too, so MouseCursor::show can draw it where
    // the mouse now is.
    mouseCursor->setPosition(absolute);
    if (mouseCursor->isVisible())
        injectMouseMove();
}

void GuiSystem::buttonPressed(int code, int device, unsigned char text)
{
    int x = mouseCursor->getX();
    int y = mouseCursor->getY();
    // Mouse codes map onto the library's buttons by offset: 238 is Left, 239 Right and 240 Middle,
    // given as 0, 1 and 2.
    if (device == input::MOUSE_BASE_CODE)
    {
        if (mouseCursor->isVisible())
            inputManager->injectMousePress(x, y, MyGUI::MouseButton::Enum(code - input::MOUSE_BASE_CODE));
    }
    else if (code == acceptButton)
    {
        // For any non-mouse device the accept button makes a whole left click at the pointer,
        // press and release together, and only while the pointer shows.
        if (mouseCursor->isVisible())
        {
            inputManager->injectMousePress(x, y, MyGUI::MouseButton::Left);
            inputManager->injectMouseRelease(x, y, MyGUI::MouseButton::Left);
        }
    }
    else if (code != ESCAPE_CODE)
    {
        // Escape belongs to the pause handler, never to a window.
        inputManager->injectKeyPress(MyGUI::KeyCode::Enum(code), text);
    }
}

void GuiSystem::buttonReleased(int code, int device)
{
    if (device == input::MOUSE_BASE_CODE)
    {
        if (mouseCursor->isVisible())
            inputManager->injectMouseRelease(mouseCursor->getX(), mouseCursor->getY(),
                                             MyGUI::MouseButton::Enum(code - input::MOUSE_BASE_CODE));
        return;
    }
    // Every other release, the accept button and escape included, goes to the library as a key
    // release with its raw code.
    inputManager->injectKeyRelease(MyGUI::KeyCode::Enum(code));
}

void GuiSystem::injectMouseMove()
{
    inputManager->injectMouseMove(mouseCursor->getX(), mouseCursor->getY(), mouseCursor->getZ());
}

} // namespace gui
