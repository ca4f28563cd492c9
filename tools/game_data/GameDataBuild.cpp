// Generates the game data that cannot be written as text (meshes, pictures,
// sounds) into the data folder the build assembles, and expands the stage
// layouts copied there:  game_data_build <OmbrixData folder>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include "tools/game_data/LevelMeshWriter.h"
#include "tools/game_data/MeshWriter.h"
#include "tools/game_data/BlindStatueSounds.h"
#include "tools/game_data/MonsterWriter.h"
#include "tools/game_data/PictureWriter.h"
#include "tools/game_data/WindowData.h"
#include "tools/game_data/SkeletonWriter.h"
#include "tools/game_data/SoundWriter.h"
#include "tools/game_data/SurvivorWriter.h"
#include "tools/game_data/StageLayout.h"
#include "tools/game_data/TextureWriter.h"
#include "tools/game_data/SpectrumBerserkerSounds.h"
#include "tools/game_data/CreationSounds.h"
#include "tools/game_data/InsanitySounds.h"
#include "tools/game_data/SessionSounds.h"
#include "tools/game_data/MenuSceneData.h"

namespace
{

// The font is copied at the end of generate. If it is missing, copy_file throws and main reports
// the failure and returns 1.
const char* const DEJAVU_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The layouts' sources, copied in with the rest of data/ and removed once expanded.
const char* const LAYOUT_FOLDER = "StageLayouts";
// This file is left out of the stage list, so the menu backdrop never takes an id or a checkbox in
// the stage choice.
const char* const MENU_STAGE = "menu_background.stage";

namespace fs = boost::filesystem;

// The stream is checked only after the write, so a file that cannot be opened and a failed write
// both end in the throw. The parent folder must already exist; generate creates those folders
// first.
void writeText(const fs::path& file, const std::string& text)
{
    std::ofstream output(file.string());
    output << text;
    if (!output)
        throw std::runtime_error("Cannot write " + file.string());
}

// The doors, drawers, traps, items and the rest that the stages place.
void writeStageProps(const fs::path& meshes)
{
    const auto mesh = [&](const std::string& name) { return (meshes / name).string(); };
    game_data::writeBoxMesh(mesh("stage_door.mesh"), Ogre::Vector3(0.9f, 1.2f, 0.05f), "stage_door_mat");
    game_data::writeBoxMesh(mesh("stage_barricade.mesh"), Ogre::Vector3(0.95f, 1.0f, 0.1f), "stage_barricade_mat");
    game_data::writeBoxMesh(mesh("stage_drawer.mesh"), Ogre::Vector3(0.35f, 0.1f, 0.25f), "stage_drawer_mat");
    game_data::writeBoxMesh(mesh("stage_cabinet.mesh"), Ogre::Vector3(0.4f, 0.35f, 0.3f), "stage_cabinet_mat");
    game_data::writeBoxMesh(mesh("stage_crate.mesh"), 0.35f, "stage_crate_mat");
    game_data::writeBoxMesh(mesh("trap_box.mesh"), 0.2f, "trap_box_mat");
    game_data::writeBoxMesh(mesh("item_key.mesh"), Ogre::Vector3(0.15f, 0.02f, 0.06f), "item_key_mat");
    game_data::writeBoxMesh(mesh("item_tool.mesh"), Ogre::Vector3(0.3f, 0.03f, 0.05f), "item_tool_mat");
    game_data::writeBoxMesh(mesh("item_paper.mesh"), Ogre::Vector3(0.1f, 0.01f, 0.14f), "item_paper_mat");
    game_data::writeBoxMesh(mesh("battery.mesh"), Ogre::Vector3(0.05f, 0.1f, 0.05f), "battery_mat");

    // Every prop clip starts and ends at this zero offset, so the pose is unchanged when a loop
    // wraps or a one-shot ends.
    const Ogre::Vector3 rest = Ogre::Vector3::ZERO;
    // The doll leaps up and settles again.
    game_data::writeAnimatedProp(meshes.string(), "trap_doll", Ogre::Vector3(0.2f), "trap_doll_mat",
                                 {{"scare", 0.6f, {{0, rest}, {0.15f, Ogre::Vector3(0, 0.6f, 0)}, {0.6f, rest}}}});
    // The arm rises out of the floor, then sways in one of three ways.
    game_data::writeAnimatedProp(
        meshes.string(), "monster_arm", Ogre::Vector3(0.08f, 0.5f, 0.08f), "monster_arm_mat",
        {{"spawn", 1.0f, {{0, Ogre::Vector3(0, -1, 0)}, {1.0f, rest}}},
         {"loop1", 1.0f, {{0, rest}, {0.5f, Ogre::Vector3(0.1f, 0, 0)}, {1.0f, rest}}},
         {"loop2", 1.5f, {{0, rest}, {0.75f, Ogre::Vector3(0, 0, 0.1f)}, {1.5f, rest}}},
         {"loop3", 0.8f, {{0, rest}, {0.4f, Ogre::Vector3(0, 0.1f, 0)}, {0.8f, rest}}}});
}

// Every layout becomes "<Name>.stage", "<Name>.scene", the level's object entry
// and mesh. Returns the layouts by stage name.
std::vector<game_data::StageLayout> expandStageLayouts(const fs::path& data)
{
    const fs::path resources = data / "Resources";
    const fs::path layouts = data / LAYOUT_FOLDER;
    std::vector<fs::path> sources;
    // When the folder is absent, nothing is expanded and the empty list gives no stage pictures.
    // remove_all on a missing path then does nothing.
    if (fs::exists(layouts))
    {
        for (const auto& entry : fs::directory_iterator(layouts))
            if (entry.path().extension() == ".rooms")
                sources.push_back(entry.path());
    }
    // directory_iterator gives no fixed order. Sorting makes the expansion order, and so the first
    // error reported, the same on every run.
    std::sort(sources.begin(), sources.end());

    std::vector<game_data::StageLayout> expanded;
    for (const fs::path& source : sources)
    {
        std::ifstream input(source.string());
        game_data::StageLayout layout = game_data::readStageLayout(input, source.filename().string());
        // For example, "Cellar.rooms" must declare the name "Cellar"; otherwise its outputs would
        // not match its source's name.
        if (layout.name != source.stem().string())
            throw std::runtime_error(source.string() + ": the stage must be named after its file");
        // The layout is checked before any of its four outputs is written, so a rejected layout
        // leaves none of its files behind.
        game_data::checkStageLayout(layout);
        writeText(resources / "Stages" / (layout.name + ".stage"), game_data::stageScript(layout));
        writeText(resources / "Scenes" / "Stages" / (layout.name + ".scene"), game_data::sceneScript(layout));
        writeText(resources / "Objects" / "Levels" / (layout.name + "_level.object"),
                  game_data::levelObjectScript(layout));
        game_data::writeLevelMesh(layout, (resources / "Meshes" / game_data::levelMeshName(layout)).string());
        expanded.push_back(layout);
    }
    // The sources are removed only after every layout has expanded. A throw on any layout leaves
    // the folder and its .rooms files in place.
    fs::remove_all(layouts);
    return expanded;
}

// Every stage file's name in byte order: a stage's id is its place here.
std::vector<std::string> sortedStageFiles(const fs::path& data)
{
    std::vector<std::string> names;
    // The recursive walk also finds .stage files copied in as text and in subfolders, so every
    // stage takes part in the ids, not just generated ones. It throws if "Stages" is missing,
    // which generate creates beforehand.
    for (const auto& entry : fs::recursive_directory_iterator(data / "Resources" / "Stages"))
    {
        if (fs::is_regular_file(entry.path()) && entry.path().extension() == ".stage" &&
            entry.path().filename() != MENU_STAGE)
            names.push_back(entry.path().filename().string());
    }
    // Byte order puts "B.stage" before "a.stage", since uppercase letters sort first.
    std::sort(names.begin(), names.end());
    return names;
}

// The stage choice shows "stage_<id>.png"; loading shows "loading_<Name>.jpg".
void writeStagePictures(const fs::path& data, const std::vector<game_data::StageLayout>& layouts)
{
    const std::vector<std::string> names = sortedStageFiles(data);
    for (const game_data::StageLayout& layout : layouts)
    {
        // Each expanded layout has already written its .stage file, so the search finds it. With
        // A.stage, B.stage and C.stage present, layout "B" gets id 1 and the picture
        // "stage_1.png".
        const auto place = std::find(names.begin(), names.end(), layout.name + ".stage");
        const std::string id = std::to_string(place - names.begin());
        game_data::writeStagePlan(layout, (data / "GUI" / ("stage_" + id + ".png")).string());
        game_data::writeLoadingPicture(layout, (data / "GUI" / ("loading_" + layout.name + ".jpg")).string());
    }
}

// The lobby rows' pictures, one flat colour each, so that one pixel tells
// which picture a row shows.
void writeCharacterPictures(const fs::path& gui)
{
    const std::pair<const char*, Ogre::ColourValue> pictures[] = {
        {"char_0.png", Ogre::ColourValue(1, 0, 0)},           {"char_1.png", Ogre::ColourValue(0, 1, 0)},
        {"char_2.png", Ogre::ColourValue(0, 0, 1)},           {"char_3.png", Ogre::ColourValue(1, 1, 0)},
        {"char_monster_0.png", Ogre::ColourValue(1, 0, 1)},   {"char_monster_1.png", Ogre::ColourValue(0, 1, 1)},
        {"char_monster_2.png", Ogre::ColourValue(1, 0.5f, 0)}, {"char_monster_3.png", Ogre::ColourValue(0.5f, 0, 1)},
        {"char_random.png", Ogre::ColourValue(1, 1, 1)},      {"no_char.png", Ogre::ColourValue(0.5f, 0.5f, 0.5f)}};
    // Each picture is 64 pixels square and filled with one colour, so any single pixel identifies
    // it.
    for (const auto& picture : pictures)
        game_data::writeFlatTexture((gui / picture.first).string(), 64, picture.second);
}

// The stage-selection window: one "Stage<id>Checkbox" per stage file, with
// the stage's name beside it.
void writeStageSelectionLayout(const fs::path& data)
{
    const std::vector<std::string> names = sortedStageFiles(data);
    const int rowHeight = 36;
    // The window grows 36 pixels per stage. With 3 stages the height is 140 + 108 = 248.
    const int height = 140 + rowHeight * static_cast<int>(names.size());
    std::ostringstream layout;
    layout << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           << "<!-- Made by the game data build from the stage files. -->\n"
           << "<MyGUI type=\"Layout\" version=\"3.2.0\">\n"
           << "    <Widget type=\"Widget\" skin=\"WindowPanel\" position=\"433 " << std::max(20, 384 - height / 2)
           << " 500 " << height << "\" layer=\"Popup\" name=\"StageSelectionWindow\">\n"
           << "        <Widget type=\"TextBox\" skin=\"TextBox\" position=\"20 16 460 32\" name=\"TitleTextbox\"/>\n";
    for (std::size_t id = 0; id < names.size(); ++id)
    {
        // The shown name comes from the file's stem, and the checkbox index is the same position
        // as in sortedStageFiles. This keeps "Stage<id>Checkbox" in step with the ids in
        // writeStagePictures.
        const std::string stem = fs::path(names[id]).stem().string();
        std::string shown = stem;
        std::replace(shown.begin(), shown.end(), '_', ' ');
        // The rows start at 60, below the title, which ends at 16 + 32 = 48. Row 2 sits at 60 + 72
        // = 132.
        const int top = 60 + rowHeight * static_cast<int>(id);
        layout << "        <Widget type=\"Button\" skin=\"CheckBox\" position=\"20 " << top << " 28 28\" name=\"Stage" << id
               << "Checkbox\"/>\n"
               << "        <Widget type=\"TextBox\" skin=\"TextBox\" position=\"60 " << top << " 420 28\" name=\"Stage" << id
               << "NameTextbox\">\n"
               << "            <Property key=\"Caption\" value=\"" << shown << "\"/>\n"
               << "        </Widget>\n";
    }
    // The OK button sits 64 above the bottom. With 3 stages it is at 184, clear of the last row's
    // bottom edge at 132 + 28 = 160.
    layout << "        <Widget type=\"Button\" skin=\"Button\" position=\"150 " << height - 64
           << " 200 44\" name=\"OKButton\">\n"
           << "            <Property key=\"Caption\" value=\"OK\"/>\n"
           << "        </Widget>\n"
           << "    </Widget>\n"
           << "</MyGUI>\n";
    writeText(data / "GUI" / "StageSelection.layout", layout.str());
}

// The order matters. The folders must exist before any writer runs. Stage expansion must write
// every .stage file before writeStagePictures and writeStageSelectionLayout list them. The font is
// copied last, so a missing font fails only after everything else is written.
void generate(const boost::filesystem::path& data)
{
    const boost::filesystem::path resources = data / "Resources";
    const boost::filesystem::path meshes = resources / "Meshes";
    const boost::filesystem::path textures = resources / "Textures";
    // create_directories also makes any missing parents and does nothing for folders that already
    // exist, so the build can run again over the same data folder.
    for (const auto& folder : {data / "GUI", meshes, textures, resources / "Stages", resources / "Sounds" / "Traps",
                               resources / "Scenes" / "Stages", resources / "Objects" / "Levels"})
        boost::filesystem::create_directories(folder);

    game_data::writeBoxMesh((meshes / "cube.mesh").string(), 1.0f, "cube_mat");
    game_data::writePuppet(meshes.string());
    game_data::writeFlatTexture((textures / "white.png").string(), 8, Ogre::ColourValue::White);
    game_data::writeSoftDiscTexture((textures / "dust.png").string(), 32);
    game_data::writeGuiSkinTexture((data / "GUI" / "ombrix_gui.png").string());
    game_data::writeGuiPointerTexture((data / "GUI" / "ombrix_pointer.png").string());
    game_data::writeGammaCalibrationPicture((textures / "gamma_calibration.png").string());
    game_data::writeSurfaceTextures(textures.string());
    game_data::writeItemIcons((data / "GUI").string());
    game_data::writeStageSounds((resources / "Sounds").string());
    game_data::writeSurvivor(meshes.string(), (resources / "Sounds").string());
    game_data::writeMonsters(meshes.string());
    writeStageProps(meshes);
    // expandStageLayouts runs first, as the argument, so the stage files it writes are already on
    // disk when the ids are computed from the sorted listing.
    writeStagePictures(data, expandStageLayouts(data));
    writeStageSelectionLayout(data);
    writeCharacterPictures(data / "GUI");
    game_data::writeSpectrumBerserkerSounds((resources / "Sounds").string());
    game_data::writeCreationSounds((resources / "Sounds").string());
    game_data::writeSessionSounds((resources / "Sounds").string());
    // This call and the two writers after it take the resources root rather than "Sounds", because
    // they also write into "Meshes" or "Textures".
    game_data::writeBlindStatueSounds(resources.string());
    game_data::writeWindowData((data / "GUI").string(), (resources / "Sounds").string());
    game_data::writeMenuSceneData(resources.string());
    game_data::writeInsanitySounds(resources.string());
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
        // A wrong argument count returns 2, which keeps usage errors apart from generation
        // failures, which return 1.
        return 2;
    }
    try
    {
        // Creating the LogManager before Root makes Root use it. The log is made the default log,
        // with no debugger output and with file output suppressed.
        Ogre::LogManager logManager;
        logManager.createLog("game_data_build.log", true, false, true);
        // Empty plugin, config and log file names mean Root reads and writes no such files;
        // plugins are loaded explicitly below.
        Ogre::Root root("", "", "");
        // This codec plugin lets Ogre::Image load and save the PNG and JPG pictures; image saving
        // would fail without it.
        root.loadPlugin(std::string(OMBRIX_OGRE_PLUGIN_FOLDER) + "/Codec_STBI");
        // Meshes are built in memory only: no render system is needed.
        Ogre::DefaultHardwareBufferManager bufferManager;
        generate(argv[1]);
    }
    catch (const std::exception& error)
    {
        std::cerr << "game_data_build: " << error.what() << "\n";
        // Every std::exception, including Ogre's and boost::filesystem's, ends here as one message
        // and exit code 1.
        return 1;
    }
    return 0;
}
