/*
 * Tests TolvekSave, a settings record serialized with network::serialize and kept in one file.
 * load reads and checks the file, save writes it, and resetDefaults and resetControls restore
 * defaults. Expected bytes are built from archive_bytes pieces, so files and archives are compared
 * byte for byte with the default layout. The listed damaged files and out-of-range values end with
 * defaults in their place and the file rewritten. The Controls object keeps its pointer identity
 * throughout, so holders of it see the loaded values. Each test works in its own temporary folder.
 */
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "engine/network/network/Serialization.h"
#include "game/session/TolvekSave.h"
#include "game/session/messages/ArchiveBytes.h"

using namespace archive_bytes;
using tolvek::Controls;
using tolvek::SettingsValues;
using tolvek::TolvekSave;
namespace fs = boost::filesystem;

namespace
{

// The default file, piece by piece: the record and its version, the key
// bindings through their shared pointer, then the other settings.
const std::string RECORD = untrackedRecord() + i32(8);
// The Controls archive: shared-pointer info, the first-pointer header, a u32, the binding codes
// starting with moveForward's 17, then the 1.25 mouse sensitivity and two false flags.
const std::string BINDINGS = sharedPointerInfo() + firstPointer(2, true) + u32(0) + i32(17) + i32(31) + i32(30) +
                             i32(32) + i32(56) + i32(29) + i32(42) + i32(46) /* push to talk */ + i32(1) /* pause */ +
                             i32(18) + i32(238) + i32(239) + i32(238) + i32(239) + i32(28) + i32(238) + i32(238) +
                             i32(1) + i32(15) + f32(1.25f) + boolean(false) + boolean(false);
// The settings after the bindings, in the order serialize writes them.
const std::string OTHER_SETTINGS = f32(0.8f) + i32(4) + i32(1024) + i32(3) + boolean(true) + boolean(false) +
                                   boolean(false) + boolean(false) + boolean(false) + f32(100) + f32(50) + f32(100) +
                                   f32(100) + boolean(false) + i32(2000) + f32(1) + i32(55888) + boolean(false);
// What a freshly defaulted record serializes to. It is used both as file content and as an
// archive.
const std::string DEFAULT_FILE = RECORD + BINDINGS + OTHER_SETTINGS;

// Reads the whole file as bytes. A missing file yields an empty string because the unopened stream
// reads nothing.
std::string readFile(const fs::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the caller reads it.
    std::ofstream(path.string(), std::ios::binary) << bytes;
}

std::string archiveOf(const TolvekSave& save)
{
    // Uses the same serialization as the file, so an in-memory record can be compared with file
    // bytes directly.
    std::string bytes;
    network::serialize(save, bytes);
    return bytes;
}

class TolvekSaveTest : public ::testing::Test
{
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // A record someone changed, whose bindings someone else holds.
    void changeEverything(TolvekSave& save)
    {
        // resetDefaults comes first so controls points to an object before it is written through.
        // moveForward 99 later shows whether file bindings survived.
        save.resetDefaults();
        save.controls->moveForward = 99;
        save.gamma = 1.5f;
        save.fixedPort = 40000;
        save.useFixedPort = true;
    }

