/*
 * Binds the sound options' sliders and capture-mode box to the saved settings. Each handler
 * applies the stored value once when it is built and again whenever the settings signal a save,
 * turning stored values into slider positions through the inverse conversions and clampedPosition.
 * A user's change runs the other way: the position becomes the stored value, the settings are
 * saved, and the value goes to the core's sound systems or the voice chat. The defaults button
 * writes every sound field, saves and emits the saved signal, so every following handler
 * reapplies.
 */
#include "game/ui/SoundSettingHandlers.h"

#include <algorithm>
#include <cmath>

#include "engine/world/core/Core.h"

namespace tolvek
{

namespace
{

// The constants keep the width they have always had: positions map to the
// same stored values on every copy of the settings file.
const float VOLUME_STEEPNESS = 0.02f;
// Pitch at position p is 0.75 + 0.025 p: position 0 gives 0.75, and position 10 gives 1.0.
const float PITCH_STEP = 0.025f;
const float LOWEST_PITCH = 0.75f;
// Level at position p is 200 * 10^(0.02 p), and its inverse is 50 * log10(level * 0.005). Both
// truncate toward zero: position 0 gives 200, and 200 gives back 0.
const float LEVEL_STEEPNESS = 0.02f;
const float QUIETEST_LEVEL = 200.0f;
const float LEVEL_SCALE = 0.005f;
const float LEVEL_POSITIONS = 50.0f;

const float DEFAULT_MASTER_VOLUME = 100;
// Volumes are stored as the slider position itself.
const float DEFAULT_GAME_VOLUME = 50;
const float DEFAULT_MUSIC_VOLUME = 100;
const float DEFAULT_VOICE_CHAT_VOLUME = 100;
const std::int32_t DEFAULT_ACTIVATION_LEVEL = 2000;
const float DEFAULT_PITCH = 1.0f;

// A position made from a stored value may lie outside the scroll bar.
size_t clampedPosition(long position, const MyGUI::ScrollBar* slider)
{
    // With a scroll range of 101, position 150 becomes 100 and -5 becomes 0. A range of 0 gives -1
    // here, and every position becomes 0.
    const long last = static_cast<long>(slider->getScrollRange()) - 1;
    return static_cast<size_t>(std::max(0L, std::min(position, std::max(0L, last))));
}

// Applies the stored settings now and again on each saved signal. The slot holds the raw handler
// pointer, so the returned connection must not outlive the handler.
template <class Handler>
boost::signals2::connection applyAndFollow(Handler* handler, boost::shared_ptr<TolvekSave> settings)
{
    handler->applySettings(*settings);
    return settings->connectSaved([handler](TolvekSave& record) { handler->applySettings(record); });
}

} // namespace

float volumeGain(float volume)
{
    // Gain is (e^(0.02 v) - 1) / (e^2 - 1): volume 0 gives 0, 100 about 1, and 50 gives 1 / (e +
    // 1), about 0.27.
    const long double rise = std::exp(static_cast<long double>(VOLUME_STEEPNESS) * volume) - 1;
    return static_cast<float>(rise / (std::exp(2.0L) - 1));
}

float voicePitchAt(std::size_t position)
{
    return static_cast<float>(position) * PITCH_STEP + LOWEST_PITCH;
}

long pitchPositionOf(float pitch)
{
    // Rounded to the nearest step, so pitch 1.0 gives 10. A non-finite result, as from a NaN
    // pitch, gives 0.
    const float position = std::round((pitch - LOWEST_PITCH) / PITCH_STEP);
    return std::isfinite(position) ? static_cast<long>(position) : 0;
}

std::int32_t activationLevelAt(std::size_t position)
{
    const double exponent = static_cast<double>(LEVEL_STEEPNESS) * position;
    return static_cast<std::int32_t>(QUIETEST_LEVEL * std::pow(10.0, exponent));
}

long levelPositionOf(std::int32_t level)
{
    // A level of 0 gives log10(0), negative infinity, and a negative level gives NaN; both fall
    // back to position 0.
    const double position = LEVEL_POSITIONS * std::log10(level * static_cast<double>(LEVEL_SCALE));
    return std::isfinite(position) ? static_cast<long>(position) : 0;
}

VolumeSliderHandler::VolumeSliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<TolvekSave> settings)
    : gui::SliderHandler(slider), settings(settings)
{
}

// Called from each derived constructor rather than from this one, because apply is virtual and a
// call made during base construction would not reach the derived override.
void VolumeSliderHandler::connect()
{
    savedConnection = applyAndFollow(this, settings);
}

void VolumeSliderHandler::onPositionChanged(size_t position)
{
    // The position is the stored volume itself. The field is read back so that the applied gain
    // matches what was saved.
    field(*settings) = static_cast<float>(position);
    settings->save();
    apply(volumeGain(field(*settings)));
}

void VolumeSliderHandler::applySettings(TolvekSave& record)
{
    const float volume = field(record);
    apply(volumeGain(volume));
    // A NaN or infinite stored volume puts the slider at 0.
    setPosition(clampedPosition(std::isfinite(volume) ? static_cast<long>(volume) : 0, slider));
}

MasterVolumeSliderHandler::MasterVolumeSliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<TolvekSave> settings)
    : VolumeSliderHandler(slider, settings)
{
    connect();
}

void MasterVolumeSliderHandler::apply(float gain) const
{
    core::Core::getInstance()->setMasterVolume(gain);
}

