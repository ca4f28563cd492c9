#pragma once

#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Ogre
{
class CompositorInstance;
}

namespace graphics
{
class PostProcessingSystem;
}

namespace tolvek
{

// The compositors of one local monster set-up. The renderer appends an
// instance at every add, so each set-up removes its own when it goes.
class MonsterViews
{
public:
    // Without post-processing nothing is drawn and every switch does nothing.
    explicit MonsterViews(boost::shared_ptr<graphics::PostProcessingSystem> postProcessing);

    // Appended switched off.
    void add(const std::string& name);
    void enable(const std::string& name, bool enabled);
    bool isEnabled(const std::string& name) const;
    bool has(const std::string& name) const;
    // Only the first call acts.
    void removeAll();

private:
    Ogre::CompositorInstance* find(const std::string& name) const;

    boost::shared_ptr<graphics::PostProcessingSystem> postProcessing;
    std::vector<std::pair<std::string, Ogre::CompositorInstance*>> views;
};

} // namespace tolvek
