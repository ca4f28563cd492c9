#pragma once

#include <boost/make_shared.hpp>
#include "game/characters/survivors/ItemActions.h"
#include "game/characters/survivors/SurvivorBuilder.h"

namespace tolvek
{

// Until the item and grabbing rules make the real actions, a survivor built
// with these aims at nothing, grabs nothing and carries nothing, but every
// action slot still holds an action.

struct NoPickItem : PickItem
{
    void run() override {}
    boost::shared_ptr<old_entities::Entity> getTarget() const override { return nullptr; }
};

struct NoPickDead : PickDead
{
    void run() override {}
    boost::shared_ptr<old_entities::Entity> getTarget() const override { return nullptr; }
};

struct NoManipulate : Manipulate
{
    void run() override {}
    void grab() override {}
    void hold(float, int) override {}
    bool isHolding() const override { return false; }
    void release() override {}
};

struct NoInventory : Inventory
{
    bool hasItem(int) const override { return false; }
    void clear() override {}
};

struct NoSurvivorActions : SurvivorActionFactory
{
    boost::shared_ptr<PickItem> createPickItem(boost::shared_ptr<generic_character::CharacterData>, int, int, int,
                                               int) override
    {
        return boost::make_shared<NoPickItem>();
    }
    boost::shared_ptr<PickDead> createPickDead(boost::shared_ptr<generic_character::CharacterData>) override
    {
        return boost::make_shared<NoPickDead>();
    }
    boost::shared_ptr<Manipulate> createManipulate(boost::shared_ptr<generic_character::CharacterData>,
                                                   CharacterType) override
    {
        return boost::make_shared<NoManipulate>();
    }
};

} // namespace tolvek
