/*
 * A full-screen quad drawn with the AmbientLight material, put in render queue group 20 for the
 * ambient pass.
 */
#include "engine/media/deferred_shading/DeferredAmbientLight.h"

namespace deferred_shading
{

const std::string DeferredAmbientLight::MATERIAL_NAME = "AmbientLight";

namespace
{
const Ogre::uint8 AMBIENT_RENDER_QUEUE = 20;
}

DeferredAmbientLight::DeferredAmbientLight() : ScreenQuad(MATERIAL_NAME)
{
    setRenderQueueGroup(AMBIENT_RENDER_QUEUE);
}

} // namespace deferred_shading
