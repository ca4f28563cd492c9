/*
 * Turns a permutation of G-buffer feature bits into GLSL vertex and fragment source, the GPU
 * programs built from it, and a template material whose texture units line up with the fragment
 * program's samplers. samplerNames fixes one order, diffuse first and then each present role, that
 * the template's units, the sampler uniforms and TolvekPassProperties::apply all follow. Programs
 * and materials are named by the permutation's number and reused when one of that name already
 * exists, so each permutation is written and compiled once.
 */
#include "engine/media/game_shading/TolvekMaterialGeneratorImpl.h"

#include <sstream>
#include <vector>

#include <OgreGpuProgramParams.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

#include "engine/media/game_shading/GBufferBits.h"
#include "engine/media/game_shading/TolvekPassProperties.h"

namespace tolvek_deferred_shading
{

using namespace gbuffer_bits;

namespace
{

const std::string GLSL_VERSION = "#version 120\n";
// The bits that add a texture unit, in unit order after the diffuse map.
const int UNIT_BITS[] = {NORMAL_MAP, SPECULAR_MAP, EMISSIVE_MAP, DECAL_DIFFUSE_MAP, DECAL_NORMAL_MAP,
                         DECAL_SPECULAR_MAP, DECAL_DIFFUSE_MAP2, DECAL_NORMAL_MAP2, DECAL_SPECULAR_MAP2};

// A value with its top bit set prints as a large positive number instead of a negative one, so
// names stay digits only.
std::string number(utils::Permutation permutation)
{
    return std::to_string(static_cast<unsigned>(permutation.getValue()));
}

const std::string& defaultGroup()
{
    return Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
}

// Shared by both programs so the vertex outputs and fragment inputs always match; uv1, uv2 and the
// tangent frame appear only with the bits that use them.
void writeVaryings(std::ostream& text, utils::Permutation p)
{
    text << "varying vec3 position_VS;\n"
         << "varying vec2 uv0;\n";
    if (p.has(DECAL_DIFFUSE_MAP))
        text << "varying vec2 uv1;\n";
    if (p.has(DECAL_DIFFUSE_MAP2))
        text << "varying vec2 uv2;\n";
    text << "varying vec3 normal_VS;\n";
    if (p.has(NORMAL_MAP))
        text << "varying vec3 tangent_VS;\n"
             << "varying vec3 binormal_VS;\n";
}

// A tangent-space normal from a map, rgb or in the two-channel layout.
std::string readNormal(const std::string& sampler, const std::string& uv, bool twoChannel)
{
    // The two-channel form reconstructs z in the shader; the rgb form maps [0,1] to [-1,1], so a
    // texel of 0.5 gives 0.0.
    if (twoChannel)
        return "twoChannelNormal(texture2D(" + sampler + ", " + uv + "))";
    return "texture2D(" + sampler + ", " + uv + ").rgb * 2.0 - 1.0";
}

Ogre::HighLevelGpuProgramPtr makeProgram(const std::string& name, Ogre::GpuProgramType type, const std::string& source)
{
    Ogre::HighLevelGpuProgramManager& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    // An existing program is returned as is, and its source is not rewritten.
    if (Ogre::HighLevelGpuProgramPtr existing = programs.getByName(name, defaultGroup()))
        return existing;
    Ogre::HighLevelGpuProgramPtr program = programs.createProgram(name, defaultGroup(), "glsl", type);
    program->setSource(source);
    return program;
}

void bindAuto(const Ogre::GpuProgramParametersSharedPtr& parameters, const std::string& name,
              Ogre::GpuProgramParameters::AutoConstantType type, size_t extra = 0)
{
    // Uniforms the compiled program does not report are skipped instead of set.
    if (parameters->_findNamedConstantDefinition(name))
        parameters->setNamedAutoConstant(name, type, extra);
}

} // namespace

std::vector<std::string> TolvekMaterialGeneratorImpl::samplerNames(utils::Permutation permutation)
{
    // Diffuse is always the first sampler. Each later bit maps to the role after the previous one,
    // and role advances even for absent bits, so UNIT_BITS must list the bits in Role order.
    // Example: NORMAL_MAP | EMISSIVE_MAP gives diffuseMap, normalMap, emissiveMap.
    std::vector<std::string> names{TolvekPassProperties::UNIT_NAMES[TolvekPassProperties::DIFFUSE]};
    int role = TolvekPassProperties::NORMAL;
    for (int bit : UNIT_BITS)
    {
        if (permutation.has(bit))
            names.push_back(TolvekPassProperties::UNIT_NAMES[role]);
        ++role;
    }
    return names;
}

std::string TolvekMaterialGeneratorImpl::writeVertexProgram(utils::Permutation p)
{
    std::ostringstream text;
    text << GLSL_VERSION << "attribute vec4 vertex;\n"
         << "attribute vec3 normal;\n";
    if (p.has(NORMAL_MAP))
        text << "attribute vec4 tangent;\n";
    text << "uniform mat4 worldView;\n"
         << "uniform mat4 worldViewProj;\n";
    writeVaryings(text, p);
    text << "void main()\n{\n"
         << "    gl_Position = worldViewProj * vertex;\n"
         << "    position_VS = (worldView * vertex).xyz;\n"
         << "    uv0 = gl_MultiTexCoord0.xy;\n";
    if (p.has(DECAL_DIFFUSE_MAP))
        text << "    uv1 = gl_MultiTexCoord1.xy;\n";
    if (p.has(DECAL_DIFFUSE_MAP2))
        text << "    uv2 = gl_MultiTexCoord2.xy;\n";
    text << "    normal_VS = (worldView * vec4(normal, 0.0)).xyz;\n";
    // The binormal's sign comes from tangent.w, so mirrored UVs get a flipped binormal.
    if (p.has(NORMAL_MAP))
        text << "    tangent_VS = (worldView * vec4(tangent.xyz, 0.0)).xyz;\n"
             << "    binormal_VS = -tangent.w * cross(tangent_VS, normal_VS);\n";
    text << "}\n";
    return text.str();
}

std::string TolvekMaterialGeneratorImpl::writeFragmentProgram(utils::Permutation p)
{
    std::ostringstream text;
    text << GLSL_VERSION;
    writeVaryings(text, p);
    text << "uniform vec4 diffuseColor;\n"
         << "uniform float farDistance;\n"
         << "uniform float shininess;\n"
         << "uniform vec4 custom;\n";
    for (const std::string& sampler : samplerNames(p))
        text << "uniform sampler2D " << sampler << ";\n";
    // The helper keeps x and y from the texel's alpha and green channels and rebuilds z as sqrt(1
    // - x*x - y*y); max(0.0, ...) keeps rounding from giving a negative root. Example: x 0.6, y 0
    // gives z 0.8.
    if (p.has(NORMAL_MAP_TWO_CHANNEL | DECAL_NORMAL_MAP_TWO_CHANNEL | DECAL_NORMAL_MAP2_TWO_CHANNEL))
        text << "vec3 twoChannelNormal(vec4 texel)\n{\n"
             << "    vec3 n = vec3(texel.a, texel.g, texel.g) * 2.0 - 1.0;\n"
             << "    n.z = sqrt(max(0.0, 1.0 - n.x * n.x - n.y * n.y));\n"
             << "    return n;\n}\n";
    text << "void main()\n{\n"
         << "    vec4 gBuffer0;\n    vec4 gBuffer1;\n    vec4 gBuffer2;\n"
         << "    gBuffer0.rgb = texture2D(diffuseMap, uv0).rgb;\n";
    // Each decal layer blends over the colour below by its own alpha; d1 and d2 are also the blend
    // weights for the decal normal and specular lines further down.
    if (p.has(DECAL_DIFFUSE_MAP))
        text << "    vec4 d1 = texture2D(decalDiffuseMap, uv1);\n"
             << "    gBuffer0.rgb = mix(gBuffer0.rgb, d1.rgb, d1.a);\n";
    if (p.has(DECAL_DIFFUSE_MAP2))
        text << "    vec4 d2 = texture2D(decalDiffuseMap2, uv2);\n"
             << "    gBuffer0.rgb = mix(gBuffer0.rgb, d2.rgb, d2.a);\n";
    text << "    gBuffer0.rgb *= diffuseColor.rgb;\n"
         << "    gBuffer0.a = length(position_VS) / farDistance;\n";
    if (p.has(NORMAL_MAP))
    {
        text << "    mat3 frame = mat3(normalize(tangent_VS), normalize(binormal_VS), normalize(normal_VS));\n"
             << "    gBuffer1.rgb = frame * (" << readNormal("normalMap", "uv0", p.has(NORMAL_MAP_TWO_CHANNEL))
             << ");\n";
        // The decal normal and specular lines use d1 and uv1 from the decal diffuse block;
        // TolvekPassProperties drops their bits when the decal diffuse map is missing.
        if (p.has(DECAL_NORMAL_MAP))
            text << "    gBuffer1.rgb = mix(gBuffer1.rgb, frame * ("
                 << readNormal("decalNormalMap", "uv1", p.has(DECAL_NORMAL_MAP_TWO_CHANNEL)) << "), d1.a);\n";
        if (p.has(DECAL_NORMAL_MAP2))
            text << "    gBuffer1.rgb = mix(gBuffer1.rgb, frame * ("
                 << readNormal("decalNormalMap2", "uv2", p.has(DECAL_NORMAL_MAP2_TWO_CHANNEL)) << "), d2.a);\n";
    }
    else
        text << "    gBuffer1.rgb = normalize(normal_VS);\n";
    if (p.has(SPECULAR_MAP))
    {
        text << "    gBuffer1.a = texture2D(specularMap, uv0).g;\n";
        if (p.has(DECAL_SPECULAR_MAP))
            text << "    gBuffer1.a = mix(gBuffer1.a, texture2D(decalSpecularMap, uv1).g, d1.a);\n";
        if (p.has(DECAL_SPECULAR_MAP2))
            text << "    gBuffer1.a = mix(gBuffer1.a, texture2D(decalSpecularMap2, uv2).g, d2.a);\n";
    }
    else
        text << "    gBuffer1.a = 1.0;\n";
    // Specular intensity keeps the fraction while shininess is stored in whole steps of 10, at
    // least 10. Example: specular 0.5, shininess 37 gives floor(3.7) = 3, so 30 and 30.5 in all;
    // shininess 5 gives 10.5.
    text << "    gBuffer1.a += max(10.0, 10.0 * floor(shininess / 10.0));\n";
    if (p.has(EMISSIVE_MAP))
        text << "    gBuffer2.rgb = texture2D(emissiveMap, uv0).rgb;\n";
    else
        text << "    gBuffer2.rgb = vec3(0.0);\n";
    // The renderable's custom parameter 0 lands in target 2's alpha through ACT_CUSTOM index 0
    // below.
    text << "    gBuffer2.a = custom.x;\n"
         << "    gl_FragData[0] = gBuffer0;\n"
         << "    gl_FragData[1] = gBuffer1;\n"
         << "    gl_FragData[2] = gBuffer2;\n"
         << "}\n";
    return text.str();
}

Ogre::MaterialPtr TolvekMaterialGeneratorImpl::generateTemplateMaterial(utils::Permutation permutation)
{
    const std::string name = "Material_" + number(permutation);
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (Ogre::MaterialPtr existing = materials.getByName(name, defaultGroup()))
        return existing;
    // The template's units are blanks named after the samplers; TolvekPassProperties::apply
    // overwrites them in the same order with a real material's units.
    Ogre::MaterialPtr material = materials.create(name, defaultGroup());
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setName("Pass_" + number(permutation));
    pass->setLightingEnabled(false);
    for (const std::string& sampler : samplerNames(permutation))
        pass->createTextureUnitState()->setName(sampler);
    return material;
}

Ogre::GpuProgramPtr TolvekMaterialGeneratorImpl::generateVertexShader(utils::Permutation permutation)
{
    // Source is written before the name lookup, so it is produced even when makeProgram then
    // returns an existing program.
    Ogre::HighLevelGpuProgramPtr program =
        makeProgram("VP_" + number(permutation), Ogre::GPT_VERTEX_PROGRAM, writeVertexProgram(permutation));
    const Ogre::GpuProgramParametersSharedPtr parameters = program->getDefaultParameters();
    bindAuto(parameters, "worldView", Ogre::GpuProgramParameters::ACT_WORLDVIEW_MATRIX);
    bindAuto(parameters, "worldViewProj", Ogre::GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX);
    program->load();
    return program;
}

Ogre::GpuProgramPtr TolvekMaterialGeneratorImpl::generateFragmentShader(utils::Permutation permutation)
{
    Ogre::HighLevelGpuProgramPtr program =
        makeProgram("FP_" + number(permutation), Ogre::GPT_FRAGMENT_PROGRAM, writeFragmentProgram(permutation));
    const Ogre::GpuProgramParametersSharedPtr parameters = program->getDefaultParameters();
    bindAuto(parameters, "diffuseColor", Ogre::GpuProgramParameters::ACT_SURFACE_DIFFUSE_COLOUR);
    bindAuto(parameters, "farDistance", Ogre::GpuProgramParameters::ACT_FAR_CLIP_DISTANCE);
    bindAuto(parameters, "shininess", Ogre::GpuProgramParameters::ACT_SURFACE_SHININESS);
    bindAuto(parameters, "custom", Ogre::GpuProgramParameters::ACT_CUSTOM, 0);
    // GLSL samplers take their texture unit from a uniform.
    int unit = 0;
    // A sampler's unit is its index in samplerNames. unit advances even when the compiler dropped
    // a sampler uniform, so later samplers still match their texture units.
    for (const std::string& sampler : samplerNames(permutation))
    {
        if (parameters->_findNamedConstantDefinition(sampler))
            parameters->setNamedConstant(sampler, unit);
        ++unit;
    }
    // Loading comes after the bindings so the program is built with its default parameters set.
    program->load();
    return program;
}

} // namespace tolvek_deferred_shading
