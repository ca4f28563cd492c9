/*
 * Assembles final materials from three cached pieces made by the Impl: a template material, a
 * vertex program and a fragment program. Each piece is keyed by the permutation masked with its
 * own mask, so permutations that differ only outside a mask share that piece. The final material
 * is keyed by the whole value. getMaterial fetches the pieces, clones the template and points the
 * clone's first pass at the two programs.
 */
#include "engine/media/deferred_shading/MaterialGenerator.h"

#include <stdexcept>

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

namespace deferred_shading
{

MaterialGenerator::MaterialGenerator(const boost::shared_ptr<Impl>& impl, const std::string& baseName)
    : baseName(baseName), impl(impl)
{
    // The masks are read once here, so the Impl must keep them fixed for the generator's life.
    vertexShaderMask = impl->vertexShaderMask();
    fragmentShaderMask = impl->fragmentShaderMask();
    materialMask = impl->materialMask();
}

MaterialGenerator::~MaterialGenerator()
{
    // Final materials go before the templates and programs they were made from.
    materialCache.clear();
    templateMaterialCache.clear();
    fragmentShaderCache.clear();
    vertexShaderCache.clear();
}

// Example with masks 4, 63 and 36: permutation 13 keys vertex program 4, fragment program 13 and
// template 4.
std::uint32_t MaterialGenerator::key(utils::Permutation permutation, utils::Permutation mask)
{
    return static_cast<std::uint32_t>(permutation.getValue() & mask.getValue());
}

// The returned reference points into a map node. The caches only grow until the destructor, so the
// reference stays valid while the generator lives.
const Ogre::MaterialPtr& MaterialGenerator::getMaterial(utils::Permutation permutation)
{
    const std::uint32_t value = static_cast<std::uint32_t>(permutation.getValue());
    const auto found = materialCache.find(value);
    if (found != materialCache.end())
        return found->second;

    // All three pieces are made before the name lookup, so a failing Impl throws even when a
    // material of that name already exists.
    const Ogre::MaterialPtr& templateMaterial = getTemplateMaterial(permutation);
    const Ogre::GpuProgramPtr& vertexShader = getVertexShader(permutation);
    const Ogre::GpuProgramPtr& fragmentShader = getFragmentShader(permutation);

    // A compositor rebuilt with a new generator finds the material the last one made.
    const std::string name = baseName + std::to_string(value);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, templateMaterial->getGroup());
    if (material)
        return materialCache.emplace(value, material).first->second;
    // Only pass 0 of technique 0 of the clone gets the programs, which are set by name.
    material = templateMaterial->clone(name);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setFragmentProgram(fragmentShader->getName());
    pass->setVertexProgram(vertexShader->getName());
    return materialCache.emplace(value, material).first->second;
}

const Ogre::MaterialPtr& MaterialGenerator::getTemplateMaterial(utils::Permutation permutation)
{
    const std::uint32_t masked = key(permutation, materialMask);
    auto found = templateMaterialCache.find(masked);
    if (found == templateMaterialCache.end())
    {
        // The Impl sees only the masked bits. A null result throws before anything is cached, so
        // the next call for this key tries again.
        Ogre::MaterialPtr material = impl->generateTemplateMaterial(utils::Permutation(int(masked)));
        if (!material)
            throw std::runtime_error("Couldn't make the template material of permutation " + std::to_string(masked));
        found = templateMaterialCache.emplace(masked, material).first;
    }
    return found->second;
}

const Ogre::GpuProgramPtr& MaterialGenerator::getVertexShader(utils::Permutation permutation)
{
    const std::uint32_t masked = key(permutation, vertexShaderMask);
    auto found = vertexShaderCache.find(masked);
    if (found == vertexShaderCache.end())
    {
        Ogre::GpuProgramPtr program = impl->generateVertexShader(utils::Permutation(int(masked)));
        if (!program)
            throw std::runtime_error("Couldn't make the vertex program of permutation " + std::to_string(masked));
        found = vertexShaderCache.emplace(masked, program).first;
    }
    return found->second;
}

const Ogre::GpuProgramPtr& MaterialGenerator::getFragmentShader(utils::Permutation permutation)
{
    const std::uint32_t masked = key(permutation, fragmentShaderMask);
    auto found = fragmentShaderCache.find(masked);
    if (found == fragmentShaderCache.end())
    {
        Ogre::GpuProgramPtr program = impl->generateFragmentShader(utils::Permutation(int(masked)));
        if (!program)
            throw std::runtime_error("Couldn't make the fragment program of permutation " + std::to_string(masked));
        found = fragmentShaderCache.emplace(masked, program).first;
    }
    return found->second;
}

} // namespace deferred_shading
