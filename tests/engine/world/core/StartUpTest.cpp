/*
 * Checks what Core sets up at start and later: the GUI resource group, resource folders and zip
 * archives found below a folder, the order scripts are looked up across groups, the input
 * parameters built from the render window, a mouse area that follows the video mode, and a
 * shutdown followed by a fresh start. Small helpers write the test data by hand: a stored zip
 * archive holding one file and plain text files. Other helpers list a group's locations or read a
 * script's value.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <Ogre.h>
#include <zlib.h>

#include "engine/core/parser/Node.h"
#include "engine/core/utils/ResourceFinder.h"
#include "engine/media/graphics/GraphicsOptions.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/input/InputDevices.h"
#include "engine/world/core/CoreFixture.h"
#include "engine/world/core/InputParameters.h"

namespace fs = boost::filesystem;

namespace
{

// Writes the low byte first, for as many bytes as asked, as zip fields need; e.g. 0x1234 with 2
// bytes gives 0x34 then 0x12.
void writeLittleEndian(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A zip archive holding one stored (uncompressed) file.
void writeZip(const fs::path& path, const std::string& name, const std::string& content)
{
    fs::create_directories(path.parent_path());
    // Both headers carry the content's CRC-32; a stored file is not compressed, so size fills both
    // the compressed and the uncompressed field.
    const std::uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
    const std::uint32_t size = static_cast<std::uint32_t>(content.size());
    const std::uint32_t nameSize = static_cast<std::uint32_t>(name.size());
    const std::uint32_t dosDate = (1 << 5) | 1; // 1 January 1980
    std::ofstream out(path.string(), std::ios::binary);
    // The local header and the central directory entry share these fields in this order: 26 bytes
    // that, with the 4-byte signature, make the 30-byte local header.
    auto common = [&] {
        writeLittleEndian(out, 20, 2); // version needed
        writeLittleEndian(out, 0, 2);  // flags
        writeLittleEndian(out, 0, 2);  // stored
        writeLittleEndian(out, 0, 2);  // time
        writeLittleEndian(out, dosDate, 2);
        writeLittleEndian(out, crc, 4);
        writeLittleEndian(out, size, 4);
        writeLittleEndian(out, size, 4);
        writeLittleEndian(out, nameSize, 2);
        writeLittleEndian(out, 0, 2); // extra
    };
    writeLittleEndian(out, 0x04034b50, 4);
    common();
    out << name << content;
    // The local header starts at offset 0, so the central directory follows it and the data; for
    // zipped.script with its 24-byte content this is 30 + 13 + 24 = 67.
    const std::uint32_t directoryStart = 30 + nameSize + size;
    writeLittleEndian(out, 0x02014b50, 4);
    writeLittleEndian(out, 20, 2); // made by
    common();
    writeLittleEndian(out, 0, 2); // comment
    writeLittleEndian(out, 0, 2); // disk
    writeLittleEndian(out, 0, 2); // internal attributes
    writeLittleEndian(out, 0, 4); // external attributes
    writeLittleEndian(out, 0, 4); // local header offset
    out << name;
    // Signature, made-by, the shared fields and the fields after them add up to 46 bytes, plus the
    // name: 59 for zipped.script.
    const std::uint32_t directorySize = 46 + nameSize;
    // End record: both disk numbers 0, one entry on this disk and in all, then the directory's
    // size and offset.
    writeLittleEndian(out, 0x06054b50, 4);
    writeLittleEndian(out, 0, 2);
    writeLittleEndian(out, 0, 2);
    writeLittleEndian(out, 1, 2);
    writeLittleEndian(out, 1, 2);
    writeLittleEndian(out, directorySize, 4);
    writeLittleEndian(out, directoryStart, 4);
    writeLittleEndian(out, 0, 2);
}

void writeText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path.string()) << text;
}

// The locations of a group as type and name.
std::vector<std::string> locations(const std::string& group)
{
    std::vector<std::string> result;
    // Each entry reads as archive type, a space and name, e.g. FileSystem and a folder path; tests
    // compare these whole strings.
    for (const auto& location : Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(group))
        result.push_back(location.archive->getType() + " " + location.archive->getName());
    return result;
}

bool contains(const std::vector<std::string>& list, const std::string& entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// The "value" of the script's only entry.
std::string scriptValue(core::Core& engine, const std::string& fileName)
{
    // Takes the first top-level entry of the parsed script and its value child, or an empty text
    // without one; a script no group holds throws, as the upper.script check shows.
    return engine.getParseTree(fileName)->getChildren().front()->getStringChild("value", "");
}

class StartUpTest : public fixtures::CoreFixture
{
};

TEST_F(StartUpTest, TheGuiGroupHoldsTheDataFoldersGuiFiles)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    EXPECT_TRUE(groups.resourceExists(core::Core::GUI_GROUP, "MyGUI_Core.xml"));
    EXPECT_TRUE(contains(locations(core::Core::GUI_GROUP), "FileSystem " + harness::gameDataFolder() + "/GUI"));
}

TEST_F(StartUpTest, ResourceFoldersAndZipArchivesAreAddedAtAnyDepth)
{
    const std::string resources = folder.string() + "/Resources/";
    // Three levels below the resource folder, to show that folders at any depth become locations.
    const std::string deep = resources + "Sounds/Ambient/Rain";
    const std::string tone = addTone("Sounds/Ambient/Rain/rain.ogg");
    writeZip(resources + "pack.zip", "zipped.script", "zipped { value in_zip }\n");
    writeZip(resources + "Old/Packs/archive.zip", "nested.script", "nested { value nested_zip }\n");
    // A capitalised .ZIP, which the checks below show is not taken as an archive, so its script is
    // never found.
    writeZip(resources + "Old/UPPER.ZIP", "upper.script", "upper { value upper_zip }\n");
    writeText(resources + "Scripts/Stages/plain.script", "plain { value in_folder }\n");

    engine.addResourceFolder(resources);
    engine.initialiseResourceGroups();

    const std::vector<std::string> added = locations(Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    EXPECT_TRUE(contains(added, "FileSystem " + resources));
    EXPECT_TRUE(contains(added, "FileSystem " + deep));
    EXPECT_TRUE(contains(added, "Zip " + resources + "pack.zip"));
    EXPECT_TRUE(contains(added, "Zip " + resources + "Old/Packs/archive.zip"));
    EXPECT_FALSE(contains(added, "Zip " + resources + "Old/UPPER.ZIP"));

    EXPECT_EQ("in_zip", scriptValue(engine, "zipped.script"));
    EXPECT_EQ("nested_zip", scriptValue(engine, "nested.script"));
    EXPECT_EQ("in_folder", scriptValue(engine, "plain.script"));
    EXPECT_THROW(engine.getParseTree("upper.script"), Ogre::FileNotFoundException);
    // Sounds are found through the folders, three levels down as well.
    EXPECT_EQ(deep + "/" + tone, engine.getResourceFinder()->find(tone));
    // The tone is found by file name alone and loads into the Default sound system.
    EXPECT_TRUE(engine.getSound(tone, "Default"));
}

TEST_F(StartUpTest, ScriptsComeFromTheDefaultGroupFirstThenFromAnyGroup)
{
    writeText(folder / "Extra/both.script", "both { value extra }\n");
    writeText(folder / "Extra/only.script", "only { value extra_only }\n");
    writeText(resources / "both.script", "both { value default }\n");
    // The group's folder is the given folder with the group name appended, here folder/Extra; the
    // Missing case below fails because no such folder exists.
    engine.addResourceGroup(folder.string(), "Extra");
    engine.addResourceFolder(resources.string());

    // both.script is in both groups; the default group's copy wins.
    EXPECT_EQ("default", scriptValue(engine, "both.script"));
    // only.script is only in Extra, so the lookup falls back to the other groups.
    EXPECT_EQ("extra_only", scriptValue(engine, "only.script"));
}

TEST_F(StartUpTest, AMissingFolderFailsTheStart)
{
    EXPECT_ANY_THROW(engine.addResourceFolder((folder / "Nowhere").string()));
    EXPECT_ANY_THROW(engine.addResourceGroup(folder.string(), "Missing"));
}

TEST_F(StartUpTest, InputParametersNameTheWindowAndLeaveTheDevicesToTheDesktop)
{
    Ogre::RenderWindow* window = engine.getGraphicsSystem()->getRenderWindow();
    unsigned long handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    ASSERT_NE(0u, handle);
    // The handle is passed in decimal and the three X11 options leave keyboard and mouse ungrabbed
    // and the cursor shown; the list holds exactly these four entries.
    const OIS::ParamList parameters = core::createInputParameters(window);
    const OIS::ParamList expected = {{"WINDOW", std::to_string(handle)},
                                     {"x11_keyboard_grab", "false"},
                                     {"x11_mouse_grab", "false"},
                                     {"x11_mouse_hide", "false"}};
    EXPECT_EQ(expected, parameters);
}

TEST_F(StartUpTest, TheMouseAreaFollowsTheWindowSize)
{
    engine.createInputSystem("Menu");
    Ogre::RenderWindow* window = engine.getGraphicsSystem()->getRenderWindow();
    // Every input system reads the one shared set of devices.
    const boost::shared_ptr<input::InputDevices> devices =
        input::InputDevices::getShared(core::createInputParameters(window));
    EXPECT_EQ(static_cast<int>(window->getWidth()), devices->getMouse()->getMouseState().width);

    // Changing the video mode resizes the shared mouse's area with the window.
    engine.getGraphicsSystem()->getOptions()->setVideoMode("1200 x 700");
    EXPECT_EQ(1200, devices->getMouse()->getMouseState().width);
    EXPECT_EQ(700, devices->getMouse()->getMouseState().height);
}

TEST_F(StartUpTest, ShutdownReleasesTheRendererAndTheEngineCanStartAgain)
{
    engine.createEventSystem("Menu");
    engine.shutdown();
    EXPECT_EQ(nullptr, Ogre::Root::getSingletonPtr());
    EXPECT_FALSE(engine.getGraphicsSystem());
    // After shutdown there is no Ogre root, no graphics system and no current state; shutting down
    // a second time does not throw.
    EXPECT_EQ("", engine.getCurrentStateName());
    engine.shutdown();

    // The fixture's single connection to the initialised signal outlives the shutdown, so it
    // counts 2; Menu can be made again, so the old systems are gone.
    engine.initialise("Ombrix", setup.folder(), harness::gameDataFolder());
    EXPECT_EQ("Default", engine.getCurrentStateName());
    EXPECT_EQ(2, initialisedSignals);
    EXPECT_NO_THROW(engine.createEventSystem("Menu"));
}

} // namespace
