#pragma once

#include <ois/OISPrereqs.h>

namespace Ogre
{
class RenderWindow;
}

namespace core
{

// What the input library needs to read the window's devices: the window's
// handle, and on X11 neither grabbing the pointer and keyboard nor hiding the
// pointer, so the devices are shared with the desktop and the mouse cursor
// decides when the pointer shows.
OIS::ParamList createInputParameters(Ogre::RenderWindow* window);

} // namespace core
