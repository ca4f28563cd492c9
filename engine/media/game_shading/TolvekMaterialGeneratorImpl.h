#pragma once

#include <string>
#include <vector>

#include "engine/media/deferred_shading/MaterialGenerator.h"

namespace tolvek_deferred_shading
{

// Writes the G-buffer programs of a permutation as GLSL text and makes the
// template material whose texture units they sample.
//
// The G-buffer: target 0 albedo and distance / far clip; target 1 view-space
// normal and specular intensity plus the shininess step (at least 10);
// target 2 emissive colour and the object's custom value 0.
class TolvekMaterialGeneratorImpl : public deferred_shading::MaterialGenerator::Impl
{
public:
    utils::Permutation vertexShaderMask() override { return 0xFFF; }
    utils::Permutation fragmentShaderMask() override { return 0xFFF; }
    utils::Permutation materialMask() override { return int(0xFF000FFF); }
    Ogre::GpuProgramPtr generateVertexShader(utils::Permutation permutation) override;
    Ogre::GpuProgramPtr generateFragmentShader(utils::Permutation permutation) override;
    Ogre::MaterialPtr generateTemplateMaterial(utils::Permutation permutation) override;

    static std::string writeVertexProgram(utils::Permutation permutation);
    static std::string writeFragmentProgram(utils::Permutation permutation);
    // The sampler names in the order of the generated pass's texture units.
    static std::vector<std::string> samplerNames(utils::Permutation permutation);
};

} // namespace tolvek_deferred_shading
