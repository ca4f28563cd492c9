/*
 * Ties the fog's screen quad to the material named by MATERIAL_NAME.
 */
#include "engine/media/deferred_shading/VolumetricFogRenderable.h"

namespace deferred_shading
{

const std::string VolumetricFogRenderable::MATERIAL_NAME = "VolumetricFog";

VolumetricFogRenderable::VolumetricFogRenderable() : ScreenQuad(MATERIAL_NAME)
{
}

} // namespace deferred_shading
