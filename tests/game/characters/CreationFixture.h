/*
 * Starts the shared engine on the game data, or on a temporary copy of it lacking one file, before
 * each test and takes it down afterwards. SetUp calls the virtual dataFolder, so a derived fixture
 * can override it to return dataWithout(file). The folder is fixed before initialise runs. After
 * starting, the engine has resources, sound, and an "Ingame" event and input system, and a
 * CharacterLoader built on RecordingActions and no-op resets. holds and inDefault test whether an
 * event system keeps a handler by watching its reference count fall on removal, then put it back.
 */
#pragma once

// The engine root on the game data (or a copy of it lacking some files), with
// the systems the creation entries register in, and a character loader whose
// grabbing and trap actions note what they were made with.

#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "engine/core/events/EventSystem.h"
#include "engine/media/input/InputSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/survivors/NoSurvivorActions.h"
#include "harness/RenderHarness.h"

namespace creation_test
{

// Notes each pick action's masks and shader values and each grab action's type.
struct RecordingActions : tolvek::NoSurvivorActions
{
    // Records a string such as "2-5 0/1" for masks 2 and 5 with values 0 and 1, then defers to the
    // base, so the loader still gets the object it would without recording.
    boost::shared_ptr<tolvek::PickItem> createPickItem(boost::shared_ptr<generic_character::CharacterData> data,
                                                       int lowestMask, int highestMask, int idleValue,
                                                       int aimedValue) override
    {
        picks.push_back(std::to_string(lowestMask) + "-" + std::to_string(highestMask) + " " +
                        std::to_string(idleValue) + "/" + std::to_string(aimedValue));
        return NoSurvivorActions::createPickItem(data, lowestMask, highestMask, idleValue, aimedValue);
    }
    boost::shared_ptr<tolvek::Manipulate> createManipulate(boost::shared_ptr<generic_character::CharacterData> data,
                                                           tolvek::CharacterType type) override
    {
        // Stored as an int in call order, so a test can compare against CharacterType values.
        manipulateTypes.push_back(type);
        return NoSurvivorActions::createManipulate(data, type);
    }
    std::vector<std::string> picks;
    std::vector<int> manipulateTypes;
};

class CreationFixture : public ::testing::Test
{
protected:
    // One name shared by the event system and the input system created in start, and by derived
    // fixtures' core state.
    static constexpr const char INGAME[] = "Ingame";

    void SetUp() override { start(dataFolder()); }

    // The data the engine starts on.
    virtual std::string dataFolder() { return harness::gameDataFolder(); }

    // A copy of the game data without the file, removed again at the end.
    std::string dataWithout(const std::string& file)
    {
        namespace fs = boost::filesystem;
        // Each % becomes a random hex digit, so separate runs get separate folders.
        copy = fs::temp_directory_path() / fs::unique_path("ombrix-data-%%%%-%%%%");
        copyFolder(harness::gameDataFolder(), copy);
        // Only this one path under the copy is deleted; the rest is the full game data.
        fs::remove(copy / file);
        // The path is also kept in copy, which TearDown deletes with all its contents.
        return copy.string();
    }

    void TearDown() override
    {
        // The fixture's own references are dropped first, then the world objects are destroyed,
        // and only then is the shared engine shut down.
        loader.reset();
        ingameInput.reset();
        ingameEvents.reset();
        entities->destroyAllObjects();
        engine->shutdown();
        // copy stays empty unless dataWithout ran, so runs on the real game data delete nothing.
        if (!copy.empty())
            boost::filesystem::remove_all(copy);
    }

    // Whether the system holds the handler: taking it out drops a reference.
    static bool holds(events::EventSystem& system, const boost::shared_ptr<events::EventHandler>& handler)
    {
        // An empty pointer counts as not held.
        if (!handler)
            return false;
        // If the system keeps a reference, removing the handler lowers the count. For example, 3
        // before and 2 after means it was held, and it is then re-added. An unchanged count leaves
        // everything as it was.
        const long before = handler.use_count();
        system.removeHandler(handler);
        const bool held = handler.use_count() < before;
        if (held)
            system.addHandler(handler);
        return held;
    }

    bool inIngame(const boost::shared_ptr<events::EventHandler>& handler) const { return holds(*ingameEvents, handler); }

    // Whether "Default" holds the handler, the only other event system here.
    bool inDefault(const boost::shared_ptr<events::EventHandler>& handler) const
    {
        if (!handler)
            return false;
        // Ingame's reference is taken out first, so a fall in the count below comes only from the
        // engine's own removal and not from Ingame.
        const bool ingame = inIngame(handler);
        if (ingame)
            ingameEvents->removeHandler(handler);
        const long before = handler.use_count();
        engine->removeEventHandler(handler);
        const bool held = handler.use_count() < before;
        // Put back under DEFAULT, and Ingame's reference is restored after it, so the check leaves
        // both systems as they were.
        if (held)
            engine->addEventHandler(handler, core::Core::DEFAULT);
        if (ingame)
            ingameEvents->addHandler(handler);
        return held;
    }

    harness::SetupFolder setup;
    // Process-wide instances shared by every test, which is why TearDown clears entities and shuts
    // the engine down.
    const boost::shared_ptr<core::Core> engine = core::Core::getInstance();
    const boost::shared_ptr<old_entities::EntitySystem> entities = old_entities::EntitySystem::getInstance();
    const boost::shared_ptr<tolvek::CharacterHandler> handler = boost::make_shared<tolvek::CharacterHandler>();
    const boost::shared_ptr<RecordingActions> actions = boost::make_shared<RecordingActions>();
    boost::shared_ptr<events::EventSystem> ingameEvents;
    boost::shared_ptr<input::InputSystem> ingameInput;
    boost::shared_ptr<tolvek::CharacterLoader> loader;

private:
    void start(const std::string& data)
    {
        // The renderer is prepared before initialise, and the resource folder is added before the
        // groups are initialised.
        harness::prepareRenderer();
        engine->initialise("Ombrix", setup.folder(), data);
        engine->addResourceFolder(data + core::Core::RESOURCES_FOLDER);
        engine->initialiseResourceGroups();
        engine->createSoundSystem("AmbientMusic");
        ingameEvents = engine->createEventSystem(INGAME);
        ingameInput = engine->createInputSystem(INGAME);
        // Built last, once the engine and its systems exist. The pick and grab actions go through
        // the recording actions.
        loader = boost::make_shared<tolvek::CharacterLoader>(
            handler, boost::make_shared<tolvek::NoScareTrapReset>(), actions,
            boost::make_shared<tolvek::NoInsanityReset>(), boost::make_shared<tolvek::NoDustParticles>(), nullptr,
            engine);
    }

    static void copyFolder(const boost::filesystem::path& from, const boost::filesystem::path& to)
    {
        namespace fs = boost::filesystem;
        fs::create_directories(to);
        // The recursive walk reaches a directory before its contents, so each file's folder
        // already exists when it is copied.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from))
        {
            // The path relative to the source is rebuilt under the destination, keeping the tree's
            // layout.
            const fs::path target = to / fs::relative(entry.path(), from);
            if (fs::is_directory(entry.path()))
                fs::create_directories(target);
            else
                fs::copy_file(entry.path(), target);
        }
    }

    // Temporary data folder, empty unless dataWithout made one.
    boost::filesystem::path copy;
};

} // namespace creation_test
