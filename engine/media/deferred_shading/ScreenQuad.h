#pragma once

#include <string>

#include <OgreSimpleRenderable.h>

namespace Ogre
{
class Camera;
}

namespace deferred_shading
{

// A full-screen quad drawn with one material of the game data. A material
// the data lacks leaves the quad without one: it is then not drawn.
class ScreenQuad : public Ogre::SimpleRenderable
{
public:
    explicit ScreenQuad(const std::string& materialName);
    ~ScreenQuad() override;

    // Hands the view-space far corner to the material's programs.
    void updateFromCamera(Ogre::Camera* camera);
    bool hasMaterial() const { return static_cast<bool>(mMaterial); }

    void getWorldTransforms(Ogre::Matrix4* transforms) const override;
    Ogre::Real getSquaredViewDepth(const Ogre::Camera*) const override { return 0; }
    Ogre::Real getBoundingRadius() const override { return radius; }

private:
    float radius = 100;
};

} // namespace deferred_shading
