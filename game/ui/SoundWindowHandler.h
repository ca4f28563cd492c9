#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/media/gui/BackButtonHandler.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/media/input/InputHandler.h"
#include "game/session/TolvekSave.h"
#include "game/session/VoiceChatHandler.h"
#include "game/ui/SoundSettingHandlers.h"

namespace tolvek
{

// The sound window: the volumes and the voice settings. Building it applies
// every stored sound setting; while it is shown the player hears the own
// voice, so pitch and activation level can be tried out. Escape, the
// guiReturn key and its Back button bring back the window that opened it.
class SoundWindowHandler : public input::InputHandler
{
public:
    static constexpr const char LAYOUT[] = "Sound.layout";
    static constexpr int ESCAPE = 1;

    SoundWindowHandler(boost::shared_ptr<gui::GuiLayout> layout, boost::shared_ptr<VoiceChatHandler> voiceChat,
                       boost::shared_ptr<TolvekSave> settings);

    bool update(float dt) override;
    void buttonPressed(int code, int device, unsigned char text) override;

private:
    boost::shared_ptr<gui::GuiLayout> layout;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<MasterVolumeSliderHandler> masterVolume;
    boost::shared_ptr<GameVolumeSliderHandler> gameVolume;
    boost::shared_ptr<GameMusicSliderHandler> musicVolume;
    boost::shared_ptr<VoiceChatVolumeSliderHandler> voiceChatVolume;
    boost::shared_ptr<CaptureModeComboboxHandler> captureMode;
    boost::shared_ptr<VoicePitchSliderHandler> pitch;
    boost::shared_ptr<VoiceActivationLevelSliderHandler> activationLevel;
    boost::shared_ptr<SoundDefaultsButtonHandler> defaults;
    boost::shared_ptr<gui::BackButtonHandler> back;
};

} // namespace tolvek
