#pragma once

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/media/deferred_shading/DeferredShadingSystem.h"
#include "engine/media/graphics/GraphicsOptions.h"
#include "engine/media/gui/CheckboxHandler.h"
#include "engine/media/gui/ComboboxHandler.h"
#include "game/session/TolvekSave.h"
#include "game/ui/ParticleFxHandler.h"

namespace Ogre
{
class SceneManager;
}

// The graphics window's widgets. Each handler of a stored option applies the
// stored value when it is built and shows it; a change is stored, saved once
// and applied. A choice in a combo box arrives twice (the list's move and its
// accept): the handlers ignore a choice of what is already in force.
namespace tolvek
{

class ResolutionsComboboxHandler : public gui::ComboboxHandler
{
public:
    ResolutionsComboboxHandler(MyGUI::ComboBox* combobox, boost::shared_ptr<graphics::GraphicsOptions> options);
    void onItemSelected(const std::string& item) override;

private:
    boost::shared_ptr<graphics::GraphicsOptions> options;
    // The renderer's text of each mode, by the text shown for it.
    std::map<std::string, std::string> modesByName;
};

// The anisotropy the materials take for the player's choice on the named graphics
// device (0: trilinear filtering).
std::int32_t anisotropyOnDevice(std::int32_t chosen, const std::string& deviceName);
// Sets the materials' default filtering for the player's choice on this renderer.
void applyAnisotropy(std::int32_t chosen);

class AnisotropicFilteringComboboxHandler : public gui::ComboboxHandler
{
public:
    AnisotropicFilteringComboboxHandler(MyGUI::ComboBox* combobox, boost::shared_ptr<TolvekSave> settings);
    void onItemSelected(const std::string& item) override;

private:
    boost::shared_ptr<TolvekSave> settings;
};

class ShadowQualityComboboxHandler : public gui::ComboboxHandler
{
public:
    ShadowQualityComboboxHandler(MyGUI::ComboBox* combobox, Ogre::SceneManager* sceneManager,
                                 boost::shared_ptr<TolvekSave> settings);
    void onItemSelected(const std::string& item) override;

private:
    void apply();

    Ogre::SceneManager* sceneManager;
    boost::shared_ptr<TolvekSave> settings;
};

class FxaaComboboxHandler : public gui::ComboboxHandler
{
public:
    FxaaComboboxHandler(MyGUI::ComboBox* combobox,
                        boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                        boost::shared_ptr<TolvekSave> settings);
    void onItemSelected(const std::string& item) override;
    void applyFxaa(std::int32_t level);

private:
    boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading;
    boost::shared_ptr<TolvekSave> settings;
};

class VSyncCheckboxHandler : public gui::CheckboxHandler
{
public:
    VSyncCheckboxHandler(MyGUI::Button* button, boost::shared_ptr<graphics::GraphicsOptions> options);
    void onCheckChanged(bool selected) override;

private:
    boost::shared_ptr<graphics::GraphicsOptions> options;
};

class FullscreenCheckboxHandler : public gui::CheckboxHandler
{
public:
    FullscreenCheckboxHandler(MyGUI::Button* button, boost::shared_ptr<graphics::GraphicsOptions> options);
    void onCheckChanged(bool selected) override;

private:
    boost::shared_ptr<graphics::GraphicsOptions> options;
};

class ParticleFxCheckboxHandler : public gui::CheckboxHandler
{
public:
    ParticleFxCheckboxHandler(MyGUI::Button* button, boost::shared_ptr<ParticleFxHandler> particles,
                              boost::shared_ptr<TolvekSave> settings);
    void onCheckChanged(bool selected) override;

private:
    boost::shared_ptr<ParticleFxHandler> particles;
    boost::shared_ptr<TolvekSave> settings;
};

// One post effect of the deferred chain, switched by one stored flag.
class EffectCheckboxHandler : public gui::CheckboxHandler
{
public:
    void onCheckChanged(bool selected) override;

protected:
    EffectCheckboxHandler(MyGUI::Button* button,
                          boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                          boost::shared_ptr<TolvekSave> settings, bool SettingsValues::*flag);
    // Call from the derived constructor: the switch is virtual.
    void applyStored();
    virtual void setEffect(bool enabled) = 0;

    boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading;
    boost::shared_ptr<TolvekSave> settings;

private:
    bool SettingsValues::*flag;
};

class DoFCheckboxHandler : public EffectCheckboxHandler
{
public:
    DoFCheckboxHandler(MyGUI::Button* button,
                       boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                       boost::shared_ptr<TolvekSave> settings);

private:
    void setEffect(bool enabled) override;
};

class SSAOCheckboxHandler : public EffectCheckboxHandler
{
public:
    SSAOCheckboxHandler(MyGUI::Button* button,
                        boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                        boost::shared_ptr<TolvekSave> settings);

private:
    void setEffect(bool enabled) override;
};

class VolumetricFogCheckboxHandler : public EffectCheckboxHandler
{
public:
    VolumetricFogCheckboxHandler(MyGUI::Button* button,
                                 boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                                 boost::shared_ptr<TolvekSave> settings);

private:
    void setEffect(bool enabled) override;
};

class FilmGrainCheckboxHandler : public EffectCheckboxHandler
{
public:
    FilmGrainCheckboxHandler(MyGUI::Button* button,
                             boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                             boost::shared_ptr<TolvekSave> settings);

private:
    void setEffect(bool enabled) override;
};

} // namespace tolvek
