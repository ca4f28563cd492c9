/*
 * Gives the light material generator a LightMaterialGeneratorImpl of its own and calls the base
 * constructor without a name prefix.
 */
#include "engine/media/deferred_shading/LightMaterialGenerator.h"

#include "engine/media/deferred_shading/LightMaterialGeneratorImpl.h"

namespace deferred_shading
{

LightMaterialGenerator::LightMaterialGenerator()
    : MaterialGenerator(boost::shared_ptr<Impl>(new LightMaterialGeneratorImpl()))
{
}

} // namespace deferred_shading
