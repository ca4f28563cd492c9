#pragma once

#include <list>
#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "engine/core/utils/PointerList.h"
#include "game/match/MonsterKindViews.h"
#include "game/match/MovedObjects.h"
#include "game/protocol/CharacterType.h"
#include "game/session/NetworkObserver.h"

namespace algebra
{
class Quaternion;
class Vector3d;
} // namespace algebra

namespace audio
{
class Sound;
}

namespace core
{
class Core;
}

namespace tolvek
{

class BodyItems;
class CharacterHandler;
class CharacterLoader;
class DeathService;
class DestroyedObjectsGameState;
class GameStateOutbox;
class Human;
class HumanController;
class HumanInfo;
class MonsterActionRequest;
class MonsterController;
class MonsterInfo;
class ObjectInfo;
class ObjectsGameState;
class CharactersGameState;
class Stage;

// This copy's registry of the running stage: the survivors' controllers by
// character type, the local survivor's, the monster's, the dead players'
// bodies, the objects that moved and what the players were last sent of them,
// and the destroyed ids still to send. It also decides what the local player
// may see of the others as they are registered, and rebuilds the bodies for a
// player who joins a running game.
class GameStateHandler : public tolvek_network::NetworkObserver
{
public:
    struct Services
    {
        boost::shared_ptr<DeathService> death;
        boost::shared_ptr<CharacterHandler> characterHandler;
        boost::shared_ptr<CharacterLoader> loader;
        boost::shared_ptr<GameStateOutbox> outbox;
        boost::shared_ptr<core::Core> core;
        boost::shared_ptr<BodyItems> bodyItems;
        boost::shared_ptr<MonsterKindViews> kindViews;
    };
    static constexpr const char MONSTER_OUT_SOUND[] = "monster_out.ogg";
    static constexpr const char MONSTER_TRANS_SOUND[] = "monster_trans.ogg";

    // Throws std::invalid_argument when a service is missing.
    explicit GameStateHandler(const Services& services);
    ~GameStateHandler() override;
    GameStateHandler(const GameStateHandler&) = delete;
    GameStateHandler& operator=(const GameStateHandler&) = delete;

    void addHumanController(boost::shared_ptr<HumanController> controller, bool local);
    void setMonsterController(boost::shared_ptr<MonsterController> controller);
    void addRemoteHumanController(boost::shared_ptr<HumanController> controller);

    void onHumanDied(boost::shared_ptr<Human> human);
    void onRespawn(boost::shared_ptr<Human> human);
    void onStageLoaded(boost::shared_ptr<Stage> stage);
    void reset();

    bool killHuman(CharacterType type);
    bool isCharacterInGame(CharacterType type) const;
    bool isCharacterDead(CharacterType type) const;

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;

    // Replication's side.
    boost::shared_ptr<Stage> getStage() const { return stage; }
    boost::shared_ptr<HumanController> getLocalCharacter() const { return localController; }
    boost::shared_ptr<MonsterController> getMonsterController() const { return monsterController; }
    bool hasHumanController(CharacterType type) const { return humanControllers.count(type) != 0; }
    boost::shared_ptr<HumanController> getHumanController(CharacterType type) const;
    const std::map<int, boost::shared_ptr<HumanController>>& getHumanControllers() const { return humanControllers; }
    const utils::PointerList<HumanController>& getDeadControllers() const { return deadControllers; }
    void updateHumanInfo(boost::shared_ptr<HumanInfo> info);
    void applyHumanInfo(boost::shared_ptr<HumanInfo> info);
    void applyMonsterRequest(const MonsterActionRequest& request);
    void applyMonsterInfo(boost::shared_ptr<MonsterInfo> info);
    struct GameStates
    {
        boost::shared_ptr<CharactersGameState> characters;
        boost::shared_ptr<ObjectsGameState> objects;
        boost::shared_ptr<DestroyedObjectsGameState> destroyed;
    };
    GameStates buildGameStates();
    void destroyObjects(const std::list<int>& ids);
    void onObjectMoved(int id, const algebra::Vector3d& position, const algebra::Quaternion& orientation);
    // Destroyed objects for the next snapshot.
    void addDestroyedObject(int id) { destroyedIds.push_back(id); }

    bool isBlackLakeWoods() const;

private:
    bool playsMonster() const;
    void hideFromLocalMonster(Human& human) const;
    void onSpectrumForm(bool ghost);
    void onDeadCharacters(network::UdpPacket& packet);

    Services services;
    boost::shared_ptr<audio::Sound> monsterOutSound;
    boost::shared_ptr<audio::Sound> monsterTransSound;
    boost::shared_ptr<Stage> stage;
    // Ordered by type, so the snapshots list the survivors from 0 to 3.
    std::map<int, boost::shared_ptr<HumanController>> humanControllers;
    boost::shared_ptr<HumanController> localController;
    boost::shared_ptr<MonsterController> monsterController;
    utils::PointerList<HumanController> deadControllers;
    MovedObjects movedObjects;
    std::list<int> destroyedIds;
    // Each goes with the stage it was made for.
    std::vector<boost::signals2::scoped_connection> objectConnections;
    MonsterKindViews::FormConnections spectrumConnections;
};

} // namespace tolvek
