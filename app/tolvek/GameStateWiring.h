#pragma once

#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace core
{
class Core;
}

namespace tolvek_network
{
class SessionFacts;
class TolvekClient;
} // namespace tolvek_network

namespace tolvek
{

class BodyItems;
class CharacterHandler;
class CharacterLoader;
class DeathService;
class GameNetworkHandler;
class GameStateHandler;
class GrabConstraints;
class Human;
class MonsterKindViews;
class StageHandler;
class TolvekSave;

// The systems the game state takes from the rules. Whatever is left empty
// gets its do-nothing stand-in.
struct GameStateServices
{
    boost::shared_ptr<DeathService> death;
    boost::shared_ptr<GrabConstraints> grabs;
    boost::shared_ptr<BodyItems> bodyItems;
    boost::shared_ptr<MonsterKindViews> kindViews;
    boost::shared_ptr<CharacterHandler> characterHandler;
    boost::shared_ptr<CharacterLoader> loader;
    // Hears of a death right after the character handler, before the registry.
    boost::function<void(boost::shared_ptr<Human>)> diedAfterCharacters;
};

struct GameState
{
    boost::shared_ptr<CharacterHandler> characterHandler;
    boost::shared_ptr<CharacterLoader> loader;
    boost::shared_ptr<GameStateHandler> stateHandler;
    boost::shared_ptr<GameNetworkHandler> networkHandler;
    GameStateServices services;
    // The facts the message rules read from here on; later layers go over them.
    boost::shared_ptr<const tolvek_network::SessionFacts> facts;
};

// Builds the registry of the stage's characters and the replication, and
// wires them: observers of the game client, replication's tick in "Default",
// the stage's signals (the registry before replication), and the deaths (the
// character handler, then the registry, then replication). The message rules
// learn the characters from here on, through facts layered over those given.
// Each registration is noted in `registered`, when given, as Registrations
// notes it.
GameState createGameState(boost::shared_ptr<core::Core> core, boost::shared_ptr<tolvek_network::TolvekClient> client,
                          boost::shared_ptr<StageHandler> stageHandler,
                          boost::shared_ptr<const tolvek_network::SessionFacts> facts,
                          boost::shared_ptr<TolvekSave> settings, GameStateServices services = GameStateServices(),
                          std::vector<std::string>* registered = nullptr);

} // namespace tolvek
