#pragma once

#include <boost/shared_ptr.hpp>

namespace old_entities
{
class GraphicalEntity;
}

namespace tolvek
{

class Human;

// What the character loader asks of the stage's rules and of the local
// survivor's effects. The systems that own these implement them; until they
// exist the stand-ins below do nothing.

class ScareTrapReset
{
public:
    virtual ~ScareTrapReset() = default;
    // Leaves that share of the traps armed.
    virtual void requestReset(float fraction, bool repeat, float interval) = 0;
};

class DustParticles
{
public:
    virtual ~DustParticles() = default;
    // The dust that follows the local survivor goes with it.
    virtual void clearSceneNode() = 0;
    // The dust floats around the local survivor's entity from now on.
    virtual void setSceneNode(boost::shared_ptr<old_entities::GraphicalEntity> /*entity*/) {}
};

class InsanityReset
{
public:
    virtual ~InsanityReset() = default;
    virtual void reset() = 0;
    // The local survivor, whose insanity starts again at 0.
    virtual void setLocalHuman(boost::shared_ptr<Human> /*human*/) {}
};

struct NoScareTrapReset : ScareTrapReset
{
    void requestReset(float, bool, float) override {}
};

struct NoDustParticles : DustParticles
{
    void clearSceneNode() override {}
};

struct NoInsanityReset : InsanityReset
{
    void reset() override {}
};

} // namespace tolvek
