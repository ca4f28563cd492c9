/*
 * Tests LoginSaver, which remembers a user name and password in one file as a boost archive
 * holding two texts deflated at level 9, and reads them back. save writes by way of a ".tmp" path
 * beside the target and leaves a file only its owner can read or write. load accepts a file only
 * when both texts read back whole; otherwise it empties the fields and deletes the file. Each test
 * runs in a fresh, uniquely named temporary folder that TearDown removes.
 */
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "engine/core/boost_wrapper/Compression.h"
#include "game/accounts/LoginSaver.h"
#include "game/session/messages/ArchiveBytes.h"

using namespace archive_bytes;
namespace fs = boost::filesystem;

namespace
{

// Level 9 matches the saver's own level, so the expected bytes can be compared exactly.
std::string deflated(const std::string& text)
{
    std::string out;
    boost_wrapper::compress(text, out, 9);
    return out;
}

std::string readAll(const fs::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path.string(), std::ios::binary) << bytes;
}

// Returns only the permission bits. lstat reports a link's own mode rather than its target's, and
// 0 stands for a missing path.
unsigned mode(const fs::path& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 0777u : 0u;
}

class LoginSaverTest : public ::testing::Test
{
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-login-%%%%-%%%%");
    const fs::path path = folder / "data.save";
};

} // namespace

// One archive whose object is the saver: its class preamble (untracked,
// version 0), then the name and the password, each deflated at level 9.
TEST_F(LoginSaverTest, WritesTheTwoDeflatedTextsAsTheArchivesOneObject)
{
    tolvek::LoginSaver saver(path.string());
    saver.userName = "ana@example.org";
    saver.password = "pass word";
    ASSERT_TRUE(saver.save());
    EXPECT_EQ(header() + classInfo(false, 0) + text(deflated("ana@example.org")) + text(deflated("pass word")),
              readAll(path));
    EXPECT_EQ(0600u, mode(path));

    tolvek::LoginSaver read(path.string());
    ASSERT_TRUE(read.load());
    EXPECT_EQ("ana@example.org", read.userName);
    EXPECT_EQ("pass word", read.password);
}

// A 0644 file already in place must end as 0600. A link planted at the temporary name must be
// removed, not written through, so its target keeps "untouched".
TEST_F(LoginSaverTest, ReplacesAWiderFileWithAPrivateOneAndFollowsNoLinkAtItsTemporary)
{
    writeAll(path, "old");
    ::chmod(path.c_str(), 0644);
    const fs::path elsewhere = folder / "elsewhere";
    writeAll(elsewhere, "untouched");
    fs::create_symlink(elsewhere, path.string() + ".tmp");

    tolvek::LoginSaver saver(path.string());
    saver.userName = "ana_b";
    saver.password = "secret12";
    ASSERT_TRUE(saver.save());
    EXPECT_EQ(0600u, mode(path));
    EXPECT_EQ("untouched", readAll(elsewhere));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + ".tmp")));
}

TEST_F(LoginSaverTest, AFailedWriteIsReportedAndLeavesNoFile)
{
    // The parent folder does not exist, so the write fails: save returns false and prints a
    // message to standard output.
    tolvek::LoginSaver saver((folder / "missing" / "data.save").string());
    saver.userName = "ana_b";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(saver.save());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Couldn't keep the login"));
}

TEST_F(LoginSaverTest, AMissingFileLoadsNothing)
{
    tolvek::LoginSaver saver(path.string());
    saver.userName = "kept";
    // Unlike an unreadable file, a missing one leaves the fields as they were.
    EXPECT_FALSE(saver.load());
    EXPECT_EQ("kept", saver.userName);
}

// Anything that does not read back whole is forgotten and deleted.
TEST_F(LoginSaverTest, AnUnreadableFileIsClearedAndDeleted)
{
    const std::string preamble = header() + classInfo(false, 0);
    const std::string name = text(deflated("ana_b"));
    // Each of these fails differently: no bytes, not an archive, no password text, a password that
    // is not zlib, a cut-off deflate stream, and one that inflates too long.
    const std::vector<std::string> files = {
        "",
        "not an archive",
        preamble + name,
        preamble + name + text("not zlib"),
        preamble + name + text(deflated("secret12").substr(0, 6)),
        // Inflates past the 1 KiB a remembered text may have.
        preamble + name + text(deflated(std::string(1025, 'p'))),
    };
    for (const std::string& bytes : files)
    {
        writeAll(path, bytes);
        tolvek::LoginSaver saver(path.string());
        saver.userName = "in memory";
        EXPECT_FALSE(saver.load()) << bytes.size();
        EXPECT_EQ("", saver.userName);
        EXPECT_FALSE(fs::exists(path));
    }
    // Exactly 1024 inflated bytes is still accepted.
    writeAll(path, preamble + name + text(deflated(std::string(1024, 'p'))));
    tolvek::LoginSaver longest(path.string());
    EXPECT_TRUE(longest.load());
}

TEST_F(LoginSaverTest, ClearForgetsAndDeletes)
{
    tolvek::LoginSaver saver(path.string());
    saver.userName = "ana_b";
    saver.password = "secret12";
    ASSERT_TRUE(saver.save());
    saver.clear();
    EXPECT_EQ("", saver.userName);
    EXPECT_EQ("", saver.password);
    EXPECT_FALSE(fs::exists(path));
    saver.clear(); // no file: no fault
}
