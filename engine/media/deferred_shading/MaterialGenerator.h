#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <OgreGpuProgram.h>
#include <OgreMaterial.h>

#include "engine/core/utils/Permutation.h"

namespace deferred_shading
{

// Builds shader variants on demand from a permutation and caches every piece,
// so each program, template and final material is made once per run.
class MaterialGenerator
{
public:
    // What the bits mean and how programs and templates are made.
    class Impl
    {
    public:
        virtual utils::Permutation vertexShaderMask() = 0;
        virtual utils::Permutation fragmentShaderMask() = 0;
        virtual utils::Permutation materialMask() = 0;
        // Each receives a permutation already masked with its own mask.
        virtual Ogre::GpuProgramPtr generateVertexShader(utils::Permutation permutation) = 0;
        virtual Ogre::GpuProgramPtr generateFragmentShader(utils::Permutation permutation) = 0;
        virtual Ogre::MaterialPtr generateTemplateMaterial(utils::Permutation permutation) = 0;
        virtual ~Impl() = default;
    };

    explicit MaterialGenerator(const boost::shared_ptr<Impl>& impl, const std::string& baseName = "");
    virtual ~MaterialGenerator();

    MaterialGenerator(const MaterialGenerator&) = delete;
    MaterialGenerator& operator=(const MaterialGenerator&) = delete;

    const Ogre::MaterialPtr& getMaterial(utils::Permutation permutation);

    const std::string& getBaseName() const { return baseName; }

protected:
    const Ogre::MaterialPtr& getTemplateMaterial(utils::Permutation permutation);
    const Ogre::GpuProgramPtr& getVertexShader(utils::Permutation permutation);
    const Ogre::GpuProgramPtr& getFragmentShader(utils::Permutation permutation);

private:
    typedef std::map<std::uint32_t, Ogre::GpuProgramPtr> ProgramCache;
    typedef std::map<std::uint32_t, Ogre::MaterialPtr> MaterialCache;

    static std::uint32_t key(utils::Permutation permutation, utils::Permutation mask);

    std::string baseName;
    utils::Permutation vertexShaderMask;
    utils::Permutation fragmentShaderMask;
    utils::Permutation materialMask;
    boost::shared_ptr<Impl> impl;
    ProgramCache vertexShaderCache;
    ProgramCache fragmentShaderCache;
    MaterialCache templateMaterialCache;
    MaterialCache materialCache;
};

} // namespace deferred_shading
