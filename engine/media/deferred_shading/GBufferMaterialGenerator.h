#pragma once

#include "engine/media/deferred_shading/MaterialGenerator.h"

namespace deferred_shading
{

// The generator of G-buffer passes over the game's back-end. Its final
// materials carry a prefix of their own, so they never meet the light
// materials, which are named by the bare permutation.
class GBufferMaterialGenerator : public MaterialGenerator
{
public:
    static const std::string BASE_NAME;

    explicit GBufferMaterialGenerator(const boost::shared_ptr<Impl>& impl);
};

} // namespace deferred_shading
