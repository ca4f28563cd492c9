#pragma once

#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "game/characters/survivors/NoSurvivorActions.h"
#include "game/characters/survivors/SurvivorServices.h"
#include "game/protocol/GameSettings.h"

namespace tolvek
{

// What the character loader hands to the local survivor's controller and the
// survivors' inventories. The rules that own them set the real ones; until
// then the stand-ins below pick nothing, never spectate and carry nothing.

struct NoItemSystem : ItemSystem
{
    void requestPickItem(int, int) override {}
    void requestTakeDeadItems(int, int) override {}
};

struct NoSpectatorSystem : SpectatorSystem
{
    void startSpectating(float) override {}
    boost::signals2::connection connectSpectating(const boost::function<void()>& slot) override
    {
        return spectating.connect(slot);
    }
    boost::signals2::signal<void()> spectating;
};

struct NoStatueTimeToUpdate : StatueTimeToUpdateHandler
{
    void update() override {}
};

struct CreationServices
{
    typedef boost::function<boost::shared_ptr<StatueTimeToUpdateHandler>(boost::shared_ptr<Human>)> StatueUpdate;
    // local: the local player's, shown in the inventory window.
    typedef boost::function<boost::shared_ptr<Inventory>(bool local)> InventoryMaker;

    boost::shared_ptr<ItemSystem> items = boost::make_shared<NoItemSystem>();
    boost::shared_ptr<SpectatorSystem> spectator = boost::make_shared<NoSpectatorSystem>();
    // The lobby's settings, read while the local survivor is dead.
    boost::shared_ptr<GameSettings> settings = boost::make_shared<GameSettings>();
    StatueUpdate statueUpdate = [](boost::shared_ptr<Human>) { return boost::make_shared<NoStatueTimeToUpdate>(); };
    InventoryMaker inventory = [](bool) { return boost::make_shared<NoInventory>(); };
};

} // namespace tolvek
