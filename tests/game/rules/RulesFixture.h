/*
 * Sets up a fixture based on SurvivorFixture. SetUp starts the engine with the test and game
 * resource folders and four core states. It then wires a stage handler, an end-game handler, the
 * game modes and a death system, so that stage load and unload events reach the end-game handler,
 * the death system and the life mode, and each death reaches the character handler. Messages for
 * players collect in messages, and the player rows and settings singletons are reset each time.
 * Tests pick a role with hostSession or joinSession, run the stage countdown with loadStage, and
 * use receive, awaitAtOther and countAtOther to talk to the other socket. TearDown drops the
 * systems in the reverse order of their construction, then shuts the engine down.
 */
#pragma once

// The death, game-mode, end-of-game, exit and spectator systems wired as the
// program wires them, on the rules tests' stage, with survivors built on the
// game data. This copy's UDP connection and the other player's are real
// sockets on 127.0.0.1; what goes to the master server is kept.

#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "engine/network/network/TcpConnection.h"
#include "engine/network/network/UdpLoopback.h"
#include "engine/world/core/CoreState.h"
#include "engine/world/scenes/SceneBuilder.h"
#include "engine/world/scenes/SceneFactory.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/SurvivorFixture.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/DeathSystem.h"
#include "game/rules/EndGameHandler.h"
#include "game/rules/GameModeSystem.h"
#include "game/rules/LifeMode.h"
#include "game/rules/MenuBackground.h"
#include "game/rules/StageHandler.h"
#include "game/session/MessageSystem.h"
#include "game/session/SessionHarness.h"
#include "game/session/TolvekClient.h"

namespace rules_test
{

// Keeps the labels that would go to the master server.
class MasterLine : public network::TcpConnection
{
public:
    // The socket is created on the io context but never connected; sendPacket is overridden, so
    // nothing goes out on it.
    explicit MasterLine(boost::asio::io_context& io)
        : network::TcpConnection(boost::make_shared<boost::asio::ip::tcp::socket>(io))
    {
    }
    // Stores each packet instead of sending it, in the order the packets were sent.
    void sendPacket(boost::shared_ptr<network::TcpPacket> packet) override { packets.push_back(packet); }
    // The packets of one label, oldest first.
    std::vector<boost::shared_ptr<network::TcpPacket>> withLabel(int label) const
    {
        std::vector<boost::shared_ptr<network::TcpPacket>> found;
        for (const auto& packet : packets)
            if (packet->label() == label)
                found.push_back(packet);
        return found;
    }
    std::vector<boost::shared_ptr<network::TcpPacket>> packets;
};

// Menu background whose load and unload do nothing, so no menu scene is built around the stage.
class NoMenu : public tolvek::MenuBackground
{
public:
    void load() override {}
    void unload() override {}
};

class RulesFixture : public survivor_test::SurvivorFixture
{
protected:
    static constexpr const char STAGE[] = "rules_fixture";
    // The other player's id and the names of the five rows.
    static constexpr int OTHER_PLAYER = 1;

    void SetUp() override
    {
        harness::prepareRenderer();
        engine->initialise("Ombrix", setup.folder(), harness::gameDataFolder());
        const char* tests = std::getenv("OMBRIX_TEST_DATA");
        // If OMBRIX_TEST_DATA is unset, the folder becomes the bare path /rules/Resources/.
        engine->addResourceFolder(std::string(tests ? tests : "") + "/rules/Resources/");
        engine->addResourceFolder(harness::gameDataFolder() + core::Core::RESOURCES_FOLDER);
        engine->initialiseResourceGroups();
        for (const char* state : {"Pregame", "Menu", "Posgame", "Ingame"})
            engine->addCoreState(boost::make_shared<core::CoreState>(state, true, true));

        master = boost::make_shared<MasterLine>(io.io);
        client = boost::make_shared<tolvek_network::TolvekClient>(
            boost::make_shared<game_network::UdpPunchThroughClient>());
        // Only the TCP side is connected here; the UDP side is set later by hostSession or
        // joinSession.
        client->network::TcpPacketObserver::setConnection(master);
        stageHandler = boost::make_shared<tolvek::StageHandler>(
            engine, boost::make_shared<scenes::SceneBuilder>(engine->getSceneManager(), core::Core::DEFAULT, ""),
            boost::make_shared<scenes::SceneFactory>(engine->getSceneManager()), boost::make_shared<NoMenu>(),
            client);
        endGame = boost::make_shared<tolvek::EndGameHandler>(stageHandler, client);
        gameModes = boost::make_shared<tolvek::GameModeSystem>(endGame, characters, client);
        death = boost::make_shared<tolvek::DeathSystem>(characters, client, gameModes);
        // A death reported by the death system is passed on to the character handler, which
        // updates its humans.
        death->connectDied([this](boost::shared_ptr<tolvek::Human> human) { characters->onHumanDied(human); });
        stageHandler->connectStageLoaded([this](boost::shared_ptr<tolvek::Stage> stage) {
            endGame->onStageLoaded(stage);
            death->onStageLoaded(stage);
            // The life mode is fetched from the game modes at each event rather than stored.
            lifeMode()->onStageLoaded(stage);
        });
        stageHandler->connectStageUnloaded([this] {
            endGame->onStageUnloaded();
            death->onStageUnloaded();
            lifeMode()->onStageUnloaded();
        });
        // The sink captures this fixture. It is replaced in TearDown so that later messages do not
        // reach a destroyed fixture's vector.
        tolvek::setMessageSink([this](const std::string& text) { messages.push_back(text); });

        // PlayersState and GameSettings are singletons that outlive each test, so their rows and
        // fields are reset here.
        players->players.clear();
        for (const char* name : {"Ann", "Bob", "Cid", "Dee", "Eve"})
        {
            auto row = boost::make_shared<tolvek::PlayerInfo>();
            row->name = name;
            players->players.push_back(row);
        }
        players->deadSurvivors.clear();
        settings->gameMode = tolvek::NORMAL_MODE;
        settings->lives = 1;
        settings->spectatorsAllowed = true;
    }

