/*
 * Tests ResourceFinder's lookup of names in added folders, with its error messages, and
 * ExtensionPeeker's search for files by extension. The TempFolder fixture makes a unique folder
 * for each test and removes it afterwards, and touch() creates a one-byte file along with any
 * missing parent folders.
 */
#include <fstream>
#include <functional>
#include <set>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "engine/core/utils/ExtensionPeeker.h"
#include "engine/core/utils/ResourceFinder.h"
#include "harness/ErrorText.h"

namespace fs = boost::filesystem;

using harness::errorOf;

namespace
{

class TempFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / fs::unique_path("ombrix-%%%%-%%%%");
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path touch(const fs::path& relative)
    {
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path.string()) << "x";
        return path;
    }

    fs::path root;
};

} // namespace

typedef TempFolder ResourceFinderTest;

TEST_F(ResourceFinderTest, FindsANameInAnAddedFolder)
{
    touch("sounds/door.ogg");
    utils::ResourceFinder finder;
    finder.addPath(root / "sounds");
    finder.addPath(root / "sounds"); // twice changes nothing
    // The result is the added folder's text followed by "/" and the name.
    EXPECT_EQ(finder.find("door.ogg"), (root / "sounds").string() + "/door.ogg");
    // errorOf's result is compared with the exact message for a name that no added folder holds.
    EXPECT_EQ(errorOf([&] { finder.find("missing.ogg"); }), "Resource missing.ogg not found!");
}

TEST_F(ResourceFinderTest, AddPathRefusesFilesAndMissingFolders)
{
    const fs::path file = touch("a.txt");
    utils::ResourceFinder finder;
    EXPECT_EQ(errorOf([&] { finder.addPath(file); }), "Path " + file.string() + " isn't a directory!");
    const fs::path missing = root / "nowhere";
    EXPECT_EQ(errorOf([&] { finder.addPath(missing); }),
              "Path " + missing.string() + " doesn't exist!");
}

typedef TempFolder ExtensionPeekerTest;

TEST_F(ExtensionPeekerTest, ListsMatchingNamesAtAnyDepthCaseSensitively)
{
    touch("a/b/asylum.stage");
    touch("hotel.stage");
    // Differs only in case, so it must not match.
    touch("upper.STAGE");
    // Contains the extension but does not end with it.
    touch("backup.stage.old");
    touch("notes.txt");

    // Only bare names come back, without their folders, and comparing sets ignores order.
    auto names = utils::ExtensionPeeker(root.string(), ".stage").getFileNames();
    EXPECT_EQ(std::set<std::string>(names->begin(), names->end()),
              (std::set<std::string>{"asylum.stage", "hotel.stage"}));
}

TEST_F(ExtensionPeekerTest, MissingFolderThrows)
{
    EXPECT_ANY_THROW(utils::ExtensionPeeker((root / "none").string(), ".stage").getFileNames());
}
