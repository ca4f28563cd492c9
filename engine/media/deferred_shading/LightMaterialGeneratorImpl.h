#pragma once

#include <string>

#include "engine/media/deferred_shading/MaterialGenerator.h"

namespace Ogre
{
class GpuProgramParameters;
}

namespace deferred_shading
{

// Light materials from game data: two vertex programs, four templates and
// one fragment source compiled once per permutation with its own defines.
class LightMaterialGeneratorImpl : public MaterialGenerator::Impl
{
public:
    static const std::string LIGHT_PROGRAM_SOURCE;

    utils::Permutation vertexShaderMask() override { return 4; }
    utils::Permutation fragmentShaderMask() override { return 63; }
    utils::Permutation materialMask() override { return 36; }
    Ogre::GpuProgramPtr generateVertexShader(utils::Permutation permutation) override;
    Ogre::GpuProgramPtr generateFragmentShader(utils::Permutation permutation) override;
    Ogre::MaterialPtr generateTemplateMaterial(utils::Permutation permutation) override;

    // The preprocessor defines that pick the light's variant of the source.
    static std::string buildCompileArguments(utils::Permutation permutation);
    static void bindAutoParameters(Ogre::GpuProgramParameters& parameters);

private:
    std::string lightProgramSource;
};

} // namespace deferred_shading
