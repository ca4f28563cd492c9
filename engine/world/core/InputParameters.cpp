/*
 * Builds the input library's parameter list from a render window. It passes the window's handle as
 * decimal text and turns off X11 pointer grabbing, keyboard grabbing and pointer hiding.
 */
#include "engine/world/core/InputParameters.h"

#include <string>

#include <OgreRenderWindow.h>

namespace core
{

OIS::ParamList createInputParameters(Ogre::RenderWindow* window)
{
    unsigned long handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    OIS::ParamList parameters;
    parameters.insert(std::make_pair(std::string("WINDOW"), std::to_string(handle)));
    parameters.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("false")));
    parameters.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    parameters.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("false")));
    return parameters;
}

} // namespace core
