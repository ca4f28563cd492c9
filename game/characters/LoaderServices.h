#pragma once

namespace tolvek
{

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
};

class InsanityReset
{
public:
    virtual ~InsanityReset() = default;
    virtual void reset() = 0;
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
