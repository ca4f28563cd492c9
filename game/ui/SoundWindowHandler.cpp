/*
 * Builds the sound window's setting handlers, one for each named widget of the layout, all sharing
 * one settings record, and ties local voice playback to the window being shown or hidden. The
 * handlers are kept in fields so they live as long as this window handler. After that they react
 * to their own widgets, and this class only answers the close keys.
 */
#include "game/ui/SoundWindowHandler.h"

#include <boost/make_shared.hpp>

namespace tolvek
{

namespace
{
// Looks the widget up by its layout name and casts it to a scroll bar; the six slider handlers all
// get their widget this way.
MyGUI::ScrollBar* scrollBar(const gui::GuiLayout& layout, const std::string& name)
{
    return layout.findWidget(name)->castType<MyGUI::ScrollBar>();
}
} // namespace

SoundWindowHandler::SoundWindowHandler(boost::shared_ptr<gui::GuiLayout> layout,
                                       boost::shared_ptr<VoiceChatHandler> voiceChat,
                                       boost::shared_ptr<TolvekSave> settings)
    : layout(layout), settings(settings)
{
    // The lambdas capture the voice chat handler by value, so each holds its own share of it and
    // neither refers back to this object.
    layout->connectShown([voiceChat] { voiceChat->startLocalPlayback(); });
    layout->connectHidden([voiceChat] { voiceChat->stopLocalPlayback(); });
    masterVolume = boost::make_shared<MasterVolumeSliderHandler>(scrollBar(*layout, "MasterVolumeScrollbar"), settings);
    gameVolume = boost::make_shared<GameVolumeSliderHandler>(scrollBar(*layout, "GameVolumeScrollbar"), settings);
    musicVolume = boost::make_shared<GameMusicSliderHandler>(scrollBar(*layout, "GameMusicScrollbar"), settings);
    voiceChatVolume =
        boost::make_shared<VoiceChatVolumeSliderHandler>(scrollBar(*layout, "VoiceChatVolumeScrollbar"), settings);
    captureMode = boost::make_shared<CaptureModeComboboxHandler>(
        layout->findWidget("CaptureModeCombobox")->castType<MyGUI::ComboBox>(), voiceChat, settings);
    pitch = boost::make_shared<VoicePitchSliderHandler>(scrollBar(*layout, "VoicePitchScrollbar"), voiceChat, settings);
    activationLevel = boost::make_shared<VoiceActivationLevelSliderHandler>(
        scrollBar(*layout, "VoiceActivationLevelScrollbar"), voiceChat, settings);
    defaults = boost::make_shared<SoundDefaultsButtonHandler>(layout->findWidget("DefaultsButton"), settings);
    back = boost::make_shared<gui::BackButtonHandler>(layout->findWidget("BackButton"), layout);
}

bool SoundWindowHandler::update(float /*dt*/)
{
    return true;
}

void SoundWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    // ESCAPE is 1. The visibility check keeps either key from doing anything while the window is
    // hidden.
    if ((code == ESCAPE || code == settings->controls->guiReturn) && layout->isVisible())
        layout->hide(true);
}

} // namespace tolvek
