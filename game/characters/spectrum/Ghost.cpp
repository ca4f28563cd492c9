/*
 * Switches the monster between a hidden, non-colliding ghost and a shown, colliding physical form,
 * guarding each switch so a repeat does nothing. Energy drains while physical and fills while a
 * ghost. Each real change restarts the form sound before its signal fires.
 */
#include "game/characters/spectrum/Ghost.h"

#include <boost/make_shared.hpp>

#include "engine/media/audio/Sound.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/Energy.h"

namespace tolvek
{

// physical starts true so that this enterGhostForm passes its guard; it takes the ghost-form cost
// from the zero start and fires ghostForm before any slot can be connected.
Ghost::Ghost(boost::shared_ptr<old_entities::Actor> actor, boost::shared_ptr<audio::Sound> formSound)
    : actor(actor), energy(boost::make_shared<Energy>(MAXIMUM, GAIN, LOSS, 0.0f)), formSound(formSound)
{
    // Every copy starts with a hidden ghost, whether or not it ever updates it.
    enterGhostForm();
}

Ghost::~Ghost() = default;

void Ghost::update(float dt)
{
    if (physical)
    {
        energy->loseFor(dt);
        if (energy->isEmpty())
            enterGhostForm();
        return;
    }
    // A full ghost stops gaining, so energyFull fires only on the update that reaches full, once
    // per fill.
    if (energy->isFull())
        return;
    energy->gainFor(dt);
    if (energy->isFull())
        energyFull();
}

bool Ghost::enterGhostForm()
{
    if (!physical)
        return false;
    if (actor)
    {
        actor->hide();
        actor->disableCollisions();
    }
    // The cost comes off whatever is left, e.g. 70 becomes 25.
    energy->add(-GHOST_FORM_COST);
    restartFormSound();
    physical = false;
    ghostForm();
    return true;
}

bool Ghost::enterPhysicalForm()
{
    if (physical)
        return false;
    if (actor)
    {
        actor->show();
        actor->enableCollisions();
    }
    restartFormSound();
    physical = true;
    physicalForm();
    return true;
}

bool Ghost::isEnergyFull() const
{
    return energy->isFull();
}

boost::signals2::connection Ghost::connectGhostForm(const FormSignal::slot_type& slot)
{
    boost::signals2::connection connection = ghostForm.connect(slot);
    if (!physical)
        ghostForm();
    return connection;
}

boost::signals2::connection Ghost::connectPhysicalForm(const FormSignal::slot_type& slot)
{
    boost::signals2::connection connection = physicalForm.connect(slot);
    if (physical)
        physicalForm();
    return connection;
}

boost::signals2::connection Ghost::connectEnergyFull(const FormSignal::slot_type& slot)
{
    return energyFull.connect(slot);
}

void Ghost::restartFormSound()
{
    if (!formSound)
        return;
    formSound->stop();
    formSound->play();
}

} // namespace tolvek
