/*
 * Tests where the program keeps its data. The folder comes from PROGRAMDATA, then XDG_DATA_HOME,
 * then HOME's .local/share, with the setup, save and screenshots folders under its Ombrix folder.
 * The fixture notes the three variables before each test and writes them back after it, then
 * removes its temporary folder.
 */
#include <cstdlib>
#include <fstream>
#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "app/tolvek/ProgramDataFolderHandler.h"

namespace fs = boost::filesystem;

namespace
{

class ProgramDataFolderHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override
    {
        setEnvironment(saved[0].c_str(), saved[1].c_str(), saved[2].c_str());
        fs::remove_all(folder);
    }

    // An unset variable reads as empty text, so TearDown sets such a variable to empty rather than
    // removing it.
    static std::string get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? value : "";
    }

    // Sets or, for null, removes each variable.
    static void setEnvironment(const char* programData, const char* dataHome, const char* home)
    {
        auto set = [](const char* name, const char* value) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        set("PROGRAMDATA", programData);
        set("XDG_DATA_HOME", dataHome);
        set("HOME", home);
    }

    // Read while the fixture is built, before SetUp or the test changes the environment.
    const std::string saved[3] = {get("PROGRAMDATA"), get("XDG_DATA_HOME"), get("HOME")};
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-folders-%%%%-%%%%");
};

TEST_F(ProgramDataFolderHandlerTest, TheProgramDataVariableComesFirstThenTheUsersDataFolder)
{
    const std::string programData = (folder / "programdata").string();
    const std::string dataHome = (folder / "datahome").string();
    const std::string home = (folder / "home").string();
    // An empty PROGRAMDATA counts as unset, so the second case falls to XDG_DATA_HOME. With both
    // unset, the folder is HOME plus /.local/share.
    const struct
    {
        const char* programData;
        const char* dataHome;
        const char* home;
        std::string expected;
    } cases[] = {
        {programData.c_str(), dataHome.c_str(), home.c_str(), programData},
        {"", dataHome.c_str(), home.c_str(), dataHome},
        {nullptr, nullptr, home.c_str(), home + "/.local/share"},
    };
    for (const auto& c : cases)
    {
        setEnvironment(c.programData, c.dataHome, c.home);
        EXPECT_EQ(c.expected, tolvek::ProgramDataFolderHandler::findProgramDataFolder());
        tolvek::ProgramDataFolderHandler handler;
        EXPECT_EQ(c.expected + "/Ombrix/Setup", handler.getSetupFolder());
        EXPECT_EQ(c.expected + "/Ombrix/Save", handler.getSaveFolder());
        EXPECT_EQ(c.expected + "/Ombrix/Screenshots", handler.getScreenshotsFolder());
        // None of these folders exist beforehand; building the handler makes them and puts a
        // plugins.cfg in the setup folder.
        EXPECT_TRUE(fs::is_regular_file(handler.getSetupFolder() + "/plugins.cfg"));
    }
    // With all three unset no folder can be chosen, and building the handler throws.
    setEnvironment(nullptr, nullptr, nullptr);
    EXPECT_THROW(tolvek::ProgramDataFolderHandler(), std::runtime_error);
}

TEST_F(ProgramDataFolderHandlerTest, PathsKeepTheVariablesTextAsItIs)
{
    // The trailing slash is kept, so the path holds a doubled slash before Ombrix. The folder it
    // names is still made on disk.
    const std::string programData = folder.string() + "/";
    setEnvironment(programData.c_str(), nullptr, nullptr);
    tolvek::ProgramDataFolderHandler handler;
    EXPECT_EQ(programData + "/Ombrix/Save", handler.getSaveFolder());
    EXPECT_TRUE(fs::is_directory(folder / "Ombrix" / "Save"));
}

TEST_F(ProgramDataFolderHandlerTest, AFileInTheWayOfAFolderStopsStartUp)
{
    // A plain file where the Save folder belongs makes the handler's folder creation throw a
    // filesystem error.
    fs::create_directories(folder / "Ombrix");
    std::ofstream((folder / "Ombrix" / "Save").string()) << "not a folder";
    setEnvironment(folder.string().c_str(), nullptr, nullptr);
    EXPECT_THROW(tolvek::ProgramDataFolderHandler(), fs::filesystem_error);
}

} // namespace
