#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "engine/media/gui/ButtonHandler.h"
#include "engine/media/gui/ComboboxHandler.h"
#include "engine/media/gui/SliderHandler.h"
#include "game/session/TolvekSave.h"
#include "game/session/VoiceChatHandler.h"

namespace tolvek
{

// The widgets of the sound window. Each setting handler stores a change in
// the settings record, rewrites the file and applies the change at once;
// applySettings shows and applies the stored value, at construction and
// whenever the defaults are put back.

// The loudness a volume position gives: 0 silent, 100 full, rising
// exponentially in between.
float volumeGain(float volume);
// The voice pitch of a pitch position, and back.
float voicePitchAt(std::size_t position);
long pitchPositionOf(float pitch);
// The voice activation level of a level position, and back.
std::int32_t activationLevelAt(std::size_t position);
long levelPositionOf(std::int32_t level);

// A volume scroll bar: the stored value is the position.
class VolumeSliderHandler : public gui::SliderHandler
{
public:
    VolumeSliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<TolvekSave> settings);

    void onPositionChanged(size_t position) override;
    void applySettings(TolvekSave& record);

protected:
    // Call once the derived part is built.
    void connect();
    virtual float& field(TolvekSave& record) const = 0;
    virtual void apply(float gain) const = 0;

    boost::shared_ptr<TolvekSave> settings;
    boost::signals2::scoped_connection savedConnection;
};

class MasterVolumeSliderHandler : public VolumeSliderHandler
{
public:
    MasterVolumeSliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<TolvekSave> settings);

protected:
    float& field(TolvekSave& record) const override { return record.masterVolume; }
    void apply(float gain) const override;
};

class GameVolumeSliderHandler : public VolumeSliderHandler
{
public:
    GameVolumeSliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<TolvekSave> settings);

protected:
    float& field(TolvekSave& record) const override { return record.gameVolume; }
    void apply(float gain) const override;
};

class GameMusicSliderHandler : public VolumeSliderHandler
{
public:
    GameMusicSliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<TolvekSave> settings);

protected:
    float& field(TolvekSave& record) const override { return record.musicVolume; }
    void apply(float gain) const override;
};

class VoiceChatVolumeSliderHandler : public VolumeSliderHandler
{
public:
    VoiceChatVolumeSliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<TolvekSave> settings);

protected:
    float& field(TolvekSave& record) const override { return record.voiceChatVolume; }
    void apply(float gain) const override;
};

class CaptureModeComboboxHandler : public gui::ComboboxHandler
{
public:
    static constexpr const char VOICE_ACTIVATION[] = "Voice Activation";
    static constexpr const char PUSH_TO_TALK[] = "Push To Talk";

    CaptureModeComboboxHandler(MyGUI::ComboBox* combobox, boost::shared_ptr<VoiceChatHandler> voiceChat,
                               boost::shared_ptr<TolvekSave> settings);

    void onItemSelected(const std::string& item) override;
    void applySettings(TolvekSave& record);

private:
    void applyMode(bool voiceActivation);

    boost::shared_ptr<VoiceChatHandler> voiceChat;
    boost::shared_ptr<TolvekSave> settings;
    boost::signals2::scoped_connection savedConnection;
};

class VoicePitchSliderHandler : public gui::SliderHandler
{
public:
    VoicePitchSliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<VoiceChatHandler> voiceChat,
                            boost::shared_ptr<TolvekSave> settings);

    void onPositionChanged(size_t position) override;
    void applySettings(TolvekSave& record);

private:
    boost::shared_ptr<VoiceChatHandler> voiceChat;
    boost::shared_ptr<TolvekSave> settings;
    boost::signals2::scoped_connection savedConnection;
};

class VoiceActivationLevelSliderHandler : public gui::SliderHandler
{
public:
    VoiceActivationLevelSliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<VoiceChatHandler> voiceChat,
                                      boost::shared_ptr<TolvekSave> settings);

    void onPositionChanged(size_t position) override;
    void applySettings(TolvekSave& record);

private:
    boost::shared_ptr<VoiceChatHandler> voiceChat;
    boost::shared_ptr<TolvekSave> settings;
    boost::signals2::scoped_connection savedConnection;
};

// Puts the seven sound settings back to their defaults, once in the file,
// and lets every setting handler show and apply them.
class SoundDefaultsButtonHandler : public gui::ButtonHandler
{
public:
    SoundDefaultsButtonHandler(MyGUI::Widget* button, boost::shared_ptr<TolvekSave> settings);

    void onClick() override;

private:
    boost::shared_ptr<TolvekSave> settings;
};

} // namespace tolvek
