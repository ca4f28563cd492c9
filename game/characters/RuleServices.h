#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <vector>

#include "game/protocol/CharacterType.h"

namespace tolvek
{

class Human;

// What the replication of the game state asks of the stage's rules. The death
// and manipulation systems implement these; until they exist the stand-ins
// below do nothing.

class DeathService
{
public:
    typedef boost::signals2::signal<void(boost::shared_ptr<Human>)> DiedSignal;
    virtual ~DeathService() = default;
    // The local monster player's attack hit a survivor; the host decides. -1 is a miss.
    virtual void requestKill(CharacterType type) = 0;
    // Applies a death on this copy; silent: a leaver, counted in no statistics.
    virtual void kill(CharacterType type, bool silent) = 0;
    virtual boost::signals2::connection connectDied(const DiedSignal::slot_type& slot) = 0;
};

class GrabConstraints
{
public:
    virtual ~GrabConstraints() = default;
    // Takes every character's grab constraint out of the world; the stage
    // unload calls it before the bodies the constraints hold go.
    virtual void clearConstraints() = 0;
};

// Gives a dead body rebuilt for a late joiner the items it held, in the order
// they were obtained, without the pick-up effects. The item system implements it.
class BodyItems
{
public:
    virtual ~BodyItems() = default;
    virtual void addItems(Human& body, const std::vector<int>& itemIds) = 0;
};

struct NoDeaths : DeathService
{
    void requestKill(CharacterType) override {}
    void kill(CharacterType, bool) override {}
    boost::signals2::connection connectDied(const DiedSignal::slot_type& slot) override { return died.connect(slot); }

    DiedSignal died;
};

struct NoGrabConstraints : GrabConstraints
{
    void clearConstraints() override {}
};

struct NoBodyItems : BodyItems
{
    void addItems(Human&, const std::vector<int>&) override {}
};

} // namespace tolvek
