/*
 * Keeps the settings record and its key bindings in step with one file. load falls back to the
 * defaults, written out at once, whenever read fails. read deserializes into a spare record,
 * requires bindings and repairs unusable values before copying anything into this object, and
 * writes the file back when it repaired something.
 */
#include "game/session/TolvekSave.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>

#include <boost/make_shared.hpp>

#include "engine/network/network/Serialization.h"
#include "game/session/SaveFile.h"

namespace tolvek
{

namespace
{

// Also false for a value that is not a number.
bool inRange(float value, float min, float max)
{
    return value >= min && value <= max;
}

bool inRange(std::int32_t value, std::int32_t min, std::int32_t max)
{
    return value >= min && value <= max;
}

} // namespace

bool SettingsValues::putBackUnusable()
{
    const SettingsValues defaults;
    bool putBack = false;
    // Writes the fallback only over an unusable value and records that it did.
    const auto keep = [&putBack](bool usable, auto& value, auto fallback) {
        if (usable)
            return;
        value = fallback;
        putBack = true;
    };
    keep(inRange(gamma, 0.5f, 2.0f), gamma, defaults.gamma);
    // Only an exact listed size passes: 1000 becomes the default 1024.
    keep(std::find(SHADOW_SIZES.begin(), SHADOW_SIZES.end(), shadowSize) != SHADOW_SIZES.end(), shadowSize,
         defaults.shadowSize);
    keep(inRange(fxaaLevel, 0, 5), fxaaLevel, defaults.fxaaLevel);
    keep(inRange(masterVolume, 0.0f, 100.0f), masterVolume, defaults.masterVolume);
    keep(inRange(gameVolume, 0.0f, 100.0f), gameVolume, defaults.gameVolume);
    keep(inRange(musicVolume, 0.0f, 100.0f), musicVolume, defaults.musicVolume);
    keep(inRange(voiceChatVolume, 0.0f, 100.0f), voiceChatVolume, defaults.voiceChatVolume);
    // The sound window takes the level's logarithm.
    keep(voiceActivationLevel > 0, voiceActivationLevel, defaults.voiceActivationLevel);
    keep(inRange(voicePitch, 0.5f, 4.0f), voicePitch, defaults.voicePitch);
    keep(inRange(fixedPort, 1024, 65535), fixedPort, defaults.fixedPort);
    return putBack;
}

TolvekSave::TolvekSave(const std::string& path) : path(path) {}

void TolvekSave::load()
{
    if (read())
        return;
    resetDefaults();
    save();
}

bool TolvekSave::read()
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Read into a spare record, so that a failure halfway leaves nothing behind.
    TolvekSave loaded(path);
    try
    {
        // serialize throws when the stored version differs from VERSION, so a file from another
        // version counts as unreadable.
        network::deserialize(bytes, loaded);
    }
    catch (const std::exception&)
    {
        return false;
    }
    if (!loaded.controls)
        return false;
    // Separate flags so both repairs always run; a single || would skip the bindings after a
    // settings repair.
    const bool settingsPutBack = loaded.putBackUnusable();
    const bool bindingsPutBack = loaded.controls->putBackUnusable();
    // Copies only the SettingsValues part; path and the signal stay as they are.
    static_cast<SettingsValues&>(*this) = loaded;
    version = loaded.version;
    // Copying into the existing Controls lets every holder of this pointer see the loaded
    // bindings.
    if (controls)
        *controls = *loaded.controls;
    else
        controls = loaded.controls;
    if (settingsPutBack || bindingsPutBack)
        save();
    return true;
}

void TolvekSave::save() const
{
    std::string bytes;
    network::serialize(*this, bytes);
    replaceFile(path, bytes);
}

void TolvekSave::resetDefaults()
{
    static_cast<SettingsValues&>(*this) = SettingsValues();
    version = VERSION;
    resetControls();
}

void TolvekSave::resetControls()
{
    // Created only when missing, so an existing object keeps its identity for its holders.
    if (!controls)
        controls = boost::make_shared<Controls>();
    controls->setDefaults();
}

boost::signals2::connection TolvekSave::connectSaved(const SavedSignal::slot_type& slot)
{
    return saved.connect(slot);
}

void TolvekSave::emitSaved()
{
    saved(*this);
}

} // namespace tolvek
