#pragma once

#include <cstdlib>
#include <string>

#include <boost/filesystem.hpp>
#include <OgreRenderWindow.h>

namespace bench
{

// With OMBRIX_BENCH_PICTURES=<folder>, keeps what the window draws next there
// as <name>.png, to see what a bench draws and compare it before and after a
// change.
inline void keepPicture(Ogre::RenderWindow* window, const std::string& name)
{
    const char* folder = std::getenv("OMBRIX_BENCH_PICTURES");
    if (!folder)
        return;
    boost::filesystem::create_directories(folder);
    window->update(false);
    window->writeContentsToFile((boost::filesystem::path(folder) / (name + ".png")).string());
    window->swapBuffers();
}

} // namespace bench
