#pragma once

#include <cstddef>

#include <boost/shared_ptr.hpp>

#include "engine/media/deferred_shading/DeferredShadingSystem.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/gui/SliderHandler.h"
#include "engine/media/input/InputHandler.h"
#include "game/session/TolvekSave.h"

namespace Ogre
{
class CompositorInstance;
}

namespace tolvek
{

// The gamma slider: position p stands for gamma 0.5 + 0.05 p.
class GammaSliderHandler : public gui::SliderHandler
{
public:
    // Shows and applies the stored gamma.
    GammaSliderHandler(MyGUI::ScrollBar* slider, MyGUI::Widget* text,
                       boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                       boost::shared_ptr<TolvekSave> settings);

    void onPositionChanged(std::size_t position) override;
    void updateText(float gamma);

    static float gammaAt(std::size_t position);

private:
    MyGUI::Widget* text;
    boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading;
    boost::shared_ptr<TolvekSave> settings;
};

// The gamma window. While it shows, a calibration picture ("GammaAdjustment")
// is drawn over the corrected scene.
class GammaWindowHandler : public input::InputHandler
{
public:
    static constexpr const char COMPOSITOR[] = "GammaAdjustment";

    GammaWindowHandler(boost::shared_ptr<gui::GuiLayout> gammaLayout,
                       boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                       boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                       boost::shared_ptr<TolvekSave> settings);

    void buttonPressed(int code, int device, unsigned char text) override;
    void onShown();
    void onHidden();

private:
    boost::shared_ptr<gui::GuiLayout> layout;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<GammaSliderHandler> slider;
    boost::shared_ptr<gui::BackButtonHandler> backButton;
    boost::shared_ptr<graphics::PostProcessingSystem> postProcessing;
    // Owned by the renderer; only while the window shows. Shared with the
    // layout's signals, which may outlive this handler.
    boost::shared_ptr<Ogre::CompositorInstance*> adjustment;
};

} // namespace tolvek
