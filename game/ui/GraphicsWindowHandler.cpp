/*
 * Builds the graphics window by looking up each named widget in the graphics layout and wrapping
 * it in its option handler. Those handlers' constructors apply the stored settings, so
 * constructing this object puts the saved render state into force. It also wires the gamma button
 * to the gamma layout and the back button to this layout. Key presses reach it through
 * buttonPressed, which may close the window.
 */
#include "game/ui/GraphicsWindowHandler.h"

#include "game/ui/CloseKeys.h"

namespace tolvek
{

GraphicsWindowHandler::GraphicsWindowHandler(
    boost::shared_ptr<gui::GuiLayout> graphicsLayout, boost::shared_ptr<gui::GuiLayout> gammaLayout,
    boost::shared_ptr<graphics::GraphicsOptions> graphicsOptions,
    boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading, Ogre::SceneManager* sceneManager,
    boost::shared_ptr<ParticleFxHandler> particles, boost::shared_ptr<TolvekSave> settings)
    : layout(graphicsLayout), settings(settings)
{
    // Each handler applies its stored value as it is built, so settings reach the renderer in this
    // order.
    resolutions.reset(new ResolutionsComboboxHandler(combobox("ResolutionsCombobox"), graphicsOptions));
    anisotropicFiltering.reset(
        new AnisotropicFilteringComboboxHandler(combobox("AnisotropicFilteringCombobox"), settings));
    shadowQuality.reset(new ShadowQualityComboboxHandler(combobox("ShadowQualityCombobox"), sceneManager, settings));
    fxaa.reset(new FxaaComboboxHandler(combobox("FxaaCombobox"), deferredShading, settings));
    vSync.reset(new VSyncCheckboxHandler(checkbox("VSyncCheckbox"), graphicsOptions));
    fullscreen.reset(new FullscreenCheckboxHandler(checkbox("FullscreenCheckbox"), graphicsOptions));
    particleFx.reset(new ParticleFxCheckboxHandler(checkbox("ParticleFxCheckbox"), particles, settings));
    depthOfField.reset(new DoFCheckboxHandler(checkbox("DepthOfFieldCheckbox"), deferredShading, settings));
    ambientOcclusion.reset(
        new SSAOCheckboxHandler(checkbox("AmbientOcclusionCheckbox"), deferredShading, settings));
    volumetricFog.reset(
        new VolumetricFogCheckboxHandler(checkbox("VolumetricFogCheckbox"), deferredShading, settings));
    filmGrain.reset(new FilmGrainCheckboxHandler(checkbox("FilmGrainCheckbox"), deferredShading, settings));
    // Opens the gamma layout from this one; the button is found by name in the graphics layout.
    gammaButton.reset(
        new gui::WindowCallerButtonHandler(layout->findWidget("GammaButton"), layout, gammaLayout, false));
    backButton.reset(new gui::BackButtonHandler(layout->findWidget("BackButton"), layout));
}

void GraphicsWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    // closeOnReturnKey decides from the key code and the player's settings whether this layout
    // closes.
    closeOnReturnKey(*layout, *settings, code);
}

// The layout must hold a widget of this name of type ComboBox; castType converts the found widget.
MyGUI::ComboBox* GraphicsWindowHandler::combobox(const char* name) const
{
    return layout->findWidget(name)->castType<MyGUI::ComboBox>();
}

// Same rule as combobox, for a Button used as a checkbox.
MyGUI::Button* GraphicsWindowHandler::checkbox(const char* name) const
{
    return layout->findWidget(name)->castType<MyGUI::Button>();
}

} // namespace tolvek
