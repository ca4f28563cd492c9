/*
 * Passes the G-buffer generator's back-end on to MaterialGenerator, together with the "GBuffer_"
 * prefix for its material names.
 */
#include "engine/media/deferred_shading/GBufferMaterialGenerator.h"

namespace deferred_shading
{

const std::string GBufferMaterialGenerator::BASE_NAME = "GBuffer_";

GBufferMaterialGenerator::GBufferMaterialGenerator(const boost::shared_ptr<Impl>& impl)
    : MaterialGenerator(impl, BASE_NAME)
{
}

} // namespace deferred_shading
