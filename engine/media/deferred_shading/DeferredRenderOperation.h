#pragma once

#include <set>

#include <boost/shared_ptr.hpp>
#include <boost/unordered_map.hpp>
#include <OgreCompositorInstance.h>

namespace Ogre
{
class Light;
class Viewport;
}

namespace deferred_shading
{

class DeferredAmbientLight;
class DeferredLight;
class LightMaterialGenerator;

// Draws the ambient pass and one volume per light in the view over the G-buffer.
class DeferredRenderOperation : public Ogre::CompositorInstance::RenderSystemOperation
{
public:
    explicit DeferredRenderOperation(Ogre::CompositorInstance* instance);
    ~DeferredRenderOperation() override;

    void execute(Ogre::SceneManager* sceneManager, Ogre::RenderSystem* renderSystem) override;

    // For tests: the volume kept for a light, null when none.
    DeferredLight* findDeferredLight(Ogre::Light* light) const;

private:
    DeferredLight* createDeferredLight(Ogre::Light* light);
    void renderLight(Ogre::SceneManager* sceneManager, Ogre::Camera* camera, Ogre::Light* light);
    void attachShadowTexture(Ogre::SceneManager* sceneManager, Ogre::Camera* camera, Ogre::Technique* technique,
                             const Ogre::LightList& lights);

    boost::unordered_map<Ogre::Light*, boost::shared_ptr<DeferredLight>> lights;
    boost::shared_ptr<DeferredAmbientLight> ambientLight;
    boost::shared_ptr<LightMaterialGenerator> lightMaterialGenerator;
    Ogre::Viewport* viewport;
    // Light permutations whose material the data cannot make; reported once.
    std::set<int> failedPermutations;
};

} // namespace deferred_shading
