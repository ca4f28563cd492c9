#pragma once

#include <boost/shared_ptr.hpp>

#include "game/characters/ActorViewComponent.h"
#include "game/characters/statue/Statue.h"

namespace Ogre
{
class CompositorInstance;
}

namespace graphics
{
class PostProcessingSystem;
}

namespace old_entities
{
class Actor;
}

namespace tolvek
{

// The three mode views in the main viewport's chain until the Statue's entity
// stops, and its figure.
class CompositorStatueViews : public StatueViews
{
public:
    CompositorStatueViews(boost::shared_ptr<graphics::PostProcessingSystem> postProcessing,
                          boost::shared_ptr<old_entities::Actor> actor);

    void setModeView(int mode, bool enabled) override;
    void showFigure(bool shown) override;
    void removeViews() override;

private:
    boost::shared_ptr<graphics::PostProcessingSystem> postProcessing;
    boost::weak_ptr<old_entities::Actor> actor;
    Ogre::CompositorInstance* views[3];
};

// The Statue's views, music and sounds on this copy, ticking in "Ingame" and
// reading the wall clock. The music comes from "AmbientMusic"; the snarl and
// the near sound play at the Statue.
Statue::Parts makeStatueParts(boost::shared_ptr<old_entities::Actor> actor, boost::shared_ptr<core::Core> core);

} // namespace tolvek
