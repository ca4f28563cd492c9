#pragma once

#include <boost/shared_ptr.hpp>

namespace Ogre
{
class Light;
class SceneManager;
} // namespace Ogre

namespace old_entities
{
class Actor;
}

namespace tolvek
{

// The white light that travels with the local monster player, so that the
// monster sees where survivors would not. Hidden until the view shows it.
class MonsterLight
{
public:
    static constexpr float RANGE = 3.0f;
    static constexpr float CONSTANT = 10.715322f;

    MonsterLight(Ogre::SceneManager* sceneManager, boost::shared_ptr<old_entities::Actor> actor);
    // Destroys the light; only the first call acts.
    void remove();
    void setVisible(bool visible);
    bool isVisible() const;
    bool isRemoved() const { return light == nullptr; }

private:
    Ogre::SceneManager* sceneManager;
    Ogre::Light* light;
};

} // namespace tolvek
