/*
 * Builds the Statue's parts on this copy: one compositor view per mode in the post-processing
 * chain, the figure toggle on its actor, looping music from the core, the snarl and near sound
 * from the actor's sound source, and a clock. The views are added at construction and taken out by
 * removeViews.
 */
#include "game/characters/statue/StatueParts.h"

#include "game/characters/SystemNames.h"

#include <OgreCompositorInstance.h>

#include <boost/make_shared.hpp>

#include "engine/core/boost_wrapper/Timer.h"
#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/graphics/PostProcessingSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/Actor.h"

namespace tolvek
{

namespace
{

// Indexed by mode, in the same order as the TRAPPER, SEEKER and DESTROYER values.
const char* const VIEW_NAMES[3] = {StatueViews::TRAPPER_VIEW, StatueViews::SEEKER_VIEW, StatueViews::DESTROYER_VIEW};

boost::shared_ptr<audio::Sound> looping(boost::shared_ptr<audio::Sound> sound)
{
    if (sound)
        sound->setLoop(true);
    return sound;
}

} // namespace

CompositorStatueViews::CompositorStatueViews(boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                                             boost::shared_ptr<old_entities::Actor> actor)
    : postProcessing(postProcessing), actor(actor)
{
    for (int mode = 0; mode < 3; ++mode)
        views[mode] = postProcessing ? postProcessing->addCompositor(VIEW_NAMES[mode]) : nullptr;
}

void CompositorStatueViews::removeViews()
{
    if (!postProcessing)
        return;
    for (int mode = 0; mode < 3; ++mode)
    {
        if (views[mode])
            postProcessing->removeCompositor(VIEW_NAMES[mode]);
        // Nulled so that a second call removes nothing.
        views[mode] = nullptr;
    }
}

void CompositorStatueViews::setModeView(int mode, bool enabled)
{
    if (mode >= 0 && mode < 3 && views[mode])
        views[mode]->setEnabled(enabled);
}

void CompositorStatueViews::showFigure(bool shown)
{
    // The actor is held weakly; an actor that is gone or destroyed is left alone.
    const boost::shared_ptr<old_entities::Actor> held = actor.lock();
    if (!held || held->isDestroyed())
        return;
    if (shown)
        held->show();
    else
        held->hide();
}

Statue::Parts makeStatueParts(boost::shared_ptr<old_entities::Actor> actor, boost::shared_ptr<core::Core> core)
{
    Statue::Parts parts;
    parts.views =
        boost::make_shared<CompositorStatueViews>(core->getGraphicsSystem()->getPostProcessingSystem(), actor);
    parts.sounds.statueMusic = looping(core->getSound("statue_music.ogg", AMBIENT_MUSIC));
    parts.sounds.killModeMusic = looping(core->getSound("statue_kill_mode.ogg", AMBIENT_MUSIC));
    parts.sounds.survivorKillMusic = looping(core->getSound("statue_survivor_kill.ogg", AMBIENT_MUSIC));
    // Without a sound source the snarl and near sound stay empty.
    if (auto source = actor->getSoundSource())
    {
        parts.sounds.snarl = source->createSound("monster_snarl.ogg");
        parts.sounds.near = looping(source->createSound("statue_near.ogg"));
    }
    auto stopwatch = boost::make_shared<boost_wrapper::Timer>();
    stopwatch->restart();
    // Gives the seconds elapsed since the parts were made.
    parts.clock = [stopwatch] { return static_cast<double>(stopwatch->elapsed(boost_wrapper::SECONDS)); };
    parts.core = core;
    return parts;
}

} // namespace tolvek
