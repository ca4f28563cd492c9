// Generates the game data that cannot be written as text (meshes, pictures)
// into the data folder the build assembles:  game_data_build <OmbrixData folder>

#include <iostream>
#include <string>

#include <boost/filesystem.hpp>
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include "tools/game_data/MeshWriter.h"
#include "tools/game_data/SkeletonWriter.h"
#include "tools/game_data/TextureWriter.h"

namespace
{

const char* const DEJAVU_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void generate(const boost::filesystem::path& data)
{
    const boost::filesystem::path resources = data / "Resources";
    const boost::filesystem::path meshes = resources / "Meshes";
    const boost::filesystem::path textures = resources / "Textures";
    for (const auto& folder : {data / "GUI", meshes, textures, resources / "Stages", resources / "Sounds" / "Traps"})
        boost::filesystem::create_directories(folder);

    game_data::writeBoxMesh((meshes / "cube.mesh").string(), 1.0f, "cube_mat");
    game_data::writePuppet(meshes.string());
    game_data::writeFlatTexture((textures / "white.png").string(), 8, Ogre::ColourValue::White);
    game_data::writeSoftDiscTexture((textures / "dust.png").string(), 32);
    game_data::writeGuiSkinTexture((data / "GUI" / "ombrix_gui.png").string());
    // The GUI's font comes from fonts-dejavu-core.
    boost::filesystem::copy_file(DEJAVU_FONT, data / "GUI" / "DejaVuSans.ttf",
                                 boost::filesystem::copy_options::overwrite_existing);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <OmbrixData folder>\n";
        return 2;
    }
    try
    {
        Ogre::LogManager logManager;
        logManager.createLog("game_data_build.log", true, false, true);
        Ogre::Root root("", "", "");
        root.loadPlugin(std::string(OMBRIX_OGRE_PLUGIN_FOLDER) + "/Codec_STBI");
        // Meshes are built in memory only: no render system is needed.
        Ogre::DefaultHardwareBufferManager bufferManager;
        generate(argv[1]);
    }
    catch (const std::exception& error)
    {
        std::cerr << "game_data_build: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
