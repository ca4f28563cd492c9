#pragma once

#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "game/characters/insanity/InsanityEffect.h"

namespace audio
{
class Sound;
class SoundSource;
}

namespace tolvek
{

class CharacterHandler;
class Human;
class HumanController;
class MonsterLink;
class TolvekSave;

// Who the local survivor is, for the effects that act on it.
class LocalSurvivor
{
public:
    virtual ~LocalSurvivor() = default;
    // The local player's living survivor, or null. A local player without a
    // players'-list entry (a copy that was just kicked) has none.
    virtual boost::shared_ptr<Human> find() const = 0;
    // The local player's character code, -1 without an entry.
    virtual int characterCode() const = 0;
};

// The local player's entry in the players' list, then the living survivor the
// character handler keeps under its character.
class PlayersLocalSurvivor : public LocalSurvivor
{
public:
    PlayersLocalSurvivor(boost::shared_ptr<MonsterLink> link, boost::shared_ptr<CharacterHandler> characters);
    boost::shared_ptr<Human> find() const override;
    int characterCode() const override;

private:
    boost::shared_ptr<MonsterLink> link;
    boost::shared_ptr<CharacterHandler> characters;
};

// A screen effect switched on and off (a compositor instance).
typedef boost::function<void(bool)> ScreenSwitch;

// The gain the sound options give a volume setting in percent.
float volumeCurve(float percent);
// The horizontal direction at x in [0, 4): a quarter turn per unit from +Z
// through +X, -Z and -X, so a uniform x gives every direction alike.
algebra::Vector3d horizontalDirection(float x);

// A value that runs from one number to another in a given time.
class Fade
{
public:
    void begin(float from, float to, float length);
    // Advances and returns the value.
    float advance(float seconds);
    void clear();
    bool isRunning() const { return running; }

private:
    float from = 0;
    float to = 0;
    float length = 0;
    float elapsed = 1.0f;
    bool running = false;
};

// All game sound fades out and back in while a beep loops.
class SoundTurnedDownEffect : public InsanityEffect
{
public:
    typedef boost::function<void(float)> VolumeSetter;
    SoundTurnedDownEffect(boost::shared_ptr<audio::Sound> beep, boost::shared_ptr<TolvekSave> settings,
                          VolumeSetter setMasterVolume);

protected:
    void start() override;
    void update(float elapsed) override;
    void stop() override;
    void reset() override;

private:
    float optionsVolume() const;

    boost::shared_ptr<audio::Sound> beep;
    boost::shared_ptr<TolvekSave> settings;
    VolumeSetter setMasterVolume;
    Fade fade;
    float fadeBack = -1.0f;
};

// The picture's gamma drops to 0.5 and the survivor gasps.
class GammaEffect : public InsanityEffect
{
public:
    typedef boost::function<void(float)> GammaSetter;
    GammaEffect(GammaSetter setGamma, boost::shared_ptr<LocalSurvivor> local, boost::shared_ptr<TolvekSave> settings,
                boost::shared_ptr<audio::Sound> gasping, boost::shared_ptr<audio::Sound> gaspingGirl);

protected:
    void start() override;
    void update(float elapsed) override;
    void stop() override;
    void reset() override;

private:
    GammaSetter setGamma;
    boost::shared_ptr<LocalSurvivor> local;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<audio::Sound> gasping;
    boost::shared_ptr<audio::Sound> gaspingGirl;
    boost::shared_ptr<audio::Sound> chosen;
    Fade fade;
    float fadeBack = -1.0f;
};

// The survivor's flashlight flickers with switch sounds. Only this copy sees
// it: the flicker neither enters the survivor's record nor makes noise.
class FlashlightFlashingEffect : public InsanityEffect
{
public:
    FlashlightFlashingEffect(boost::shared_ptr<audio::Sound> switchSound, boost::shared_ptr<LocalSurvivor> local);

protected:
    void start() override;
    void update(float elapsed) override;
    void stop() override;
    void reset() override;

private:
    void switchQuietly(bool on, bool click);

    boost::shared_ptr<audio::Sound> switchSound;
    boost::shared_ptr<LocalSurvivor> local;
    boost::shared_ptr<Human> survivor;
    float soundTimer = 0;
    float flickerTimer = 0;
};

// One control of the local survivor stops answering. The key bindings stay
// as they are; the controller keeps the mark.
class ButtonDisabledEffect : public InsanityEffect
{
public:
    typedef boost::function<boost::shared_ptr<HumanController>()> ControllerGetter;
    // The seven controls a draw chooses from; NONE is no choice.
    enum Choice
    {
        FLASHLIGHT = 6,
        NONE = 7
    };
    ButtonDisabledEffect(ControllerGetter localController, boost::shared_ptr<audio::Sound> sound);
    int getChosen() const { return chosen; }

protected:
    void start() override;
    void update(float) override {}
    void stop() override;
    void reset() override;

private:
    ControllerGetter localController;
    boost::shared_ptr<audio::Sound> sound;
    int chosen = NONE;
};

// The picture turns black and white with heavy breathing.
class BlackAndWhiteEffect : public InsanityEffect
{
public:
    BlackAndWhiteEffect(ScreenSwitch view, boost::shared_ptr<audio::Sound> breath);

protected:
    void start() override;
    void update(float) override {}
    void stop() override;
    void reset() override { stop(); }

private:
    ScreenSwitch view;
    boost::shared_ptr<audio::Sound> breath;
};

// One trap sound plays at a random spot near the survivor.
class SoundSourceEffect : public InsanityEffect
{
public:
    // Every ".ogg" file of the folder becomes one of the source's sounds.
    SoundSourceEffect(boost::shared_ptr<audio::SoundSource> source, boost::shared_ptr<LocalSurvivor> local,
                      const std::string& folder);

protected:
    void start() override;
    void update(float) override {}
    void stop() override {}

private:
    boost::shared_ptr<audio::SoundSource> source;
    boost::shared_ptr<LocalSurvivor> local;
    std::vector<boost::shared_ptr<audio::Sound>> sounds;
};

// One of four possessed-character pictures flashes with interference.
class PossessedCharacterEffect : public InsanityEffect
{
public:
    PossessedCharacterEffect(std::vector<ScreenSwitch> views, boost::shared_ptr<audio::Sound> interference);

protected:
    void start() override;
    void update(float) override {}
    void stop() override;
    void reset() override { stop(); }

private:
    std::vector<ScreenSwitch> views;
    boost::shared_ptr<audio::Sound> interference;
    int chosen = -1;
};

} // namespace tolvek