GameVolumeSliderHandler::GameVolumeSliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<TolvekSave> settings)
    : VolumeSliderHandler(slider, settings)
{
    connect();
}

void GameVolumeSliderHandler::apply(float gain) const
{
    core::Core::getInstance()->setSoundSystemVolume(gain, core::Core::DEFAULT);
}

GameMusicSliderHandler::GameMusicSliderHandler(MyGUI::ScrollBar* slider, boost::shared_ptr<TolvekSave> settings)
    : VolumeSliderHandler(slider, settings)
{
    connect();
}

void GameMusicSliderHandler::apply(float gain) const
{
    core::Core::getInstance()->setSoundSystemVolume(gain, "AmbientMusic");
}

VoiceChatVolumeSliderHandler::VoiceChatVolumeSliderHandler(MyGUI::ScrollBar* slider,
                                                           boost::shared_ptr<TolvekSave> settings)
    : VolumeSliderHandler(slider, settings)
{
    connect();
}

void VoiceChatVolumeSliderHandler::apply(float gain) const
{
    core::Core::getInstance()->setSoundSystemVolume(gain, VoiceChatStream::SOUND_SYSTEM);
}

CaptureModeComboboxHandler::CaptureModeComboboxHandler(MyGUI::ComboBox* combobox,
                                                       boost::shared_ptr<VoiceChatHandler> voiceChat,
                                                       boost::shared_ptr<TolvekSave> settings)
    : gui::ComboboxHandler(combobox), voiceChat(voiceChat), settings(settings)
{
    // The items are added before the saved mode is selected, so selectItem finds them.
    addItem(VOICE_ACTIVATION);
    addItem(PUSH_TO_TALK);
    savedConnection = applyAndFollow(this, settings);
}

void CaptureModeComboboxHandler::onItemSelected(const std::string& item)
{
    // Any item other than voice activation means push-to-talk.
    settings->voiceActivation = item == VOICE_ACTIVATION;
    settings->save();
    applyMode(settings->voiceActivation);
}

void CaptureModeComboboxHandler::applySettings(TolvekSave& record)
{
    applyMode(record.voiceActivation);
    selectItem(record.voiceActivation ? VOICE_ACTIVATION : PUSH_TO_TALK);
}

void CaptureModeComboboxHandler::applyMode(bool voiceActivation)
{
    // The recorder's switch may be written only while it is stopped.
    voiceChat->stopCapture();
    voiceChat->setPushToTalk(voiceActivation ? 0 : 1);
    voiceChat->voiceActivation = voiceActivation;
    // In push-to-talk mode, capture is left stopped here.
    if (voiceActivation)
        voiceChat->startCapture();
}

VoicePitchSliderHandler::VoicePitchSliderHandler(MyGUI::ScrollBar* slider,
                                                 boost::shared_ptr<VoiceChatHandler> voiceChat,
                                                 boost::shared_ptr<TolvekSave> settings)
    : gui::SliderHandler(slider), voiceChat(voiceChat), settings(settings)
{
    savedConnection = applyAndFollow(this, settings);
}

void VoicePitchSliderHandler::onPositionChanged(size_t position)
{
    settings->voicePitch = voicePitchAt(position);
    settings->save();
    voiceChat->setVoicePitch(settings->voicePitch);
}

void VoicePitchSliderHandler::applySettings(TolvekSave& record)
{
    voiceChat->setVoicePitch(record.voicePitch);
    // A stored pitch off the slider's scale is clamped to its ends.
    setPosition(clampedPosition(pitchPositionOf(record.voicePitch), slider));
}

VoiceActivationLevelSliderHandler::VoiceActivationLevelSliderHandler(MyGUI::ScrollBar* slider,
                                                                     boost::shared_ptr<VoiceChatHandler> voiceChat,
                                                                     boost::shared_ptr<TolvekSave> settings)
    : gui::SliderHandler(slider), voiceChat(voiceChat), settings(settings)
{
    savedConnection = applyAndFollow(this, settings);
}

void VoiceActivationLevelSliderHandler::onPositionChanged(size_t position)
{
    settings->voiceActivationLevel = activationLevelAt(position);
    settings->save();
    voiceChat->level = settings->voiceActivationLevel;
}

void VoiceActivationLevelSliderHandler::applySettings(TolvekSave& record)
{
    voiceChat->level = record.voiceActivationLevel;
    setPosition(clampedPosition(levelPositionOf(record.voiceActivationLevel), slider));
}

SoundDefaultsButtonHandler::SoundDefaultsButtonHandler(MyGUI::Widget* button, boost::shared_ptr<TolvekSave> settings)
    : gui::ButtonHandler(button), settings(settings)
{
}

void SoundDefaultsButtonHandler::onClick()
{
    settings->masterVolume = DEFAULT_MASTER_VOLUME;
    // The default capture mode is push-to-talk.
    settings->voiceActivation = false;
    settings->voiceActivationLevel = DEFAULT_ACTIVATION_LEVEL;
    settings->gameVolume = DEFAULT_GAME_VOLUME;
    settings->musicVolume = DEFAULT_MUSIC_VOLUME;
    settings->voiceChatVolume = DEFAULT_VOICE_CHAT_VOLUME;
    settings->voicePitch = DEFAULT_PITCH;
    settings->save();
    // Emitted after saving, so every handler following the signal reapplies the defaults and moves
    // its control.
    settings->emitSaved();
}

} // namespace tolvek
