#pragma once

#include <boost/shared_ptr.hpp>

namespace audio
{
class Sound;
}

namespace input
{
class ButtonTranslator;
}

namespace tolvek
{

class BerserkerGhostViewLogic;
class Controls;
class Energy;
class MonsterLight;
class MonsterViews;

// What the Berserker's player sees and hears of its frenzy and energy, and
// the hints that a frenzy or a teleport has become affordable. The frenzy
// reactions are safe to run twice: connecting emits them again.
class LocalPlayerBerserkerEffects
{
public:
    static constexpr const char FRENZY_VIEW[] = "BerserkerView";
    static constexpr const char GHOST_VIEW[] = "BerserkerGhostView";

    // The translator names the bindings; the logic may be empty where nothing is drawn.
    LocalPlayerBerserkerEffects(boost::shared_ptr<MonsterLight> light, boost::shared_ptr<MonsterViews> views,
                                boost::shared_ptr<BerserkerGhostViewLogic> logic,
                                boost::shared_ptr<audio::Sound> frenzyMusic,
                                boost::shared_ptr<audio::Sound> normalMusic, boost::shared_ptr<Energy> energy,
                                boost::shared_ptr<Controls> controls,
                                boost::shared_ptr<input::ButtonTranslator> buttonTranslator);
    virtual ~LocalPlayerBerserkerEffects();

    void onFrenzyAvailable();
    void onTeleportAvailable();
    void onFrenzyStarted();
    void onFrenzyEnded();
    // Every frame: the ghost view shows the energy and its gain.
    void updateEnergyView();
    // Removes the views and the light, empties the energy view and stops the music.
    void remove();

    boost::shared_ptr<MonsterViews> getViews() const { return views; }
    boost::shared_ptr<MonsterLight> getLight() const { return light; }

private:
    void setEnergyView(float energy, float gain);

    boost::shared_ptr<MonsterLight> light;
    boost::shared_ptr<MonsterViews> views;
    boost::shared_ptr<BerserkerGhostViewLogic> logic;
    boost::shared_ptr<audio::Sound> frenzyMusic;
    boost::shared_ptr<audio::Sound> normalMusic;
    boost::shared_ptr<Energy> energy;
    boost::shared_ptr<Controls> controls;
    boost::shared_ptr<input::ButtonTranslator> buttonTranslator;
};

} // namespace tolvek
