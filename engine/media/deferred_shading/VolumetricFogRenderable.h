#pragma once

#include "engine/media/deferred_shading/ScreenQuad.h"

namespace deferred_shading
{

// The full-screen quad of the volumetric fog.
class VolumetricFogRenderable : public ScreenQuad
{
public:
    static const std::string MATERIAL_NAME;

    VolumetricFogRenderable();
};

} // namespace deferred_shading
