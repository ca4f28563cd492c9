#pragma once

namespace Ogre
{
class AxisAlignedBox;
class RenderOperation;
}

namespace deferred_shading
{

// The meshes of light volumes, written into a render operation whose earlier
// vertex and index data are released first. Positions only.
namespace light_meshes
{

// How far a volume's mesh reaches. Its flat faces lie outside the sphere or
// cone they stand for, so that a light's reach is never cut by a facet; its
// corners reach a little further than the reach it was asked to cover.
struct Extent
{
    float radius;
    float halfAngle;
};

// Centred on the origin, triangles wound counter-clockwise from outside.
Extent buildSphere(Ogre::RenderOperation& operation, float radius, int rings, int segments);
// Apex at the origin, axis along +y, closed by a spherical cap about the apex.
Extent buildCone(Ogre::RenderOperation& operation, float height, float halfAngle, int segments, int rings);
// The full-screen quad at depth -1, a strip without indices.
void buildScreenQuad(Ogre::RenderOperation& operation);
void release(Ogre::RenderOperation& operation);

Ogre::AxisAlignedBox coneBounds(float height, float halfAngle);

} // namespace light_meshes

} // namespace deferred_shading