    void TearDown() override
    {
        tolvek::setMessageSink(tolvek::MessageSink());
        death.reset();
        gameModes.reset();
        endGame.reset();
        stageHandler.reset();
        client.reset();
        characters.reset();
        // Only survivors whose actor still exists get their body removed.
        for (survivor_test::Survivor& survivor : survivors)
            if (!survivor.data->actor->isDestroyed())
                survivor.human->removeBody();
        survivors.clear();
        entities->destroyAllObjects();
        engine->shutdown();
    }

    // This copy hosts; the other player is admitted from its own socket.
    void hostSession()
    {
        session_harness::host(*client, {{OTHER_PLAYER, otherPort()}});
        // The UDP connection is attached after the session is set up, in both roles.
        client->network::UdpPacketObserver::setConnection(self.connection);
    }

    // This copy joined as the player given; the other socket is the host.
    void joinSession(int playerId)
    {
        session_harness::join(*client, playerId, otherPort());
        client->network::UdpPacketObserver::setConnection(self.connection);
    }

    int otherPort() const { return other.socket->local_endpoint().port(); }

    void loadStage()
    {
        stageHandler->requestStageLoad(STAGE);
        // The stage appears only after the handler has been driven COUNTDOWN times at 0.05 each.
        // The ASSERT below returns from this helper only, not from the test.
        for (int i = 0; i < tolvek::StageHandler::COUNTDOWN; ++i)
            stageHandler->handle(0.05f);
        ASSERT_TRUE(stageHandler->getStage());
    }

    void unloadStage()
    {
        stageHandler->requestStageUnload();
        for (int i = 0; i < tolvek::StageHandler::COUNTDOWN; ++i)
            stageHandler->handle(0.05f);
    }

    // A living survivor of that type, played by the row given (none: -1).
    boost::shared_ptr<tolvek::Human> addSurvivor(tolvek::CharacterType type, int row)
    {
        boost::shared_ptr<tolvek::Human> human = makeSurvivor(type).human;
        characters->addHuman(human);
        // A row of -1 leaves the player rows untouched.
        if (row >= 0)
            players->players[row]->character = type;
        return human;
    }

    // The local player's row plays that character.
    void play(tolvek::CharacterType type) { players->players[client->localPlayerId()]->character = type; }

    boost::shared_ptr<tolvek::LifeMode> lifeMode() const { return gameModes->getLifeMode(); }

    // The first count packets that reached the other player, all labels.
    std::vector<boost::shared_ptr<network::UdpPacket>> receivedByOther(std::size_t count)
    {
        EXPECT_GE(other.inbox->waitFor(count), count);
        // Returns everything in the inbox, which may be more than count packets.
        return other.inbox->snapshot();
    }

    // Waits until a packet of that label reached the other player and rebuilds the newest.
    template <class T>
    boost::shared_ptr<T> awaitAtOther(std::size_t count = 1)
    {
        std::size_t seen = 0;
        boost::shared_ptr<T> record;
        // The helper makes up to 100 passes, each waiting for one more packet. Each pass recounts
        // the matching packets from the start, so record ends as the newest one rebuilt. It stays
        // null if none arrived.
        for (int tries = 0; tries < 100 && seen < count; ++tries)
        {
            other.inbox->waitFor(other.inbox->size() + 1, 50);
            seen = 0;
            for (const auto& packet : other.inbox->snapshot())
            {
                if (packet->label() != T::LABEL)
                    continue;
                ++seen;
                record = boost::make_shared<T>();
                EXPECT_TRUE(packet->buildInto(record));
            }
        }
        EXPECT_GE(seen, count);
        return record;
    }

    std::size_t countAtOther(int label)
    {
        std::size_t seen = 0;
        for (const auto& packet : other.inbox->snapshot())
            seen += packet->label() == label;
        return seen;
    }

    // A packet that the other player sent to this copy.
    template <class T>
    void receive(boost::shared_ptr<T> message, tolvek_network::NetworkObserver& observer)
    {
        tolvek_network::Sender sender;
        sender.address = other.address();
        // When this copy hosts, the packet comes from OTHER_PLAYER and not from the host. When it
        // is a client, the packet is marked as the host's and carries no player id.
        sender.fromHost = !client->isHost();
        sender.playerId = client->isHost() ? OTHER_PLAYER : tolvek_network::Sender::NO_PLAYER;
        observer.onPeerPacket(session_harness::udp(message, sender.address), sender);
    }

    // io is declared first, so its context exists before the peers are built on it. Members are
    // destroyed in reverse order, so the peers go before the io thread.
    loopback::IoThread io;
    loopback::Peer self{io.io};
    loopback::Peer other{io.io};
    boost::shared_ptr<MasterLine> master;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<tolvek::StageHandler> stageHandler;
    boost::shared_ptr<tolvek::CharacterHandler> characters = boost::make_shared<tolvek::CharacterHandler>();
    boost::shared_ptr<tolvek::EndGameHandler> endGame;
    boost::shared_ptr<tolvek::GameModeSystem> gameModes;
    boost::shared_ptr<tolvek::DeathSystem> death;
    std::vector<std::string> messages;
    // Both are process-wide instances shared with the code under test.
    const boost::shared_ptr<tolvek::PlayersState> players = tolvek::PlayersState::getInstance();
    const boost::shared_ptr<tolvek::GameSettings> settings = tolvek::GameSettings::getInstance();
};

} // namespace rules_test
