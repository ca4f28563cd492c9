#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

namespace old_entities
{
class Entity;
}

namespace tolvek
{

class Item;

// What the survivors use of the item and grabbing rules; those rules make the
// real actions.

// Aims the camera's ray at objects of some masks and remembers the one hit.
class PickItem
{
public:
    virtual ~PickItem() = default;
    virtual void run() = 0;
    // Empty when nothing is aimed at.
    virtual boost::shared_ptr<old_entities::Entity> getTarget() const = 0;
};

// The same for dead bodies.
class PickDead
{
public:
    virtual ~PickDead() = default;
    virtual void run() = 0;
    virtual boost::shared_ptr<old_entities::Entity> getTarget() const = 0;
};

// Grabbing and moving objects.
class Manipulate
{
public:
    virtual ~Manipulate() = default;
    // Aims at what could be grabbed.
    virtual void run() = 0;
    virtual void grab() = 0;
    // Each frame: carries the held object, turned by the look's sideways motion.
    virtual void hold(float seconds, int sideways) = 0;
    virtual bool isHolding() const = 0;
    // Lets go of the held object and tells the grabbing rules.
    virtual void release() = 0;
};

// The items a survivor carries.
class Inventory
{
public:
    virtual ~Inventory() = default;
    virtual bool hasItem(int id) const = 0;
    // Empties the items and, with a window, its slots.
    virtual void clear() = 0;
    // One item per id, kept in the order obtained; the sound plays only with a window.
    virtual void addItem(boost::shared_ptr<Item> /*item*/, bool /*playSound*/) {}
    virtual std::vector<boost::shared_ptr<Item>> getItems() const { return {}; }
};

} // namespace tolvek
