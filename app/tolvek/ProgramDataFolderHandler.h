#pragma once

#include <string>

#include <boost/filesystem/path.hpp>

namespace tolvek
{

// The game's machine-wide folders: renderer set-up, save files and
// screenshots. The first start creates them and the renderer's plug-in list.
class ProgramDataFolderHandler
{
public:
    static constexpr const char PLUGINS_FILE[] = "/plugins.cfg";

    // Throws when no program-data folder is known or a folder cannot be made.
    ProgramDataFolderHandler();
    virtual ~ProgramDataFolderHandler() = default;

    std::string getSetupFolder() const { return setupFolder.string(); }
    std::string getSaveFolder() const { return saveFolder.string(); }
    std::string getScreenshotsFolder() const { return screenshotsFolder.string(); }

    // "PROGRAMDATA" when set, else the user's data folder.
    static std::string findProgramDataFolder();

private:
    void createFolders(const boost::filesystem::path& root);
    void writePluginList() const;

    boost::filesystem::path setupFolder;
    boost::filesystem::path saveFolder;
    boost::filesystem::path screenshotsFolder;
};

} // namespace tolvek
