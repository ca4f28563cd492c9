#pragma once

#include "engine/media/deferred_shading/ScreenQuad.h"

namespace deferred_shading
{

// The full-screen ambient pass, drawn before the lights.
class DeferredAmbientLight : public ScreenQuad
{
public:
    static const std::string MATERIAL_NAME;

    DeferredAmbientLight();
};

} // namespace deferred_shading
