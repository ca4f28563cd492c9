#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

namespace audio
{
class Sound;
}

namespace old_entities
{
class Actor;
}

namespace tolvek
{

class Energy;

// The Spectrum's two forms. A ghost is invisible, passes through characters
// and objects and fills its energy; the physical form is solid, can attack and
// drains the energy. Leaving the physical form costs energy.
class Ghost
{
public:
    typedef boost::signals2::signal<void()> FormSignal;
    static constexpr float MAXIMUM = 100.0f;
    static constexpr float GAIN = 2.0f;
    static constexpr float LOSS = 2.5f;
    static constexpr float GHOST_FORM_COST = 45.0f;

    // Starts in ghost form with no energy. The actor and the sound may be
    // empty where nothing is drawn or heard.
    Ghost(boost::shared_ptr<old_entities::Actor> actor, boost::shared_ptr<audio::Sound> formSound);
    virtual ~Ghost();

    // Physical: drains and falls back to ghost form when empty. Ghost: fills
    // and tells once when full.
    void update(float dt);
    // False when it is a ghost already.
    bool enterGhostForm();
    // False when it is physical already. The energy is not checked here.
    bool enterPhysicalForm();

    bool isPhysical() const { return physical; }
    bool isEnergyFull() const;
    boost::shared_ptr<Energy> getEnergy() const { return energy; }

    // Connecting while already in that form emits the signal at once, so every
    // slot on it must bear a second run.
    boost::signals2::connection connectGhostForm(const FormSignal::slot_type& slot);
    boost::signals2::connection connectPhysicalForm(const FormSignal::slot_type& slot);
    boost::signals2::connection connectEnergyFull(const FormSignal::slot_type& slot);

private:
    void restartFormSound();

    boost::shared_ptr<old_entities::Actor> actor;
    boost::shared_ptr<Energy> energy;
    boost::shared_ptr<audio::Sound> formSound;
    bool physical = true;
    FormSignal ghostForm;
    FormSignal physicalForm;
    FormSignal energyFull;
};

} // namespace tolvek
