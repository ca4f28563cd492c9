#pragma once

#include <fstream>

#include <boost/filesystem.hpp>

namespace bench
{

// A set-up folder of the bench's own, with the renderer's plug-in list the
// game writes on its first start; removed with this object.
class SetupFolder
{
public:
    SetupFolder() : path(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("ombrix-bench-%%%%-%%%%"))
    {
        boost::filesystem::create_directories(path);
        std::ofstream list((path / "plugins.cfg").string());
        list << "PluginFolder=" << OMBRIX_OGRE_PLUGIN_FOLDER << "\nPlugin=RenderSystem_GL\n"
             << "Plugin=Plugin_ParticleFX\nPlugin=Plugin_OctreeSceneManager\nPlugin=Codec_STBI\n";
    }
    ~SetupFolder()
    {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(path, ignored);
    }
    SetupFolder(const SetupFolder&) = delete;
    SetupFolder& operator=(const SetupFolder&) = delete;

    std::string string() const { return path.string(); }

private:
    const boost::filesystem::path path;
};

} // namespace bench
