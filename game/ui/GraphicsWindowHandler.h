/*
 * Declares the handler that owns every widget handler of the graphics window. It keeps the layout
 * and settings for closing on keys.
 */
#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/WindowCallerButtonHandler.h"
#include "engine/media/input/InputHandler.h"
#include "game/ui/GraphicsOptionHandlers.h"

namespace tolvek
{

// The graphics window. Building it applies the stored render settings.
class GraphicsWindowHandler : public input::InputHandler
{
public:
    // Both layouts must already be loaded, since the constructor finds widgets by name.
    // sceneManager is held without ownership by the shadow handler.
    GraphicsWindowHandler(boost::shared_ptr<gui::GuiLayout> graphicsLayout,
                          boost::shared_ptr<gui::GuiLayout> gammaLayout,
                          boost::shared_ptr<graphics::GraphicsOptions> graphicsOptions,
                          boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                          Ogre::SceneManager* sceneManager, boost::shared_ptr<ParticleFxHandler> particles,
                          boost::shared_ptr<TolvekSave> settings);

    // Only the key code is used; device and text are ignored.
    void buttonPressed(int code, int device, unsigned char text) override;

private:
    // Looks up a named widget in the graphics layout and casts it.
    MyGUI::ComboBox* combobox(const char* name) const;
    MyGUI::Button* checkbox(const char* name) const;

    boost::shared_ptr<gui::GuiLayout> layout;
    boost::shared_ptr<TolvekSave> settings;
    // Each handler lives as long as this object, keeping its widget's callbacks bound.
    boost::shared_ptr<ResolutionsComboboxHandler> resolutions;
    boost::shared_ptr<AnisotropicFilteringComboboxHandler> anisotropicFiltering;
    boost::shared_ptr<ShadowQualityComboboxHandler> shadowQuality;
    boost::shared_ptr<FxaaComboboxHandler> fxaa;
    boost::shared_ptr<VSyncCheckboxHandler> vSync;
    boost::shared_ptr<FullscreenCheckboxHandler> fullscreen;
    boost::shared_ptr<DoFCheckboxHandler> depthOfField;
    boost::shared_ptr<SSAOCheckboxHandler> ambientOcclusion;
    boost::shared_ptr<VolumetricFogCheckboxHandler> volumetricFog;
    boost::shared_ptr<FilmGrainCheckboxHandler> filmGrain;
    boost::shared_ptr<ParticleFxCheckboxHandler> particleFx;
    // Shows the gamma layout on click.
    boost::shared_ptr<gui::WindowCallerButtonHandler> gammaButton;
    boost::shared_ptr<gui::BackButtonHandler> backButton;
};

} // namespace tolvek
