#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include "game/session/Controls.h"

namespace tolvek
{

// The player's settings besides the key bindings, each with its default.
struct SettingsValues
{
    static constexpr std::array<std::int32_t, 5> SHADOW_SIZES = {256, 512, 1024, 2048, 4096};

    // Puts the default back in place of each value the game would misuse: out
    // of its range, not a number, or a shadow size the renderer is not given.
    // True when there was one.
    bool putBackUnusable();

    float gamma = 0.8f;
    // 0 trilinear, otherwise the anisotropy level.
    std::int32_t anisotropy = 4;
    std::int32_t shadowSize = 1024;
    // 0 off to 5 the highest.
    std::int32_t fxaaLevel = 3;
    bool depthOfField = true;
    bool ssao = false;
    bool particleEffects = false;
    bool volumetricFog = false;
    bool filmGrain = false;
    // 0 to 100.
    float masterVolume = 100;
    float gameVolume = 50;
    float musicVolume = 100;
    float voiceChatVolume = 100;
    // false: push to talk.
    bool voiceActivation = false;
    std::int32_t voiceActivationLevel = 2000;
    float voicePitch = 1;
    std::int32_t fixedPort = 55888;
    // The game's UDP port is the fixed one instead of one the router maps.
    bool useFixedPort = false;
};

// The settings file: the record above with the key bindings, kept in one file
// that every change rewrites whole. A file that cannot be read gives way to
// the defaults without a word; a value the game would misuse gives way to its
// own default only, so one bad value costs none of the others.
// Main thread only.
class TolvekSave : public SettingsValues
{
public:
    static constexpr const char FILE_NAME[] = "/tolvek.save";
    static constexpr std::int32_t VERSION = 8;
    static constexpr const char OUTDATED[] = "Save file outdated!";
    typedef boost::signals2::signal<void(TolvekSave&)> SavedSignal;

    // Not usable before load or resetDefaults: there are no key bindings yet.
    explicit TolvekSave(const std::string& path);
    TolvekSave(const TolvekSave&) = delete;
    TolvekSave& operator=(const TolvekSave&) = delete;

    // The file's settings, or the defaults written back over a missing or
    // unreadable file; a file with unusable values is written back with their
    // defaults in their place.
    void load();
    // Writes the whole file, replacing the old one only once the new one is
    // complete; when it cannot be written the old one stays and nothing is said.
    void save() const;
    void resetDefaults();
    // Resets the bindings in place: whoever holds them sees the defaults.
    void resetControls();

    boost::signals2::connection connectSaved(const SavedSignal::slot_type& slot);
    // Tells the listeners that the settings were put back as a whole; none of
    // the record's own operations does this.
    void emitSaved();

    const std::string& getPath() const { return path; }

    // The graphics window's texts for the shadow size and the FXAA level.
    // An unlisted value reads "Unknown"; an unlisted text changes nothing.
    static boost::shared_ptr<std::vector<std::string>> getShadowQualityNames();
    std::string getShadowQuality() const;
    void setShadowQuality(const std::string& name);
    static boost::shared_ptr<std::vector<std::string>> getFxaaQualityNames();
    std::string getFxaaQuality() const;
    void setFxaaQuality(const std::string& name);

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& version;
        if (version != VERSION)
            throw std::runtime_error(OUTDATED);
        archive& controls& gamma& anisotropy& shadowSize& fxaaLevel& depthOfField& ssao& particleEffects&
            volumetricFog& filmGrain& masterVolume& gameVolume& musicVolume& voiceChatVolume& voiceActivation&
                voiceActivationLevel& voicePitch& fixedPort& useFixedPort;
    }

    std::int32_t version = VERSION;
    boost::shared_ptr<Controls> controls;

private:
    // False when the file is missing or unreadable; then nothing changed.
    bool read();

    std::string path;
    SavedSignal saved;
};

} // namespace tolvek

BOOST_CLASS_TRACKING(tolvek::TolvekSave, boost::serialization::track_never)
