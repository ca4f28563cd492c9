#pragma once

#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace audio
{
class Sound;
}

namespace tolvek
{

class MonsterLight;
class MonsterViews;

// What the Spectrum's player sees and hears of its forms. Every reaction is
// safe to run twice: connecting to a form emits it again.
class LocalPlayerSpectrumEffects
{
public:
    static constexpr const char PHYSICAL_VIEW[] = "MonsterView";
    static constexpr const char GHOST_VIEW[] = "GhostView";
    static constexpr const char ENERGY_FULL_VIEW[] = "EnergyMaxView";
    static constexpr const char ENERGY_FULL_HINT[] = "You may transform into physical form";
    typedef boost::function<int(int, int)> RandomInt;

    // The views hold the three compositors; the sounds may be empty where nothing is heard.
    LocalPlayerSpectrumEffects(boost::shared_ptr<MonsterLight> light, boost::shared_ptr<MonsterViews> views,
                               boost::shared_ptr<audio::Sound> physicalMusic,
                               boost::shared_ptr<audio::Sound> ghostMusic,
                               std::vector<boost::shared_ptr<audio::Sound>> transformationSounds);
    virtual ~LocalPlayerSpectrumEffects();

    void setRandom(RandomInt value) { randomInt = value; }

    void onGhostForm();
    // spawnSound: one of the transformation sounds plays.
    void onPhysicalForm(bool spawnSound);
    void onEnergyFull();
    // Removes the views and the light and stops the music.
    void remove();

    boost::shared_ptr<MonsterViews> getViews() const { return views; }
    boost::shared_ptr<MonsterLight> getLight() const { return light; }

private:
    boost::shared_ptr<MonsterLight> light;
    boost::shared_ptr<MonsterViews> views;
    boost::shared_ptr<audio::Sound> physicalMusic;
    boost::shared_ptr<audio::Sound> ghostMusic;
    std::vector<boost::shared_ptr<audio::Sound>> transformationSounds;
    RandomInt randomInt;
};

} // namespace tolvek
