/*
 * Binds each widget of the graphics window to one render setting. Video mode, vertical sync and
 * full screen go through GraphicsOptions as text. The rest live in the shared TolvekSave: each
 * accepted change is saved and then pushed to the material manager, the scene manager, the
 * particle handler or the deferred shading chain. Most constructors apply the stored value before
 * the player touches anything, so building these handlers is what puts the saved settings into
 * force. The four post-effect checkboxes share one base that reaches its stored flag through a
 * pointer to a member of SettingsValues.
 */
#include "game/ui/GraphicsOptionHandlers.h"

#include <array>
#include <list>

#include <boost/lexical_cast.hpp>
#include <OgreMaterialManager.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include "engine/media/graphics/VideoMode.h"

namespace tolvek
{

namespace
{

// The texts GraphicsOptions holds for the vertical sync and full-screen switches. The checkboxes
// compare against YES, so any other stored text reads as unchecked.
const char* const YES = "Yes";
const char* const NO = "No";
// The anisotropy choices, as text. onItemSelected parses the chosen entry back into a number, so
// each entry must be a plain unsigned integer; "0" means trilinear filtering in applyAnisotropy.
const std::array<const char*, 6> ANISOTROPY_ITEMS = {"0", "1", "2", "4", "8", "16"};

// One FXAA level's settings, passed to setFxaaParams in field order.
struct FxaaParams
{
    float edgeThreshold;
    float minimumEdgeThreshold;
    float subpixelAmount;
};

// Levels 1 to 5; level 0 switches the compositor off.
const std::array<FxaaParams, 5> FXAA_PARAMS = {{{1.0f / 3, 1.0f / 12, 0.5f},
                                                {1.0f / 4, 1.0f / 12, 0.5f},
                                                {1.0f / 6, 1.0f / 12, 0.75f},
                                                {1.0f / 8, 1.0f / 16, 0.75f},
                                                {1.0f / 16, 1.0f / 32, 1.0f}}};

// Appends the strings as items in the vector's order.
void addItems(gui::ComboboxHandler& handler, const std::vector<std::string>& items)
{
    for (const std::string& item : items)
        handler.addItem(item);
}

} // namespace

// Lists each renderer mode under the name shown for it. When several modes share a shown name,
// emplace keeps the first mode met and the later ones add no item. The list therefore has no
// duplicates, and each name maps back to exactly one mode. The current mode is then selected
// through its shown name.
ResolutionsComboboxHandler::ResolutionsComboboxHandler(MyGUI::ComboBox* combobox,
                                                       boost::shared_ptr<graphics::GraphicsOptions> options)
    : ComboboxHandler(combobox), options(options)
{
    const boost::shared_ptr<std::list<std::string>> modes = options->getVideoModes();
    for (const std::string& mode : *modes)
    {
        const std::string name = graphics::video_mode::shownName(mode);
        if (modesByName.emplace(name, mode).second)
            addItem(name);
    }
    selectItem(graphics::video_mode::shownName(options->getOption(graphics::GraphicsOptions::VIDEO_MODE)));
}

// A name missing from the map is ignored. So is the mode already in force, which keeps the second
// arrival of the same choice from setting the video mode again.
void ResolutionsComboboxHandler::onItemSelected(const std::string& item)
{
    const auto mode = modesByName.find(item);
    if (mode != modesByName.end() && mode->second != options->getOption(graphics::GraphicsOptions::VIDEO_MODE))
        options->setVideoMode(mode->second);
}

std::int32_t anisotropyOnDevice(std::int32_t chosen, const std::string& deviceName)
{
    // Mesa's software renderer filters anisotropically by walking every texel of the
    // pixel's footprint at the level its narrow side picks, however long the footprint
    // is: where a face's plane passes right by the eye, a single frame takes minutes.
    // It filters trilinearly instead; a graphics card takes the player's choice.
    if (deviceName.find("llvmpipe") != std::string::npos)
        return 0;
    return chosen;
}

// The stored value is applied before the list is filled, so the materials get it even if the
// window is never opened. The item is then selected by the value's decimal text, e.g. 8 selects
// "8".
AnisotropicFilteringComboboxHandler::AnisotropicFilteringComboboxHandler(MyGUI::ComboBox* combobox,
                                                                         boost::shared_ptr<TolvekSave> settings)
    : ComboboxHandler(combobox), settings(settings)
{
    applyAnisotropy(settings->anisotropy);
    addItems(*this, std::vector<std::string>(ANISOTROPY_ITEMS.begin(), ANISOTROPY_ITEMS.end()));
    selectItem(std::to_string(settings->anisotropy));
}

void AnisotropicFilteringComboboxHandler::onItemSelected(const std::string& item)
{
    // Items come only from ANISOTROPY_ITEMS, so the text parses; e.g. "16" gives 16.
    const std::int32_t anisotropy = static_cast<std::int32_t>(boost::lexical_cast<unsigned>(item));
    if (anisotropy == settings->anisotropy)
        return;
    // The player's choice is stored, not the value applyAnisotropy adapts for the device, so the
    // choice survives a move to another device.
    settings->anisotropy = anisotropy;
    settings->save();
    applyAnisotropy(anisotropy);
}

// Without a render system or capabilities the device name is empty, and the choice passes through
// unchanged. For example, 8 on a device named with "llvmpipe" becomes 0, giving trilinear
// filtering; on any other device it gives anisotropic filtering at 8.
void applyAnisotropy(std::int32_t chosen)
{
    const Ogre::RenderSystem* renderer = Ogre::Root::getSingleton().getRenderSystem();
    const std::string device =
        renderer && renderer->getCapabilities() ? renderer->getCapabilities()->getDeviceName() : "";
    const std::int32_t anisotropy = anisotropyOnDevice(chosen, device);
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (anisotropy == 0)
    {
        materials.setDefaultTextureFiltering(Ogre::TFO_TRILINEAR);
        return;
    }
    // The filtering mode is set before the level; level 0 never reaches here, because the
    // trilinear branch returned.
    materials.setDefaultTextureFiltering(Ogre::TFO_ANISOTROPIC);
    materials.setDefaultAnisotropy(static_cast<unsigned>(anisotropy));
}

// apply() runs first so the shadow size is in force before the list exists. The item is then
// selected by the stored quality's name.
ShadowQualityComboboxHandler::ShadowQualityComboboxHandler(MyGUI::ComboBox* combobox,
                                                           Ogre::SceneManager* sceneManager,
                                                           boost::shared_ptr<TolvekSave> settings)
    : ComboboxHandler(combobox), sceneManager(sceneManager), settings(settings)
{
    apply();
    const boost::shared_ptr<std::vector<std::string>> names = TolvekSave::getShadowQualityNames();
    addItems(*this, *names);
    selectItem(settings->getShadowQuality());
}

void ShadowQualityComboboxHandler::onItemSelected(const std::string& item)
{
    // Skips the second arrival of the same choice, so the setting is saved and applied once.
    if (item == settings->getShadowQuality())
        return;
    settings->setShadowQuality(item);
    settings->save();
    apply();
}

void ShadowQualityComboboxHandler::apply()
{
    // A size the renderer cannot take never gets here: the settings file
    // refuses it at load.
    const Ogre::uint16 size = static_cast<Ogre::uint16>(settings->shadowSize);
    // Configures shadow texture 0 as square (width and height both the stored size), in a
    // one-channel 16-bit float format, with no FSAA and depth buffer pool 2.
    sceneManager->setShadowTextureConfig(0, size, size, Ogre::PF_FLOAT16_R, 0, 2);
}

FxaaComboboxHandler::FxaaComboboxHandler(MyGUI::ComboBox* combobox,
                                         boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                                         boost::shared_ptr<TolvekSave> settings)
    : ComboboxHandler(combobox), deferredShading(deferredShading), settings(settings)
{
    // Like the other combo boxes, the stored level is applied before the names are listed and the
    // current one is selected.
    applyFxaa(settings->fxaaLevel);
    const boost::shared_ptr<std::vector<std::string>> names = TolvekSave::getFxaaQualityNames();
    addItems(*this, *names);
    selectItem(settings->getFxaaQuality());
}

void FxaaComboboxHandler::onItemSelected(const std::string& item)
{
    if (item == settings->getFxaaQuality())
        return;
    settings->setFxaaQuality(item);
    settings->save();
    // Reads the level after setFxaaQuality, so whatever that setter leaves in fxaaLevel is what
    // gets applied.
    applyFxaa(settings->fxaaLevel);
}

// Level 0 switches FXAA off. Levels 1 to 5 switch it on and pick FXAA_PARAMS[level - 1]; e.g.
// level 3 gives edge 1/6, minimum edge 1/12, subpixel 0.75.
void FxaaComboboxHandler::applyFxaa(std::int32_t level)
{
    if (level == 0)
    {
        deferredShading->disableFxaa();
        return;
    }
    // Enabling comes before the range check, so an out-of-range level still turns FXAA on.
    deferredShading->enableFxaa();
    if (level < 1 || level > static_cast<std::int32_t>(FXAA_PARAMS.size()))
        return; // keeps the parameters it had
    const FxaaParams& params = FXAA_PARAMS[level - 1];
    deferredShading->setFxaaParams(params.edgeThreshold, params.minimumEdgeThreshold, params.subpixelAmount);
}

VSyncCheckboxHandler::VSyncCheckboxHandler(MyGUI::Button* button,
                                           boost::shared_ptr<graphics::GraphicsOptions> options)
    : CheckboxHandler(button), options(options)
{
    // The box stays as built unless the stored option text is exactly YES.
    if (options->getOption(graphics::GraphicsOptions::VSYNC) == YES)
        setChecked(true);
}

void VSyncCheckboxHandler::onCheckChanged(bool selected)
{
    // GraphicsOptions takes text, so the flag is turned into YES or NO.
    options->setVSync(selected ? YES : NO);
}

FullscreenCheckboxHandler::FullscreenCheckboxHandler(MyGUI::Button* button,
                                                     boost::shared_ptr<graphics::GraphicsOptions> options)
    : CheckboxHandler(button), options(options)
{
    setChecked(options->getOption(graphics::GraphicsOptions::FULL_SCREEN) == YES);
}

void FullscreenCheckboxHandler::onCheckChanged(bool selected)
{
    options->setFullScreen(selected ? YES : NO);
}

ParticleFxCheckboxHandler::ParticleFxCheckboxHandler(MyGUI::Button* button,
                                                     boost::shared_ptr<ParticleFxHandler> particles,
                                                     boost::shared_ptr<TolvekSave> settings)
    : CheckboxHandler(button), particles(particles), settings(settings)
{
    setChecked(settings->particleEffects);
}

// The flag is saved before the particles are added or removed.
void ParticleFxCheckboxHandler::onCheckChanged(bool selected)
{
    settings->particleEffects = selected;
    settings->save();
    if (selected)
        particles->addParticles();
    else
        particles->removeParticles();
}

// Applying a SettingsValues member pointer to *settings requires TolvekSave to be a
// SettingsValues. This constructor does not apply the flag, because setEffect is pure here; each
// derived constructor calls applyStored.
EffectCheckboxHandler::EffectCheckboxHandler(
    MyGUI::Button* button, boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
    boost::shared_ptr<TolvekSave> settings, bool SettingsValues::*flag)
    : CheckboxHandler(button), deferredShading(deferredShading), settings(settings), flag(flag)
{
}

// Switches the effect first, then shows the stored flag on the box.
void EffectCheckboxHandler::applyStored()
{
    setEffect((*settings).*flag);
    setChecked((*settings).*flag);
}

// The flag is stored and saved before the effect is switched.
void EffectCheckboxHandler::onCheckChanged(bool selected)
{
    (*settings).*flag = selected;
    settings->save();
    setEffect(selected);
}

// applyStored runs in this body because only once this constructor has started does the virtual
// setEffect reach DoF's override. The same holds for the three effect handlers below.
DoFCheckboxHandler::DoFCheckboxHandler(MyGUI::Button* button,
                                       boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                                       boost::shared_ptr<TolvekSave> settings)
    : EffectCheckboxHandler(button, deferredShading, settings, &SettingsValues::depthOfField)
{
    applyStored();
}

void DoFCheckboxHandler::setEffect(bool enabled)
{
    enabled ? deferredShading->enableDof() : deferredShading->disableDof();
}

SSAOCheckboxHandler::SSAOCheckboxHandler(MyGUI::Button* button,
                                         boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                                         boost::shared_ptr<TolvekSave> settings)
    : EffectCheckboxHandler(button, deferredShading, settings, &SettingsValues::ssao)
{
    applyStored();
}

void SSAOCheckboxHandler::setEffect(bool enabled)
{
    enabled ? deferredShading->enableSsao() : deferredShading->disableSsao();
}

VolumetricFogCheckboxHandler::VolumetricFogCheckboxHandler(
    MyGUI::Button* button, boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
    boost::shared_ptr<TolvekSave> settings)
    : EffectCheckboxHandler(button, deferredShading, settings, &SettingsValues::volumetricFog)
{
    applyStored();
}

void VolumetricFogCheckboxHandler::setEffect(bool enabled)
{
    enabled ? deferredShading->enableVolumetricFog() : deferredShading->disableVolumetricFog();
}

FilmGrainCheckboxHandler::FilmGrainCheckboxHandler(
    MyGUI::Button* button, boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
    boost::shared_ptr<TolvekSave> settings)
    : EffectCheckboxHandler(button, deferredShading, settings, &SettingsValues::filmGrain)
{
    applyStored();
}

void FilmGrainCheckboxHandler::setEffect(bool enabled)
{
    enabled ? deferredShading->enableFilmGrain() : deferredShading->disableFilmGrain();
}

} // namespace tolvek
