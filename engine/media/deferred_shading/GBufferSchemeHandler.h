#pragma once

#include <boost/shared_ptr.hpp>
#include <OgreMaterialManager.h>

#include "engine/media/deferred_shading/MaterialGenerator.h"

namespace deferred_shading
{

class GBufferMaterialGenerator;
class PassPropertiesFactory;

// Splits a material, the first time it is drawn into the G-buffer, into a
// generated G-buffer technique for its "deferred" passes and a forward
// technique for the rest; its default technique then draws nothing.
class GBufferSchemeHandler : public Ogre::MaterialManager::Listener
{
public:
    static const std::string DEFERRED_PASS_NAME;
    static const std::string BLANK_MATERIAL;
    static const std::string NO_GBUFFER_SCHEME;
    static const std::string REFRACTION_UNIT;

    GBufferSchemeHandler(const boost::shared_ptr<MaterialGenerator::Impl>& generatorImpl,
                         const boost::shared_ptr<PassPropertiesFactory>& passPropertiesFactory);
    ~GBufferSchemeHandler() override;

    Ogre::Technique* handleSchemeNotFound(unsigned short schemeIndex, const Ogre::String& schemeName,
                                          Ogre::Material* material, unsigned short lodIndex,
                                          const Ogre::Renderable* renderable) override;

private:
    void addGBufferPass(Ogre::Technique* gBufferTechnique, Ogre::Pass* source);
    static void addForwardPass(Ogre::Technique* forwardTechnique, Ogre::Pass* source);

    boost::shared_ptr<GBufferMaterialGenerator> generator;
    boost::shared_ptr<PassPropertiesFactory> passPropertiesFactory;
};

} // namespace deferred_shading
