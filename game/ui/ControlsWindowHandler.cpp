/*
 * Wires the controls window's widgets to the stored settings and runs the capture of a new key
 * binding. Each slider, checkbox and binding handler writes its change into settings->controls and
 * saves at once. The defaults button rewrites those fields and makes every handler show them
 * again. A capture spans several input events: the press that clicked a binding button is ignored,
 * its release sets clickReleased, the next press becomes the binding and sets keyCaptured, and
 * that press's release calls endCapture. endCapture enables the layout, shows the pointer and ends
 * KeyCapture, and hiding the window also ends any capture under way.
 */
#include "game/ui/ControlsWindowHandler.h"

#include "game/ui/CloseKeys.h"
#include "game/ui/KeyCapture.h"
#include "game/ui/SliderPosition.h"

namespace tolvek
{

namespace
{

// Position p maps to p * 3.0 * 0.05 + 0.15, so position 3 gives 0.6.
const float SENSITIVITY_SCALE = 3.0f;
const float SENSITIVITY_STEP = 0.05f;
const float LOWEST_SENSITIVITY = 0.15f;
// THIRD undoes SENSITIVITY_SCALE in showStored, so 20.0 * THIRD is about 1 / (3.0 * 0.05).
const float THIRD = 0.33333334f;

} // namespace

MouseSensibilitySliderHandler::MouseSensibilitySliderHandler(MyGUI::ScrollBar* slider,
                                                             boost::shared_ptr<TolvekSave> settings)
    : SliderHandler(slider), settings(settings)
{
    // The slider starts at the stored sensitivity rather than at its layout default.
    showStored();
}

void MouseSensibilitySliderHandler::onPositionChanged(std::size_t position)
{
    // Worked in long double and rounded to float once: position 3 gives 3 * 3.0 * 0.05 + 0.15 =
    // 0.6.
    const long double product = static_cast<long double>(position) * SENSITIVITY_SCALE * SENSITIVITY_STEP;
    settings->controls->mouseSensitivity = static_cast<float>(product + LOWEST_SENSITIVITY);
    settings->save();
}

void MouseSensibilitySliderHandler::showStored()
{
    const double sensitivity = settings->controls->mouseSensitivity;
    // Inverse of onPositionChanged: 0.6 gives (0.6 - 0.15) * 20 * THIRD, about 3, which
    // clampedPosition fits to the slider.
    setPosition(clampedPosition((sensitivity - LOWEST_SENSITIVITY) * 20.0 * THIRD, *slider));
}

// The member pointer flag chooses the Controls field, so the X and Y checkboxes share this class.
InvertMouseCheckboxHandler::InvertMouseCheckboxHandler(MyGUI::Button* button,
                                                       boost::shared_ptr<TolvekSave> settings, bool Controls::*flag)
    : CheckboxHandler(button), settings(settings), flag(flag)
{
    showStored();
}

void InvertMouseCheckboxHandler::onCheckChanged(bool selected)
{
    (*settings->controls).*flag = selected;
    settings->save();
}

void InvertMouseCheckboxHandler::showStored()
{
    setChecked((*settings->controls).*flag);
}

LoadDefaultControlPreferencesButtonHandler::LoadDefaultControlPreferencesButtonHandler(
    MyGUI::Widget* button, boost::shared_ptr<utils::PointerList<ControlButtonHandler>> bindings,
    boost::shared_ptr<MouseSensibilitySliderHandler> sensitivity,
    boost::shared_ptr<InvertMouseCheckboxHandler> invertX, boost::shared_ptr<InvertMouseCheckboxHandler> invertY,
    boost::shared_ptr<TolvekSave> settings, boost::shared_ptr<gui::GuiSystem> guiSystem)
    : ButtonHandler(button), bindings(bindings), sensitivity(sensitivity), invertX(invertX), invertY(invertY),
      settings(settings), guiSystem(guiSystem)
{
}

void LoadDefaultControlPreferencesButtonHandler::onClick()
{
    // The defaults go into settings first, since every showStored and refreshCaption below reads
    // its value back from there.
    settings->controls->setDefaults();
    sensitivity->showStored();
    invertX->showStored();
    invertY->showStored();
    for (const auto& binding : *bindings)
        binding->refreshCaption();
    // Without this the GUI would keep clicking with the old accept key while the button shows the
    // default.
    guiSystem->setAcceptButton(settings->controls->guiAccept);
    settings->save();
}

ControlsWindowHandler::ControlsWindowHandler(boost::shared_ptr<gui::GuiLayout> controlsLayout,
                                             boost::shared_ptr<TolvekSave> settings,
                                             boost::shared_ptr<input::ButtonTranslator> translator,
                                             boost::shared_ptr<gui::GuiSystem> guiSystem)
    : layout(controlsLayout), settings(settings), mouseCursor(gui::MouseCursor::getInstance()),
      translator(translator)
{
    sensitivity.reset(new MouseSensibilitySliderHandler(
        layout->findWidget("MouseSensibilitySlider")->castType<MyGUI::ScrollBar>(), settings));
    invertX.reset(new InvertMouseCheckboxHandler(
        layout->findWidget("InvertMouseXCheckbox")->castType<MyGUI::Button>(), settings, &Controls::invertMouseX));
    invertY.reset(new InvertMouseCheckboxHandler(
        layout->findWidget("InvertMouseYCheckbox")->castType<MyGUI::Button>(), settings, &Controls::invertMouseY));
    // The order of these calls is the order in which buttonPressed and isWaiting search the list.
    bindings.reset(new utils::PointerList<ControlButtonHandler>());
    addBinding("MoveForwardButton", &Controls::moveForward);
    addBinding("MoveBackButton", &Controls::moveBack);
    addBinding("MoveLeftButton", &Controls::moveLeft);
    addBinding("MoveRightButton", &Controls::moveRight);
    addBinding("SlowWalkButton", &Controls::slowWalk);
    addBinding("CrouchButton", &Controls::crouch);
    addBinding("RunButton", &Controls::run);
    addBinding("PushToTalkButton", &Controls::pushToTalk);
    addBinding("TransformButton", &Controls::transform);
    addBinding("GrabButton", &Controls::grab);
    addBinding("SwitchFlashlightButton", &Controls::switchFlashlight);
    addBinding("AttackButton", &Controls::attack);
    addBinding("TeleportButton", &Controls::teleport);
    // The accept binding also tells guiSystem about each new key, so it is built here with its own
    // subclass rather than by addBinding.
    bindings->add(boost::shared_ptr<ControlButtonHandler>(
        new GuiAcceptButtonHandler(layout->findWidget("GuiAcceptButton"), layout, settings, translator, guiSystem)));
    addBinding("StartButton", &Controls::start);
    bindings->add(boost::shared_ptr<ControlButtonHandler>(
        new PauseButtonHandler(layout->findWidget("PauseButton"), layout, settings, translator)));
    addBinding("SpectateNextButton", &Controls::spectateNext);
    addBinding("TabButton", &Controls::tab);
    addBinding("GuiReturnButton", &Controls::guiReturn);
    backButton.reset(new gui::BackButtonHandler(layout->findWidget("BackButton"), layout));
    defaultsButton.reset(new LoadDefaultControlPreferencesButtonHandler(
        layout->findWidget("LoadDefaultControlPreferencesButton"), bindings, sensitivity, invertX, invertY, settings,
        guiSystem));
    // The lambda holds a raw this, so this handler must outlive the layout's hidden signal.
    layout->connectHidden([this] { onHidden(); });
}

void ControlsWindowHandler::addBinding(const char* name, BindingButtonHandler::Field field)
{
    // name must match a widget of the controls layout, since findWidget's result is passed on as
    // it is.
    bindings->add(boost::shared_ptr<ControlButtonHandler>(
        new BindingButtonHandler(layout->findWidget(name), layout, settings, translator, field)));
}

void ControlsWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    for (const auto& binding : *bindings)
    {
        // The first waiting binding in list order takes the press.
        if (!binding->isWaitingForKey())
            continue;
        // The accept key clicks as it goes down: that press started the wait.
        if (!clickReleased)
            return;
        // Reset here as well as in endCapture, so the flag never outlives this wait.
        clickReleased = false;
        // Example: Escape makes acceptsKey false for most buttons, so nothing is stored, but the
        // caption is still redrawn and the wait still ends.
        if (binding->acceptsKey(code))
        {
            binding->setKey(code);
            settings->save();
        }
        binding->refreshCaption();
        binding->stopWaiting();
        // Marks a taken press whose release has not come yet; buttonReleased ends the capture on
        // that release.
        keyCaptured = true;
        return;
    }
    // While that release is pending, a further press must not close the window.
    if (!keyCaptured)
        closeOnReturnKey(*layout, *settings, code);
}

void ControlsWindowHandler::buttonReleased(int /*code*/, int /*device*/)
{
    // Example: pressing W during a wait sets keyCaptured, and W's release lands here and gives the
    // window back. Any other release sets clickReleased only if a binding now waits, which is the
    // release of the click that started the wait.
    if (keyCaptured)
        endCapture();
    else
        clickReleased = isWaiting();
}

bool ControlsWindowHandler::isWaiting() const
{
    for (const auto& binding : *bindings)
    {
        if (binding->isWaitingForKey())
            return true;
    }
    return false;
}

void ControlsWindowHandler::onHidden()
{
    // Read before the loop, since once every wait is stopped isWaiting reports false and the
    // capture would never end.
    const bool capturing = keyCaptured || isWaiting();
    for (const auto& binding : *bindings)
    {
        if (binding->isWaitingForKey())
        {
            binding->stopWaiting();
            binding->refreshCaption();
        }
    }
    if (capturing)
        endCapture();
}

void ControlsWindowHandler::endCapture()
{
    // Both flags return to idle, so the next wait again starts by ignoring the click's own press.
    keyCaptured = false;
    clickReleased = false;
    layout->enable();
    mouseCursor->show();
    KeyCapture::getInstance()->end();
}

} // namespace tolvek
