/*
 * Sets up an engine and its resources for item tests, loads the item table with a fresh fake sound
 * per request, builds an empty stage and a client, fills three player rows and routes every game
 * message into texts. Tests then pick a role with hostAs or joinAs, add living survivors with
 * survivor or dead ones with body, and place items with object; ids reads an inventory back as ids
 * in order. The players' list and the message sink are process-wide, so TearDown resets both
 * before it releases the client, the stage and the base fixture.
 */
#pragma once

// Survivors with real inventories on a stage of loose objects, the item table
// loaded with counting sounds, the players' list filled, and the texts and
// deeds recorded.

#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "characters/SurvivorFixture.h"
#include "engine/world/old_entities/Object.h"
#include "game/characters/CharacterHandler.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/Deeds.h"
#include "game/rules/InventoryItems.h"
#include "game/rules/Item.h"
#include "game/rules/ItemDatabase.h"
#include "game/rules/Stage.h"
#include "game/session/MessageSystem.h"
#include "game/session/SessionHarness.h"
#include "game/session/TolvekClient.h"
#include "harness/FakeSound.h"

namespace rules_test
{

// Counts each stat by name and keeps achievements in the order given, so tests can compare both.
class RecordingDeeds : public tolvek::Deeds
{
public:
    void addOne(const std::string& stat) override { ++stats[stat]; }
    void achieve(const std::string& achievement) override { achievements.push_back(achievement); }
    std::map<std::string, int> stats;
    std::vector<std::string> achievements;
};

class ItemFixture : public survivor_test::SurvivorFixture
{
protected:
    // The host port joinAs connects to; tests also use it to address packets as coming from the
    // host.
    static constexpr int HOST_PORT = 41000;

    void SetUp() override
    {
        harness::prepareRenderer();
        engine->initialise("Ombrix", setup.folder(), harness::gameDataFolder());
        const char* data = std::getenv("OMBRIX_TEST_DATA");
        // With the environment variable unset the prefix is empty and the folder becomes
        // "/rules/Resources/".
        engine->addResourceFolder(std::string(data ? data : "") + "/rules/Resources/");
        engine->addResourceFolder(harness::gameDataFolder() + core::Core::RESOURCES_FOLDER);
        engine->initialiseResourceGroups();
        tolvek::ItemDatabase::getInstance()->load(
            [](const std::string&) { return boost::make_shared<harness::FakeSound>(); });
        // An empty stage with a null second argument and the engine's physics; ItemRulesTest hands
        // it to the rules.
        stage = boost::make_shared<tolvek::Stage>(boost::make_shared<tolvek::StageData>(), nullptr,
                                                  engine->getPhysicsSystem());
        client = boost::make_shared<tolvek_network::TolvekClient>(
            boost::make_shared<game_network::UdpPunchThroughClient>());
        fillPlayers();
        // Every game message lands in texts from here until TearDown.
        tolvek::setMessageSink([this](const std::string& text) { texts.push_back(text); });
    }

    void TearDown() override
    {
        // Restores an empty sink and resets the singleton players so the next test starts without
        // this fixture's hooks or rows.
        tolvek::setMessageSink(tolvek::MessageSink());
        tolvek::PlayersState::getInstance()->resetPlayers();
        client.reset();
        stage.reset();
        SurvivorFixture::TearDown();
    }

    // Row 0 plays survivor 0, row 1 survivor 1, row 2 the Blind.
    static void fillPlayers()
    {
        const boost::shared_ptr<tolvek::PlayersState> players = tolvek::PlayersState::getInstance();
        // Adds rows until the last of PlayersState::ROWS exists, so rows past the three named
        // below are present but unnamed.
        while (!players->getPlayer(tolvek::PlayersState::ROWS - 1))
            players->addPlayer(boost::make_shared<tolvek::PlayerInfo>());
        const std::vector<std::pair<std::string, tolvek::CharacterType>> rows = {
            {"Ann", tolvek::SURVIVOR_0}, {"Bob", tolvek::SURVIVOR_1}, {"Cid", tolvek::BLIND}};
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            players->getPlayer(static_cast<int>(i))->name = rows[i].first;
            players->getPlayer(static_cast<int>(i))->character = rows[i].second;
        }
    }

    // This copy as the host (player 0) or as the client of player `id`.
    void hostAs() { session_harness::host(*client, {}); }
    void joinAs(int id) { session_harness::join(*client, id, HOST_PORT); }

    // A living survivor in the handler, with a window-less inventory.
    boost::shared_ptr<tolvek::Human> survivor(tolvek::CharacterType type)
    {
        // Each survivor gets a new window-less inventory, kept by type so tests can reach it; a
        // repeated type replaces the entry.
        inventories[type] = boost::make_shared<tolvek::InventoryItems>();
        const boost::shared_ptr<tolvek::Human> human = makeSurvivor(type, false, inventories[type]).human;
        characters->addHuman(human);
        return human;
    }

    // A dead survivor holding the ids, in that order.
    boost::shared_ptr<tolvek::Human> body(tolvek::CharacterType type, const std::vector<int>& ids)
    {
        boost::shared_ptr<tolvek::Human> human = survivor(type);
        for (int id : ids)
            human->getInventory()->addItem(boost::make_shared<tolvek::Item>(id), false);
        // The survivor dies, then moves from the living list to the dead one, where looting finds
        // it.
        human->die(true);
        characters->removeHuman(human);
        characters->addDeadHuman(human, -1);
        return human;
    }

    boost::shared_ptr<old_entities::Object> object(int mask, const std::string& kind = "rules_key")
    {
        boost::shared_ptr<old_entities::Object> made = entities->createObject(kind, core::Core::DEFAULT, nullptr);
        // Tests set the mask to choose what picking the object gives, such as an item id or
        // ItemRules::BATTERY_MASK.
        made->setMask(mask);
        stage->addObject(made, kind);
        return made;
    }

    static std::vector<int> ids(const tolvek::Inventory& inventory)
    {
        // Ids follow the inventory's order, so tests compare order as well as content.
        std::vector<int> held;
        for (const auto& item : inventory.getItems())
            held.push_back(item->getId());
        return held;
    }

    boost::shared_ptr<tolvek::Stage> stage;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<tolvek::CharacterHandler> characters = boost::make_shared<tolvek::CharacterHandler>();
    boost::shared_ptr<RecordingDeeds> deeds = boost::make_shared<RecordingDeeds>();
    std::map<int, boost::shared_ptr<tolvek::InventoryItems>> inventories;
    std::vector<std::string> texts;
};

} // namespace rules_test
