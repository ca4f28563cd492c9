/*
 * Builds and owns the deferred compositor chain of one viewport through a PostProcessingSystem. It
 * first registers the G-buffer material listener, two custom composition passes and three
 * compositor logics, then adds every compositor in COMPOSITOR_NAMES order and keeps the instances.
 * The constructor turns on the G-buffer assembler, the non-deferred pass, gamma correction and
 * display mode 0; the other compositors keep the state addCompositor gave them until a switch sets
 * it. takeDown undoes the registrations both when construction fails and in the destructor. Every
 * change to FXAA or film grain reruns placeGamma, which picks by technique scheme the one
 * compositor that applies the gamma.
 */
#include "engine/media/deferred_shading/DeferredShadingSystem.h"

#include <OgreCompositorInstance.h>
#include <OgreCompositorManager.h>
#include <OgreMaterialManager.h>

#include "engine/media/deferred_shading/DeferredCompositionPass.h"
#include "engine/media/deferred_shading/GBufferSchemeHandler.h"
#include "engine/media/deferred_shading/PostEffectLogics.h"
#include "engine/media/deferred_shading/VolumetricFogCompositionPass.h"
#include "engine/media/graphics/PostProcessingSystem.h"

namespace deferred_shading
{

// Indexed by the Compositor enum, so the order must match it; it is also the order in which
// compositors join the chain. DeferredPass through DebugShowSpecular are the four display modes.
const std::array<std::string, DeferredShadingSystem::COMPOSITOR_COUNT> DeferredShadingSystem::COMPOSITOR_NAMES = {
    "GBufferAssembler", "DeferredPass", "DebugShowColor", "DebugShowNormals", "DebugShowSpecular", "SSAO",
    "DoF", "NonDeferredPass", "VolumetricFog", "FXAA", "FilmGrain", "GammaCorrection"};

namespace
{
const std::string GBUFFER_SCHEME = "GBuffer";
// Compositor techniques: an effect that applies the player's gamma as well,
// and the gamma correction that passes an already corrected picture on.
const std::string WITH_GAMMA_SCHEME = "WithGamma";
const std::string GAMMA_APPLIED_SCHEME = "GammaApplied";
} // namespace

DeferredShadingSystem::DeferredShadingSystem(Ogre::Viewport* viewport,
                                             const boost::shared_ptr<MaterialGenerator::Impl>& generatorImpl,
                                             const boost::shared_ptr<PassPropertiesFactory>& passPropertiesFactory)
    : postProcessing(new graphics::PostProcessingSystem(viewport)),
      schemeHandler(new GBufferSchemeHandler(generatorImpl, passPropertiesFactory)),
      deferredCompositionPass(new DeferredCompositionPass()),
      volumetricFogCompositionPass(new VolumetricFogCompositionPass()),
      ssaoLogic(new SsaoLogic()),
      fxaaLogic(new FxaaLogic()),
      gammaCorrectionLogic(new GammaCorrectionLogic())
{
    // Everything registered before a throw is undone before the exception leaves, so a half-built
    // system leaves nothing pointing at its members.
    try
    {
        createCompositors();
    }
    catch (...)
    {
        // A compositor the data lacks: nothing of ours may stay with the renderer.
        takeDown();
        throw;
    }
    // These three are always on; the remaining effects wait for their enable calls.
    setEnabled(GBUFFER_ASSEMBLER, true);
    setEnabled(NON_DEFERRED_PASS, true);
    setEnabled(GAMMA_CORRECTION, true);
    // displayMode already holds 0 here, but DeferredPass is not yet enabled, so the getEnabled
    // test lets this call through and it enables mode 0.
    setDisplayMode(0);
    placeGamma();
}

// The library keeps plain pointers to the handler, logics and passes, and the
// generated programs must go before the renderer: the chain is taken down
// here, while the renderer still stands.
DeferredShadingSystem::~DeferredShadingSystem()
{
    takeDown();
}

// Each manager is used only if it still exists, and a logic or pass is unregistered only while its
// name still maps to this system's object, so one registered under the same name by other code
// stays.
void DeferredShadingSystem::takeDown()
{
    if (Ogre::CompositorManager* compositors = Ogre::CompositorManager::getSingletonPtr())
    {
        // Compositors are removed from the last to the first, the reverse of the order
        // createCompositors added them.
        for (int compositor = COMPOSITOR_COUNT - 1; compositor >= 0; --compositor)
            postProcessing->removeCompositor(COMPOSITOR_NAMES[compositor]);
        const std::pair<const char*, Ogre::CompositorLogic*> logics[] = {
            {"SSAOLogic", ssaoLogic.get()},
            {"FXAALogic", fxaaLogic.get()},
            {"GammaCorrectionLogic", gammaCorrectionLogic.get()}};
        for (const auto& logic : logics)
        {
            if (compositors->hasCompositorLogic(logic.first) &&
                compositors->getCompositorLogic(logic.first) == logic.second)
                compositors->unregisterCompositorLogic(logic.first);
        }
        const std::pair<const char*, Ogre::CustomCompositionPass*> passes[] = {
            {"DeferredPass", deferredCompositionPass.get()}, {"VolumetricFogPass", volumetricFogCompositionPass.get()}};
        for (const auto& pass : passes)
        {
            if (compositors->hasCustomCompositionPass(pass.first) &&
                compositors->getCustomCompositionPass(pass.first) == pass.second)
                compositors->unregisterCustomCompositionPass(pass.first);
        }
    }
    if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr())
        materials->removeListener(schemeHandler.get(), GBUFFER_SCHEME);
}

