#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/characters/RuleServices.h"
#include "game/characters/survivors/SurvivorServices.h"
#include "game/protocol/CharacterType.h"
#include "game/session/NetworkObserver.h"

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;
class Deeds;
class Human;
class PlayerInfo;
class Stage;

// The item rules: survivors pick items and batteries off the stage and loot
// dead bodies. The host decides and tells every copy; each copy applies the
// result and shows its own player the texts. Does nothing without a stage.
class ItemRules : public ItemSystem, public BodyItems, public tolvek_network::NetworkObserver
{
public:
    static constexpr int BATTERY_MASK = 502;
    static constexpr int LOOTED_MASK = -2;
    static constexpr float FULL_ENOUGH = 0.75f;
    static constexpr int MANY_ITEMS = 10;

    ItemRules(boost::shared_ptr<CharacterHandler> characters, boost::shared_ptr<tolvek_network::TolvekClient> client,
              boost::shared_ptr<Deeds> deeds);

    void onStageLoaded(boost::shared_ptr<Stage> newStage);
    void onStageUnloaded();

    void requestPickItem(int picker, int objectId) override;
    void requestTakeDeadItems(int looter, int bodyId) override;
    // True when the host must tell the others.
    bool pickItem(CharacterType picker, int objectId);
    void takeDeadItems(CharacterType looter, int bodyId);
    // A rebuilt body gets its items back quietly.
    void addItems(Human& body, const std::vector<int>& itemIds) override;

    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;

private:
    void rechargeFlashlight(CharacterType picker);
    void showPickMessage(CharacterType picker, int itemId);
    void showEmptyBodyMessage(CharacterType looter);
    // A survivor's item just reached the local player.
    void noteItem(const std::string& name);
    void noteItemCount(const Human& holder);
    boost::shared_ptr<PlayerInfo> localPlayer() const;
    bool isLocal(CharacterType type) const;
    void sendItems(const tolvek_network::Sender& sender);
    void receiveItems(network::UdpPacket& packet);

    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<Deeds> deeds;
    boost::shared_ptr<Stage> stage;
};

} // namespace tolvek
