/*
 * The light back-end of MaterialGenerator. For a permutation made of light_bits flags, it looks up
 * an already loaded vertex program and template material by name, and builds a GLSL fragment
 * program from the single light.glsl source, using defines for the light type and features. The
 * source is read the first time a fragment program is needed and cached in the object. Fragment
 * programs are named after the permutation value and reused when one of that name already exists.
 * Auto constants and sampler units are bound only for the uniforms the defined program declares.
 */
#include "engine/media/deferred_shading/LightMaterialGeneratorImpl.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include <OgreGpuProgramParams.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>

#include "engine/media/deferred_shading/LightBits.h"

namespace deferred_shading
{

const std::string LightMaterialGeneratorImpl::LIGHT_PROGRAM_SOURCE = "light.glsl";

namespace
{

// Vertex programs and template materials are looked up in every resource group.
const std::string& anyGroup()
{
    return Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME;
}

typedef std::pair<std::string, Ogre::GpuProgramParameters::AutoConstantType> AutoBinding;

// Maps each uniform name to the engine value that fills it at every render; the table is built on
// the first call and shared after that.
const std::vector<AutoBinding>& autoBindings()
{
    typedef Ogre::GpuProgramParameters P;
    static const std::vector<AutoBinding> table = {
        {"cameraPosition", P::ACT_CAMERA_POSITION},
        {"viewportSize", P::ACT_VIEWPORT_SIZE},
        {"worldView", P::ACT_WORLDVIEW_MATRIX},
        {"view", P::ACT_VIEW_MATRIX},
        {"invProj", P::ACT_INVERSE_PROJECTION_MATRIX},
        {"invView", P::ACT_INVERSE_VIEW_MATRIX},
        {"flip", P::ACT_RENDER_TARGET_FLIPPING},
        {"lightColor", P::ACT_LIGHT_DIFFUSE_COLOUR},
        {"lightAttenuation", P::ACT_LIGHT_ATTENUATION},
        {"lightPosition_VS", P::ACT_LIGHT_POSITION_VIEW_SPACE},
        {"spotlightParams", P::ACT_SPOTLIGHT_PARAMS},
        {"lightDirection_VS", P::ACT_LIGHT_DIRECTION_VIEW_SPACE},
        {"farClipDistance", P::ACT_FAR_CLIP_DISTANCE},
        {"nearClipDistance", P::ACT_NEAR_CLIP_DISTANCE},
        {"shadowViewProj", P::ACT_TEXTURE_VIEWPROJ_MATRIX},
    };
    return table;
}

// GLSL samplers take their texture unit from a uniform: the G-buffer targets
// sit in units 0 to 2 of every light template, the shadow map after them.
const std::vector<std::pair<std::string, int>>& samplerUnits()
{
    static const std::vector<std::pair<std::string, int>> units = {
        {"gBuffer0", 0}, {"gBuffer1", 1}, {"gBuffer2", 2}, {"shadowMap", 3}};
    return units;
}

std::string readLightProgramSource()
{
    // The default group first, then every other.
    Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(
        LightMaterialGeneratorImpl::LIGHT_PROGRAM_SOURCE, Ogre::RGN_DEFAULT, nullptr, true);
    return stream->getAsString();
}

} // namespace

Ogre::GpuProgramPtr LightMaterialGeneratorImpl::generateVertexShader(utils::Permutation permutation)
{
    // Directional permutations take "ProjectedVP" and all others take "LightVP"; if the program is
    // not loaded, the throw reaches the caller.
    const std::string name = permutation.has(light_bits::DIRECTIONAL) ? "ProjectedVP" : "LightVP";
    Ogre::GpuProgramPtr program = Ogre::HighLevelGpuProgramManager::getSingleton().getByName(name, anyGroup());
    if (!program)
        throw std::runtime_error("Couldn't find the light vertex program \"" + name + "\"!");
    return program;
}

Ogre::MaterialPtr LightMaterialGeneratorImpl::generateTemplateMaterial(utils::Permutation permutation)
{
    // For example, a directional shadow caster takes "LightQuadShadow", and a spot light without
    // shadows takes "LightGeometry".
    std::string name = permutation.has(light_bits::DIRECTIONAL) ? "LightQuad" : "LightGeometry";
    if (permutation.has(light_bits::SHADOW_CASTER))
        name += "Shadow";
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, anyGroup());
    if (!material)
        throw std::runtime_error("Couldn't find the light material \"" + name + "\"!");
    return material;
}

Ogre::GpuProgramPtr LightMaterialGeneratorImpl::generateFragmentShader(utils::Permutation permutation)
{
    // An empty cache means a read, so the file is read on the first call and not again while its
    // text is non-empty.
    if (lightProgramSource.empty())
        lightProgramSource = readLightProgramSource();

    // For example, POINT, ATTENUATED and SHADOW_CASTER give 1 + 8 + 32 = 41, so the program is
    // named "41_fp".
    const std::string name = std::to_string(static_cast<unsigned>(permutation.getValue())) + "_fp";
    const std::string& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    Ogre::HighLevelGpuProgramManager& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    // A compositor rebuilt with a new generator finds the program the last one made.
    if (Ogre::HighLevelGpuProgramPtr existing = programs.getByName(name, group))
        return existing;

    Ogre::HighLevelGpuProgramPtr program = programs.createProgram(name, group, "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
    program->setSource(lightProgramSource);
    // The defines decide which parameters the program has: set them before any is asked for.
    program->setParameter("preprocessor_defines", buildCompileArguments(permutation));
    bindAutoParameters(*program->getDefaultParameters());
    return program;
}

// The light type comes from the first of POINT, SPOT and DIRECTIONAL that is set; the flags then
// follow in a fixed order. Permutation 41 gives
// "LIGHT_TYPE=LIGHT_POINT,IS_ATTENUATED,IS_SHADOW_CASTER", and if no type bit is set the value
// stays "LIGHT_".
std::string LightMaterialGeneratorImpl::buildCompileArguments(utils::Permutation permutation)
{
    std::string defines = "LIGHT_TYPE=LIGHT_";
    if (permutation.has(light_bits::POINT))
        defines += "POINT";
    else if (permutation.has(light_bits::SPOT))
        defines += "SPOT";
    else if (permutation.has(light_bits::DIRECTIONAL))
        defines += "DIRECTIONAL";
    if (permutation.has(light_bits::SPECULAR))
        defines += ",IS_SPECULAR";
    if (permutation.has(light_bits::ATTENUATED))
        defines += ",IS_ATTENUATED";
    if (permutation.has(light_bits::SHADOW_CASTER))
        defines += ",IS_SHADOW_CASTER";
    return defines;
}

void LightMaterialGeneratorImpl::bindAutoParameters(Ogre::GpuProgramParameters& parameters)
{
    // Time has its own call because it takes a real factor, here 1, unlike the table entries that
    // follow.
    if (parameters._findNamedConstantDefinition("time"))
        parameters.setNamedAutoConstantReal("time", Ogre::GpuProgramParameters::ACT_TIME, 1.0f);
    for (const AutoBinding& binding : autoBindings())
    {
        // The defines can remove uniforms, so each name is looked up first and only the ones that
        // exist are bound.
        if (parameters._findNamedConstantDefinition(binding.first))
            parameters.setNamedAutoConstant(binding.first, binding.second, 0);
    }
    for (const auto& sampler : samplerUnits())
    {
        // Each sampler is given its texture unit as an integer constant, following the unit layout
        // above.
        if (parameters._findNamedConstantDefinition(sampler.first))
            parameters.setNamedConstant(sampler.first, sampler.second);
    }
}

} // namespace deferred_shading