void DeferredShadingSystem::createCompositors()
{
    // The listener, passes and logics are all registered before any compositor is added, since the
    // compositors refer to the passes and logics by name.
    Ogre::MaterialManager::getSingleton().addListener(schemeHandler.get(), GBUFFER_SCHEME);
    postProcessing->registerCustomCompositionPass("DeferredPass", deferredCompositionPass.get());
    postProcessing->registerCustomCompositionPass("VolumetricFogPass", volumetricFogCompositionPass.get());
    postProcessing->registerCompositorLogic("SSAOLogic", ssaoLogic.get());
    postProcessing->registerCompositorLogic("FXAALogic", fxaaLogic.get());
    postProcessing->registerCompositorLogic("GammaCorrectionLogic", gammaCorrectionLogic.get());
    for (int compositor = 0; compositor < COMPOSITOR_COUNT; ++compositor)
        instances[compositor] = postProcessing->addCompositor(COMPOSITOR_NAMES[compositor]);
    // Either may be the one that applies the gamma.
    gammaCorrectionLogic->compositorInstanceCreated(instances[FXAA]);
    gammaCorrectionLogic->compositorInstanceCreated(instances[FILM_GRAIN]);
}

void DeferredShadingSystem::setEnabled(Compositor compositor, bool enabled)
{
    // Valid only once createCompositors has filled the array; until then every entry is null.
    instances[compositor]->setEnabled(enabled);
}

void DeferredShadingSystem::enableSsao() { setEnabled(SSAO, true); }
void DeferredShadingSystem::disableSsao() { setEnabled(SSAO, false); }
void DeferredShadingSystem::enableDof() { setEnabled(DOF, true); }
void DeferredShadingSystem::disableDof() { setEnabled(DOF, false); }
void DeferredShadingSystem::enableVolumetricFog() { setEnabled(VOLUMETRIC_FOG, true); }
void DeferredShadingSystem::disableVolumetricFog() { setEnabled(VOLUMETRIC_FOG, false); }

void DeferredShadingSystem::enableFxaa()
{
    setEnabled(FXAA, true);
    placeGamma();
}

void DeferredShadingSystem::disableFxaa()
{
    setEnabled(FXAA, false);
    placeGamma();
}

void DeferredShadingSystem::enableFilmGrain()
{
    setEnabled(FILM_GRAIN, true);
    placeGamma();
}

void DeferredShadingSystem::disableFilmGrain()
{
    setEnabled(FILM_GRAIN, false);
    placeGamma();
}

// A full-screen quad that ends the chain before the gamma correction applies
// the gamma itself, so the picture is not drawn once more only for that.
void DeferredShadingSystem::placeGamma()
{
    // COMPOSITOR_COUNT means no effect runs. With film grain and FXAA both on, last is FILM_GRAIN:
    // film grain gets "WithGamma", FXAA the default scheme, and gamma correction "GammaApplied".
    // With both off, all three use the default scheme and gamma correction applies the gamma
    // itself.
    Compositor last = COMPOSITOR_COUNT;
    if (instances[FILM_GRAIN]->getEnabled())
        last = FILM_GRAIN;
    else if (instances[FXAA]->getEnabled())
        last = FXAA;
    // An empty scheme name selects each compositor's default technique.
    for (Compositor effect : {FXAA, FILM_GRAIN})
        instances[effect]->setScheme(effect == last ? WITH_GAMMA_SCHEME : "");
    instances[GAMMA_CORRECTION]->setScheme(last == COMPOSITOR_COUNT ? "" : GAMMA_APPLIED_SCHEME);
}

void DeferredShadingSystem::setGamma(float gamma)
{
    gammaCorrectionLogic->setGamma(gamma);
}

void DeferredShadingSystem::setFxaaParams(float edgeThreshold, float minimumEdgeThreshold, float subpixelAmount)
{
    fxaaLogic->setFxaaParams(edgeThreshold, minimumEdgeThreshold, subpixelAmount);
}

void DeferredShadingSystem::setDisplayMode(int mode)
{
    // Any mode outside 0 to 3 is ignored and the current view stays.
    if (mode < 0 || mode >= DISPLAY_MODE_COUNT)
        return;
    // The modes map onto consecutive compositors starting at DEFERRED_PASS: mode 2 is
    // instances[3], DEBUG_SHOW_NORMALS.
    Ogre::CompositorInstance* shown = instances[DEFERRED_PASS + mode];
    // Asking again for the mode already shown changes nothing; otherwise all four are switched off
    // before the chosen one is switched on, so exactly one stays enabled.
    if (mode == displayMode && shown->getEnabled())
        return;
    displayMode = mode;
    for (int other = 0; other < DISPLAY_MODE_COUNT; ++other)
        setEnabled(Compositor(DEFERRED_PASS + other), false);
    shown->setEnabled(true);
}

} // namespace deferred_shading
