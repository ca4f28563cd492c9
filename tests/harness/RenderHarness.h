#pragma once

// Helpers for tests that open the render window. The test command runs them
// under Xvfb (1366x768x24) with Mesa's software OpenGL.

#include <cstddef>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <dlfcn.h>

#include <boost/filesystem.hpp>
#include <Ogre.h>

namespace harness
{

// A fresh setup folder holding the renderer's plug-in list, removed afterwards.
class SetupFolder
{
public:
    explicit SetupFolder(const std::vector<std::string>& plugins = {"RenderSystem_GL", "Plugin_ParticleFX",
                                                                     "Plugin_OctreeSceneManager", "Codec_STBI"})
        : path(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("ombrix-setup-%%%%-%%%%"))
    {
        boost::filesystem::create_directories(path);
        std::ofstream list((path / "plugins.cfg").string());
        list << "PluginFolder=" << OMBRIX_OGRE_PLUGIN_FOLDER << "\n";
        for (const std::string& plugin : plugins)
            list << "Plugin=" << plugin << "\n";
    }
    ~SetupFolder() { boost::filesystem::remove_all(path); }

    SetupFolder(const SetupFolder&) = delete;
    SetupFolder& operator=(const SetupFolder&) = delete;

    std::string folder() const { return path.string(); }
    std::string file(const std::string& name) const { return (path / name).string(); }

private:
    boost::filesystem::path path;
};

// Call before starting the renderer. Its log stays out of the test output and
// off the disk. The OpenGL plug-in and Mesa's software driver stay loaded
// until the program ends: unloaded earlier, they leave their own allocations
// unreachable and the leak checker blames them on us.
inline void prepareRenderer()
{
    if (Ogre::LogManager::getSingletonPtr())
        return;
    dlopen(OMBRIX_OGRE_PLUGIN_FOLDER "/RenderSystem_GL.so", RTLD_NOW | RTLD_NODELETE);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    static Ogre::LogManager* logManager = new Ogre::LogManager();
    logManager->createLog("test-renderer.log", true, false, true);
}

// Where the build put the generated game data.
inline std::string gameDataFolder()
{
    return OMBRIX_GAME_DATA;
}

// Draws the window's viewports once more and writes the picture to a PNG file.
// The picture is read before the buffers swap: other test programs' windows on
// the same display may cover this one, and a covered window's front buffer
// shows theirs.
inline void writeWindowToPng(Ogre::RenderWindow* window, const std::string& file)
{
    window->update(false);
    window->writeContentsToFile(file);
    window->swapBuffers();
}

inline Ogre::Image loadPng(const std::string& file)
{
    std::ifstream* input = new std::ifstream(file, std::ios::binary);
    if (!*input)
    {
        delete input;
        throw std::runtime_error("No picture at " + file);
    }
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(input));
    Ogre::Image image;
    image.load(stream, "png");
    return image;
}

// Pixels with any colour channel above the threshold (0..1).
inline std::size_t countLitPixels(const Ogre::Image& image, float threshold = 0.05f)
{
    std::size_t lit = 0;
    for (std::size_t y = 0; y < image.getHeight(); ++y)
    {
        for (std::size_t x = 0; x < image.getWidth(); ++x)
        {
            const Ogre::ColourValue colour = image.getColourAt(x, y, 0);
            if (colour.r > threshold || colour.g > threshold || colour.b > threshold)
                ++lit;
        }
    }
    return lit;
}

} // namespace harness
