#include "app/tolvek/ProgramDataFolderHandler.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <boost/filesystem/operations.hpp>

namespace tolvek
{

namespace
{

namespace fs = boost::filesystem;

// The text is used as it is: a trailing separator gives two in a row.
fs::path below(const std::string& base, const std::string& suffix)
{
    return fs::path(base + suffix);
}

const char* nonEmpty(const char* value)
{
    return value && *value ? value : nullptr;
}

} // namespace

ProgramDataFolderHandler::ProgramDataFolderHandler()
{
    const std::string base = findProgramDataFolder();
    setupFolder = below(base, "/Ombrix/Setup");
    saveFolder = below(base, "/Ombrix/Save");
    screenshotsFolder = below(base, "/Ombrix/Screenshots");
    createFolders(below(base, "/Ombrix"));
}

std::string ProgramDataFolderHandler::findProgramDataFolder()
{
    if (const char* programData = nonEmpty(std::getenv("PROGRAMDATA")))
        return programData;
    if (const char* dataHome = nonEmpty(std::getenv("XDG_DATA_HOME")))
        return dataHome;
    if (const char* home = nonEmpty(std::getenv("HOME")))
        return std::string(home) + "/.local/share";
    throw std::runtime_error("No folder for the game's data: set PROGRAMDATA or HOME");
}

// Parents first, so each later step makes one level; a failure throws. The
// user's data folder may not exist yet on a fresh account, so the root is
// made with its parents.
void ProgramDataFolderHandler::createFolders(const fs::path& root)
{
    if (!fs::is_directory(fs::status(root)))
        fs::create_directories(root);
    for (const fs::path& folder : {setupFolder, saveFolder, screenshotsFolder})
    {
        if (!fs::is_directory(fs::status(folder)))
            fs::create_directory(folder);
    }
    writePluginList();
}

// Only when nothing of that name exists: the player's own edits stay.
void ProgramDataFolderHandler::writePluginList() const
{
    const std::string path = getSetupFolder() + PLUGINS_FILE;
    boost::system::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!error && status.type() != fs::file_not_found)
        return;
    // A list that cannot be written is left out; the renderer reports what it lacks.
    std::ofstream list(path, std::ios::out | std::ios::trunc);
    list << "PluginFolder=" << OMBRIX_OGRE_PLUGIN_FOLDER << "\n"
         << "Plugin=RenderSystem_GL\n"
         << "Plugin=Plugin_ParticleFX\n"
         << "Plugin=Plugin_OctreeSceneManager\n"
         << "Plugin=Codec_STBI\n";
}

} // namespace tolvek
