/*
 * Feeds two values, the energy and its gain, into the fragment programs of the ghost-view
 * compositor's material each time it renders. The logic creates one listener on the first instance
 * and attaches that same listener to every instance, so values set through getListener reach all
 * of them.
 */
#include "game/characters/berserker/BerserkerGhostViewLogic.h"

#include <boost/make_shared.hpp>
#include <OgreGpuProgramParams.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

namespace tolvek
{

namespace
{
void setIfDeclared(Ogre::GpuProgramParameters& parameters, const char* name, float value)
{
    // Looking the name up before writing keeps names the program lacks away from setNamedConstant.
    if (parameters._findNamedConstantDefinition(name))
        parameters.setNamedConstant(name, value);
}
} // namespace

void BerserkerGhostViewListener::notifyMaterialRender(Ogre::uint32 /*passId*/, Ogre::MaterialPtr& material)
{
    Ogre::Technique* technique = material->getBestTechnique();
    if (!technique)
        return;
    // Every pass of the chosen technique is updated, and passes without a fragment program are
    // skipped.
    for (Ogre::Pass* pass : technique->getPasses())
    {
        if (!pass->hasFragmentProgram())
            continue;
        const Ogre::GpuProgramParametersSharedPtr parameters = pass->getFragmentProgramParameters();
        setIfDeclared(*parameters, "energy", energy);
        setIfDeclared(*parameters, "energyRegenerationRate", gain);
    }
}

void BerserkerGhostViewLogic::compositorInstanceCreated(Ogre::CompositorInstance* instance)
{
    if (!listener)
        listener = boost::make_shared<BerserkerGhostViewListener>();
    instance->addListener(listener.get());
}

void BerserkerGhostViewLogic::compositorInstanceDestroyed(Ogre::CompositorInstance* instance)
{
    instance->removeListener(listener.get());
}

} // namespace tolvek
