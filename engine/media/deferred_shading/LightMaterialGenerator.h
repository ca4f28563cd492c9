#pragma once

#include "engine/media/deferred_shading/MaterialGenerator.h"

namespace deferred_shading
{

// The generator of light materials; it makes its own back-end.
class LightMaterialGenerator : public MaterialGenerator
{
public:
    LightMaterialGenerator();
};

} // namespace deferred_shading