    // The %% placeholders make a random folder name, so concurrent runs do not share files.
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("ombrix-save-%%%%-%%%%");
    const fs::path path = folder / "tolvek.save";
};

TEST_F(TolvekSaveTest, AFirstStartWritesTheDefaultFile)
{
    TolvekSave save(path.string());
    save.load();
    EXPECT_EQ(readFile(path), DEFAULT_FILE);
    EXPECT_EQ(archiveOf(save), DEFAULT_FILE);
    // Only the final file remains, with no temporary file left beside it.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"tolvek.save"});
}

TEST_F(TolvekSaveTest, LoadingKeepsEveryValueAndTheBindingsEveryoneHolds)
{
    TolvekSave written(path.string());
    written.resetDefaults();
    written.controls->pushToTalk = 47;
    written.controls->pause = 25;
    written.controls->invertMouseY = true;
    written.voicePitch = 2.5f;
    written.shadowSize = 4096;
    written.save();

    TolvekSave save(path.string());
    save.resetDefaults();
    const boost::shared_ptr<Controls> held = save.controls;
    save.load();
    // load fills the existing Controls object rather than replacing it, so anyone holding the old
    // pointer sees the loaded bindings.
    EXPECT_EQ(save.controls, held);
    EXPECT_EQ(held->pushToTalk, 47);
    EXPECT_EQ(held->pause, 25);
    EXPECT_TRUE(held->invertMouseY);
    EXPECT_EQ(archiveOf(save), archiveOf(written));
    // Push to talk, then pause, in the file.
    EXPECT_EQ(readFile(path).substr(RECORD.size() + BINDINGS.find(i32(46) + i32(1)), 8), i32(47) + i32(25));
}

// One damaged-file case. `name` becomes the test name suffix.
struct DamagedFile
{
    const char* name;
    std::function<std::string()> bytes; // nothing: no file
};

// A record with one value set, written as it stands.
std::function<std::string()> fileWith(std::function<void(TolvekSave&)> change)
{
    return [change] {
        TolvekSave save("");
        save.resetDefaults();
        change(save);
        return archiveOf(save);
    };
}

class DamagedFileTest : public TolvekSaveTest, public ::testing::WithParamInterface<DamagedFile>
{
};

TEST_P(DamagedFileTest, GivesTheDefaultsWrittenBack)
{
    // An empty bytes function leaves no file at all, giving the "missing" case.
    if (GetParam().bytes)
        writeFile(path, GetParam().bytes());
    TolvekSave save(path.string());
    // Values that differ from the defaults, so a damaged file visibly resets them. moveForward
    // goes from 99 back to 17.
    changeEverything(save);
    const boost::shared_ptr<Controls> held = save.controls;
    save.load();
    EXPECT_EQ(archiveOf(save), DEFAULT_FILE);
    EXPECT_EQ(save.controls, held);
    EXPECT_EQ(held->moveForward, 17);
    EXPECT_EQ(readFile(path), DEFAULT_FILE);
}

const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
const float INFINITE = std::numeric_limits<float>::infinity();

// The cases are: no file, an empty file, version 7 instead of 8, a file cut after the bindings, a
// file missing its last byte, a null bindings pointer, and a last boolean byte of 2.
INSTANTIATE_TEST_SUITE_P(
    SettingsFile, DamagedFileTest,
    ::testing::Values(
        DamagedFile{"missing", nullptr}, DamagedFile{"empty", [] { return std::string(); }},
        DamagedFile{"version7", [] { return untrackedRecord() + i32(7) + BINDINGS + OTHER_SETTINGS; }},
        DamagedFile{"cutAfterControls", [] { return RECORD + BINDINGS; }},
        DamagedFile{"cutInTheLastValue", [] { return DEFAULT_FILE.substr(0, DEFAULT_FILE.size() - 1); }},
        DamagedFile{"noBindings", [] { return RECORD + nullPointer() + OTHER_SETTINGS; }},
        DamagedFile{"boolByte2", [] { return DEFAULT_FILE.substr(0, DEFAULT_FILE.size() - 1) + '\2'; }}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

// A value the game would misuse, its field's default in its place.
struct BadValue
{
    const char* name;
    std::function<void(TolvekSave&)> spoil;
    std::function<void(TolvekSave&)> putBack;
};

// One bad value costs only itself: the player's other settings and bindings
// stay, and the file is written back with the default in its place.
TEST_F(TolvekSaveTest, AnUnusableValueAloneGoesBackToItsDefault)
{
    const SettingsValues defaults;
    const Controls defaultControls;
    const std::vector<BadValue> values = {
        {"nanGamma", [](TolvekSave& s) { s.gamma = NOT_A_NUMBER; }, [&](TolvekSave& s) { s.gamma = defaults.gamma; }},
        {"gamma2_5", [](TolvekSave& s) { s.gamma = 2.5f; }, [&](TolvekSave& s) { s.gamma = defaults.gamma; }},
        {"infiniteMasterVolume", [](TolvekSave& s) { s.masterVolume = INFINITE; },
         [&](TolvekSave& s) { s.masterVolume = defaults.masterVolume; }},
        {"gameVolumeMinus1", [](TolvekSave& s) { s.gameVolume = -1; },
         [&](TolvekSave& s) { s.gameVolume = defaults.gameVolume; }},
        {"musicVolumeMinus1", [](TolvekSave& s) { s.musicVolume = -1; },
         [&](TolvekSave& s) { s.musicVolume = defaults.musicVolume; }},
        {"voiceVolume101", [](TolvekSave& s) { s.voiceChatVolume = 101; },
         [&](TolvekSave& s) { s.voiceChatVolume = defaults.voiceChatVolume; }},
        {"pitch0_25", [](TolvekSave& s) { s.voicePitch = 0.25f; },
         [&](TolvekSave& s) { s.voicePitch = defaults.voicePitch; }},
        {"nanPitch", [](TolvekSave& s) { s.voicePitch = NOT_A_NUMBER; },
         [&](TolvekSave& s) { s.voicePitch = defaults.voicePitch; }},
        {"level0", [](TolvekSave& s) { s.voiceActivationLevel = 0; },
         [&](TolvekSave& s) { s.voiceActivationLevel = defaults.voiceActivationLevel; }},
        {"shadow300", [](TolvekSave& s) { s.shadowSize = 300; },
         [&](TolvekSave& s) { s.shadowSize = defaults.shadowSize; }},
        {"fxaa6", [](TolvekSave& s) { s.fxaaLevel = 6; }, [&](TolvekSave& s) { s.fxaaLevel = defaults.fxaaLevel; }},
        {"port80", [](TolvekSave& s) { s.fixedPort = 80; }, [&](TolvekSave& s) { s.fixedPort = defaults.fixedPort; }},
        {"port65536", [](TolvekSave& s) { s.fixedPort = 65536; },
         [&](TolvekSave& s) { s.fixedPort = defaults.fixedPort; }},
        {"code9999", [](TolvekSave& s) { s.controls->pushToTalk = 9999; },
         [&](TolvekSave& s) { s.controls->pushToTalk = defaultControls.pushToTalk; }},
        {"codeMinus1", [](TolvekSave& s) { s.controls->tab = -1; },
         [&](TolvekSave& s) { s.controls->tab = defaultControls.tab; }},
        {"code321", [](TolvekSave& s) { s.controls->guiReturn = 321; },
         [&](TolvekSave& s) { s.controls->guiReturn = defaultControls.guiReturn; }},
        {"nanSensitivity", [](TolvekSave& s) { s.controls->mouseSensitivity = NOT_A_NUMBER; },
         [&](TolvekSave& s) { s.controls->mouseSensitivity = defaultControls.mouseSensitivity; }},
    };
    // Each case writes a changed record with one spoiled field. Loading must equal the same
    // changed record with only that field back at its default, and moveForward stays 99.
    for (const BadValue& value : values)
    {
        TolvekSave written("");
        changeEverything(written);
        value.spoil(written);
        writeFile(path, archiveOf(written));

        TolvekSave expected("");
        changeEverything(expected);
        value.putBack(expected);

        TolvekSave save(path.string());
        save.resetDefaults();
        const boost::shared_ptr<Controls> held = save.controls;
        save.load();
        EXPECT_EQ(archiveOf(save), archiveOf(expected)) << value.name;
        EXPECT_EQ(save.controls, held) << value.name;
        EXPECT_EQ(held->moveForward, 99) << value.name;
        EXPECT_EQ(readFile(path), archiveOf(expected)) << value.name;
    }
}

// The edges of every range are usable values.
TEST_F(TolvekSaveTest, ValuesAtTheEdgesOfTheirRangesAreKept)
{
    // Each lambda sits on a range edge that its rejected neighbour in the bad-value list sits just
    // outside: gamma 2.0 is kept but 2.5 is not, port 65535 but not 65536, codes 320 but not 321,
    // pitch 0.5 but not 0.25.
    const std::vector<std::function<void(TolvekSave&)>> edges = {
        [](TolvekSave& s) { s.gamma = 0.5f; s.fxaaLevel = 0; s.fixedPort = 1024; s.shadowSize = 256; },
        [](TolvekSave& s) { s.gamma = 2.0f; s.fxaaLevel = 5; s.fixedPort = 65535; s.voiceActivationLevel = 1; },
        [](TolvekSave& s) { s.masterVolume = 0; s.gameVolume = 100; s.voicePitch = 0.5f; },
        [](TolvekSave& s) { s.voicePitch = 4.0f; s.controls->start = 0; s.controls->grab = 320; },
    };
    for (const auto& edge : edges)
    {
        const std::string bytes = fileWith(edge)();
        writeFile(path, bytes);
        TolvekSave save(path.string());
        save.load();
        EXPECT_EQ(archiveOf(save), bytes);
        EXPECT_EQ(readFile(path), bytes);
    }
}

// The file is replaced only once the new one is whole.
TEST_F(TolvekSaveTest, AWriterFailingMidFileLeavesTheOldFileWhole)
{
    TolvekSave save(path.string());
    changeEverything(save);
    save.save();
    const std::string old = readFile(path);
    // Changed values keep their widths, so the file is as long as the default one.
    ASSERT_EQ(old.size(), DEFAULT_FILE.size());

    // The system stops the writer 40 bytes into the file, as a full disk would.
    save.gamma = 1.0f;
    // RLIMIT_FSIZE caps the process's file writes at 40 bytes. Ignoring SIGXFSZ makes an
    // over-limit write fail instead of ending the process.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 40;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    save.save();
    // The limit and the signal handler are restored before checking, so the later reads and save
    // are unaffected.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readFile(path), old);
    // The failed write left no partial temporary file beside the old one.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"tolvek.save"});
    // With the limit lifted, the same record saves normally.
    save.save();
    EXPECT_EQ(readFile(path), archiveOf(save));
}

TEST_F(TolvekSaveTest, AFileThatCannotBeOpenedIsNeitherWrittenNorReported)
{
    // The parent folder does not exist, so the file can be neither read nor created.
    TolvekSave save((folder / "missing" / "tolvek.save").string());
    save.load();
    EXPECT_EQ(archiveOf(save), DEFAULT_FILE);
    save.save();
    // save must not create the missing folder.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(TolvekSaveTest, OnlyTheDefaultsButtonsOperationTellsTheListeners)
{
    TolvekSave save(path.string());
    std::vector<const TolvekSave*> told;
    save.connectSaved([&told](TolvekSave& record) { told.push_back(&record); });
    save.load();
    save.resetDefaults();
    save.resetControls();
    save.save();
    save.load();
    // load, both resets and save all leave the listener silent.
    EXPECT_TRUE(told.empty());
    save.emitSaved();
    // emitSaved tells each listener, passing the record itself.
    EXPECT_EQ(told, std::vector<const TolvekSave*>{&save});
}

TEST(ControlsTest, DefaultsClearTheSpareFieldAndEveryChange)
{
    Controls controls;
    // The default binding codes, kept so setDefaults can be checked against them.
    const std::vector<std::int32_t> defaults = controls.bindings();
    EXPECT_EQ(controls.unused, 0);
    controls.unused = 5;
    controls.pushToTalk = 3;
    controls.mouseSensitivity = 3;
    controls.invertMouseX = true;
    controls.setDefaults();
    EXPECT_EQ(controls.unused, 0);
    EXPECT_EQ(controls.bindings(), defaults);
    EXPECT_EQ(controls.mouseSensitivity, 1.25f);
    EXPECT_FALSE(controls.invertMouseX);
}

} // namespace
