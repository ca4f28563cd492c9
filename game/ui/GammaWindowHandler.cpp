/*
 * Applies the gamma setting through a slider and shows a post-processing compositor while the
 * gamma window is open. GammaSliderHandler maps each slider position to a gamma, then saves it,
 * prints it and passes it to the deferred shading system. GammaWindowHandler adds the compositor
 * when the layout is shown and removes it when it is hidden. The shown and hidden signals, onShown
 * and onHidden all work on one shared compositor pointer.
 */
#include "game/ui/GammaWindowHandler.h"

#include <sstream>

#include <MyGUI_TextBox.h>
#include <OgreCompositorInstance.h>

#include "game/ui/CloseKeys.h"
#include "game/ui/SliderPosition.h"

namespace tolvek
{

namespace
{

const float GAMMA_STEP = 0.05f;
const float LOWEST_GAMMA = 0.5f;

// Does nothing while a compositor is held, so a second show adds no second instance.
void addAdjustment(graphics::PostProcessingSystem& postProcessing, Ogre::CompositorInstance*& adjustment)
{
    if (adjustment)
        return;
    adjustment = postProcessing.addCompositor(GammaWindowHandler::COMPOSITOR);
    adjustment->setEnabled(true);
}

void removeAdjustment(graphics::PostProcessingSystem& postProcessing, Ogre::CompositorInstance*& adjustment)
{
    if (!adjustment)
        return;
    postProcessing.removeCompositor(GammaWindowHandler::COMPOSITOR);
    // Cleared after removal, so the next add builds a fresh instance.
    adjustment = nullptr;
}

} // namespace

GammaSliderHandler::GammaSliderHandler(MyGUI::ScrollBar* slider, MyGUI::Widget* text,
                                       boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                                       boost::shared_ptr<TolvekSave> settings)
    : SliderHandler(slider), text(text), deferredShading(deferredShading), settings(settings)
{
    // The stored gamma is applied at construction, before the window is ever shown.
    updateText(settings->gamma);
    deferredShading->setGamma(settings->gamma);
    // Truncated: a gamma stored just below a step shows the step before it.
    setPosition(clampedPosition((static_cast<double>(settings->gamma) - LOWEST_GAMMA) * 20.0, *slider));
}

float GammaSliderHandler::gammaAt(std::size_t position)
{
    // Position 10 gives 10 * 0.05 + 0.5 = 1.0; the constructor's (gamma - 0.5) * 20 is the
    // inverse.
    return static_cast<float>(static_cast<double>(position) * GAMMA_STEP + LOWEST_GAMMA);
}

void GammaSliderHandler::onPositionChanged(std::size_t position)
{
    settings->gamma = gammaAt(position);
    settings->save();
    updateText(settings->gamma);
    deferredShading->setGamma(settings->gamma);
}

void GammaSliderHandler::updateText(float gamma)
{
    std::ostringstream stream;
    // Three significant digits: 1.05 shows as 1.05 and 0.5 as 0.5.
    stream.precision(3);
    stream << static_cast<double>(gamma);
    text->castType<MyGUI::TextBox>()->setCaption(stream.str());
}

GammaWindowHandler::GammaWindowHandler(boost::shared_ptr<gui::GuiLayout> gammaLayout,
                                       boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                                       boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading,
                                       boost::shared_ptr<TolvekSave> settings)
    : layout(gammaLayout), settings(settings), postProcessing(postProcessing)
{
    slider.reset(new GammaSliderHandler(layout->findWidget("GammaScrollbar")->castType<MyGUI::ScrollBar>(),
                                        layout->findWidget("GammaTextbox"), deferredShading, settings));
    backButton.reset(new gui::BackButtonHandler(layout->findWidget("BackButton"), layout));
    // The pointer lives in a shared_ptr, so the lambdas and onShown/onHidden share one slot
    // without capturing this.
    adjustment.reset(new Ogre::CompositorInstance*(nullptr));
    boost::shared_ptr<Ogre::CompositorInstance*> shownAdjustment = adjustment;
    // The lambdas copy both shared_ptrs, so the connections keep the post-processing system and
    // the slot alive.
    layout->connectShown([postProcessing, shownAdjustment] { addAdjustment(*postProcessing, *shownAdjustment); });
    layout->connectHidden(
        [postProcessing, shownAdjustment] { removeAdjustment(*postProcessing, *shownAdjustment); });
}

void GammaWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    closeOnReturnKey(*layout, *settings, code);
}

void GammaWindowHandler::onShown()
{
    addAdjustment(*postProcessing, *adjustment);
}

void GammaWindowHandler::onHidden()
{
    removeAdjustment(*postProcessing, *adjustment);
}

} // namespace tolvek
