#pragma once

#include <boost/shared_ptr.hpp>
#include <OgreCompositorInstance.h>
#include <OgreCompositorLogic.h>

namespace tolvek
{

// Carries the Berserker's energy and its gain to the ghost view's shader.
class BerserkerGhostViewListener : public Ogre::CompositorInstance::Listener
{
public:
    void setEnergy(float value) { energy = value; }
    void setGain(float value) { gain = value; }
    float getEnergy() const { return energy; }
    float getGain() const { return gain; }

    // Only parameters the program declares are set: the renderer throws on
    // names the shader compiler dropped.
    void notifyMaterialRender(Ogre::uint32 passId, Ogre::MaterialPtr& material) override;

private:
    float energy = 0;
    float gain = 0;
};

// Registered once per run under "BerserkerGhostViewLogic"; gives every
// "BerserkerGhostView" instance the same listener.
class BerserkerGhostViewLogic : public Ogre::CompositorLogic
{
public:
    static constexpr const char NAME[] = "BerserkerGhostViewLogic";

    void compositorInstanceCreated(Ogre::CompositorInstance* instance) override;
    void compositorInstanceDestroyed(Ogre::CompositorInstance* instance) override;

    // Empty until the first instance exists.
    boost::shared_ptr<BerserkerGhostViewListener> getListener() const { return listener; }

private:
    boost::shared_ptr<BerserkerGhostViewListener> listener;
};

} // namespace tolvek
