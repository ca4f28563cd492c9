/*
 * Declares the owner of the deferred chain on one viewport. The Compositor enum indexes both
 * COMPOSITOR_NAMES and the instance array, so a compositor is added by giving it an enumerator in
 * its place in the chain and a name at the same index. The public switches go through the private
 * setEnabled, and those for FXAA and film grain also move the gamma. Copying is deleted, so there
 * is only ever one owner of the registrations.
 */
#pragma once

#include <array>
#include <string>

#include <boost/shared_ptr.hpp>
#include <OgreRenderTargetListener.h>

#include "engine/media/deferred_shading/MaterialGenerator.h"

namespace Ogre
{
class CompositorInstance;
class Viewport;
}

namespace graphics
{
class PostProcessingSystem;
}

namespace deferred_shading
{

class DeferredCompositionPass;
class FxaaLogic;
class GammaCorrectionLogic;
class GBufferSchemeHandler;
class PassPropertiesFactory;
class SsaoLogic;
class VolumetricFogCompositionPass;

// The deferred compositor chain on the main viewport: G-buffer, lights,
// forward passes and the post effects, with their switches. Release it
// before the renderer: it takes its chain down as it goes.
class DeferredShadingSystem : public Ogre::RenderTargetListener
{
public:
    // DEFERRED_PASS through DEBUG_SHOW_SPECULAR must stay consecutive, because setDisplayMode adds
    // the mode to DEFERRED_PASS; COMPOSITOR_COUNT is both the array size and placeGamma's "no
    // effect" value.
    enum Compositor
    {
        GBUFFER_ASSEMBLER,
        DEFERRED_PASS,
        DEBUG_SHOW_COLOR,
        DEBUG_SHOW_NORMALS,
        DEBUG_SHOW_SPECULAR,
        SSAO,
        DOF,
        NON_DEFERRED_PASS,
        VOLUMETRIC_FOG,
        FXAA,
        FILM_GRAIN,
        GAMMA_CORRECTION,
        COMPOSITOR_COUNT
    };
    static const std::array<std::string, COMPOSITOR_COUNT> COMPOSITOR_NAMES;
    // The number of consecutive display-mode compositors starting at DEFERRED_PASS.
    static const int DISPLAY_MODE_COUNT = 4;

    DeferredShadingSystem(Ogre::Viewport* viewport,
                          const boost::shared_ptr<MaterialGenerator::Impl>& generatorImpl,
                          const boost::shared_ptr<PassPropertiesFactory>& passPropertiesFactory);
    virtual ~DeferredShadingSystem();

    DeferredShadingSystem(const DeferredShadingSystem&) = delete;
    DeferredShadingSystem& operator=(const DeferredShadingSystem&) = delete;

    void enableSsao();
    void disableSsao();
    void enableDof();
    void disableDof();
    void enableVolumetricFog();
    void disableVolumetricFog();
    void enableFxaa();
    void disableFxaa();
    void enableFilmGrain();
    void disableFilmGrain();
    void setGamma(float gamma);
    void setFxaaParams(float edgeThreshold, float minimumEdgeThreshold, float subpixelAmount);
    // 0 the lit scene, 1 albedo, 2 normals, 3 specular: exactly one is shown.
    void setDisplayMode(int mode);

    // Returns the stored instance, which is null only if the chain was not built.
    Ogre::CompositorInstance* getCompositorInstance(Compositor compositor) const { return instances[compositor]; }

private:
    void createCompositors();
    void takeDown();
    void setEnabled(Compositor compositor, bool enabled);
    void placeGamma();

    // Declared first, so it is destroyed after the passes and logics that were registered through
    // it.
    boost::shared_ptr<graphics::PostProcessingSystem> postProcessing;
    // Value-initialised, so every entry is null until createCompositors fills it.
    std::array<Ogre::CompositorInstance*, COMPOSITOR_COUNT> instances{};
    // The index of the shown display mode, from 0 to 3.
    int displayMode = 0;
    boost::shared_ptr<GBufferSchemeHandler> schemeHandler;
    boost::shared_ptr<DeferredCompositionPass> deferredCompositionPass;
    boost::shared_ptr<VolumetricFogCompositionPass> volumetricFogCompositionPass;
    boost::shared_ptr<SsaoLogic> ssaoLogic;
    boost::shared_ptr<FxaaLogic> fxaaLogic;
    boost::shared_ptr<GammaCorrectionLogic> gammaCorrectionLogic;
};

} // namespace deferred_shading
