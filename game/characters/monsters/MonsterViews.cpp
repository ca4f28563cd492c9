/*
 * Keeps the name and instance of each compositor one set-up added, finds them by name with a
 * linear scan, and removes them all together through the post-processing system.
 */
#include "game/characters/monsters/MonsterViews.h"

#include <OgreCompositorInstance.h>

#include "engine/media/graphics/PostProcessingSystem.h"

namespace tolvek
{

MonsterViews::MonsterViews(boost::shared_ptr<graphics::PostProcessingSystem> postProcessing)
    : postProcessing(postProcessing)
{
}

void MonsterViews::add(const std::string& name)
{
    // With no post-processing system nothing is recorded, so later lookups find nothing and
    // removeAll never reaches the missing system.
    if (postProcessing)
        views.emplace_back(name, postProcessing->addCompositor(name));
}

void MonsterViews::enable(const std::string& name, bool enabled)
{
    if (Ogre::CompositorInstance* view = find(name))
        view->setEnabled(enabled);
}

bool MonsterViews::isEnabled(const std::string& name) const
{
    const Ogre::CompositorInstance* view = find(name);
    return view && view->getEnabled();
}

bool MonsterViews::has(const std::string& name) const
{
    return find(name) != nullptr;
}

void MonsterViews::removeAll()
{
    // The instances die with their removal: forget them first.
    std::vector<std::pair<std::string, Ogre::CompositorInstance*>> removed;
    removed.swap(views);
    for (const auto& view : removed)
    {
        view.second->setEnabled(false);
        postProcessing->removeCompositor(view.first);
    }
}

Ogre::CompositorInstance* MonsterViews::find(const std::string& name) const
{
    // The first match wins, so if a name is added twice only its first instance can be switched.
    for (const auto& view : views)
        if (view.first == name)
            return view.second;
    return nullptr;
}

} // namespace tolvek
