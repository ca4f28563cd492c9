#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "engine/core/events/EventHandler.h"

namespace tolvek
{

class Berserker;
class BerserkerSight;
class CharacterHandler;
class Energy;
class ExponentialInterpolator;

// The Berserker's energy outside a frenzy: a slow gain of its own and more
// for every survivor it sees close by, whose flashlight then drains faster.
// It tells when a teleport or a frenzy has just become affordable.
class BerserkerEnergyRegenerationSystem : public events::EventHandler
{
public:
    typedef boost::signals2::signal<void()> AvailableSignal;
    static constexpr float FREQUENCY = 20;
    static constexpr float RANGE = 7.0f;
    static constexpr float CURVE_END = 0.5f;
    static constexpr float FOREST_RANGE = 8.0f;
    static constexpr float FOREST_CURVE_END = 0.2f;
    static constexpr float CURVE_START = 1.0f;
    static constexpr float CURVE_EXPONENT = 2.0f;

    BerserkerEnergyRegenerationSystem(boost::shared_ptr<CharacterHandler> characters,
                                      boost::shared_ptr<BerserkerSight> sight);
    ~BerserkerEnergyRegenerationSystem() override;

    bool handle(float dt) override;
    // Binds the character handler's monster when it is a Berserker; its energy starts empty.
    void onStageLoaded(bool blackLakeWoods);
    void onStageUnloaded();

    boost::signals2::connection connectFrenzyAvailable(const AvailableSignal::slot_type& slot);
    boost::signals2::connection connectTeleportAvailable(const AvailableSignal::slot_type& slot);

    // What one survivor in sight at that distance adds per second.
    float sightGain(float distance) const;
    float getRange() const { return range; }
    boost::shared_ptr<Berserker> getBerserker() const { return berserker; }

private:
    float survivorsGain();
    void setCurve(float newRange, float curveEnd);

    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<BerserkerSight> sight;
    boost::shared_ptr<Berserker> berserker;
    boost::shared_ptr<ExponentialInterpolator> gainCurve;
    boost::shared_ptr<Energy> energy;
    float range = RANGE;
    AvailableSignal frenzyAvailable;
    AvailableSignal teleportAvailable;
};

} // namespace tolvek
