#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "app/tolvek/GameStateWiring.h"

namespace deferred_shading
{
class DeferredShadingSystem;
}

namespace tolvek
{

struct BerserkerSystems;
class BlindMonsterHearingSystem;
class DeathSystem;
class EndGameHandler;
class GameEndingRoomSystem;
class GameModeSystem;
class InsanitySystem;
class MonsterArmsEffect;
class ItemRules;
class ManipulationSystem;
class ScareTrapSystem;
class SpectatorCameraSystem;
class StatueClonesSystem;
class ParticleFxHandler;

struct GameSystems
{
    GameState state;
    boost::shared_ptr<EndGameHandler> endGame;
    boost::shared_ptr<GameModeSystem> gameModes;
    boost::shared_ptr<DeathSystem> death;
    boost::shared_ptr<ItemRules> items;
    boost::shared_ptr<ManipulationSystem> manipulation;
    boost::shared_ptr<SpectatorCameraSystem> spectator;
    boost::shared_ptr<ScareTrapSystem> scareTraps;
    boost::shared_ptr<BlindMonsterHearingSystem> blindHearing;
    boost::shared_ptr<StatueClonesSystem> statueClones;
    boost::shared_ptr<BerserkerSystems> berserker;
    boost::shared_ptr<GameEndingRoomSystem> endingRooms;
    boost::shared_ptr<InsanitySystem> insanity;
    boost::shared_ptr<MonsterArmsEffect> arms;
    // Each registration and connection made, in the order made: "observer
    // death", "event Ingame scareTraps", "loaded items", "unloaded items",
    // "died insanity".
    std::vector<std::string> order;
};

struct GameSystemsParts
{
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<StageHandler> stageHandler;
    boost::shared_ptr<const tolvek_network::SessionFacts> facts;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<ParticleFxHandler> particleFx;
};

// Builds the stage's rules, the four monster kinds and the game state in
// their fixed order, registers each in its event and input systems and with
// the game client, and connects the stage's, the deaths' and the respawns'
// signals. Slots hold their systems weakly. The message rules learn the
// bodies, the Berserker's energy and the characters from here on.
GameSystems createGameSystems(const GameSystemsParts& parts);

// The systems that come after the game windows: the game-ending rooms.
// The insanity's eight effects, which need the game state; the monster's arms
// follow the stage.
void addInsanityEffects(GameSystems& systems, const GameSystemsParts& parts,
                        boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading);

void addGameEndingRooms(GameSystems& systems, const GameSystemsParts& parts);

} // namespace tolvek
