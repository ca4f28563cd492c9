/*
 * Answers the material manager when a material has no technique for the G-buffer scheme. It takes
 * the material's best technique under the default scheme, rebuilds each pass named "deferred" as a
 * copy of a generated G-buffer pass with the source's properties applied, and copies every other
 * pass into a technique of the NoGBuffer scheme. It then overwrites every source pass with the
 * first pass of the "Blank" material. If the source technique or the Blank pass is missing, it
 * only logs, and the material is left unsplit.
 */
#include "engine/media/deferred_shading/GBufferSchemeHandler.h"

#include <vector>

#include <OgreLogManager.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include "engine/media/deferred_shading/GBufferMaterialGenerator.h"
#include "engine/media/deferred_shading/PassProperties.h"

namespace deferred_shading
{

const std::string GBufferSchemeHandler::DEFERRED_PASS_NAME = "deferred";
const std::string GBufferSchemeHandler::BLANK_MATERIAL = "Blank";
const std::string GBufferSchemeHandler::NO_GBUFFER_SCHEME = "NoGBuffer";
const std::string GBufferSchemeHandler::REFRACTION_UNIT = "deferredRefractionMap";

namespace
{
const std::string REFRACTION_COMPOSITOR = "NonDeferredPass";
const std::string REFRACTION_TEXTURE = "deferred_frame";
} // namespace

GBufferSchemeHandler::GBufferSchemeHandler(const boost::shared_ptr<MaterialGenerator::Impl>& generatorImpl,
                                           const boost::shared_ptr<PassPropertiesFactory>& passPropertiesFactory)
    : generator(new GBufferMaterialGenerator(generatorImpl)), passPropertiesFactory(passPropertiesFactory)
{
}

GBufferSchemeHandler::~GBufferSchemeHandler() = default;

Ogre::Technique* GBufferSchemeHandler::handleSchemeNotFound(unsigned short, const Ogre::String& schemeName,
                                                            Ogre::Material* material, unsigned short lodIndex,
                                                            const Ogre::Renderable* renderable)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const std::string activeScheme = materials.getActiveScheme();
    // The scheme is switched to the default only for this lookup, so that getBestTechnique returns
    // the technique drawn outside the G-buffer; the caller's scheme is then restored.
    materials.setActiveScheme(Ogre::MaterialManager::DEFAULT_SCHEME_NAME);
    Ogre::Technique* source = material->getBestTechnique(lodIndex, renderable);
    materials.setActiveScheme(activeScheme);

    Ogre::MaterialPtr blank = materials.getByName(BLANK_MATERIAL, Ogre::RGN_AUTODETECT);
    if (!source || !blank || !blank->getTechnique(0) || !blank->getTechnique(0)->getPass(0))
    {
        // Asked again next frame; the material is drawn as it stands meanwhile.
        Ogre::LogManager::getSingleton().logError("Couldn't split the material \"" + material->getName() +
                                                  "\" for the G-buffer: no technique or no \"Blank\" material");
        return nullptr;
    }
    Ogre::Pass* blankPass = blank->getTechnique(0)->getPass(0);

    // Both new techniques are added to the material itself; when no pass is named "deferred", the
    // G-buffer technique stays empty.
    Ogre::Technique* gBufferTechnique = material->createTechnique();
    gBufferTechnique->setSchemeName(schemeName);
    Ogre::Technique* forwardTechnique = material->createTechnique();
    forwardTechnique->setSchemeName(NO_GBUFFER_SCHEME);

    for (Ogre::Pass* pass : source->getPasses())
    {
        if (pass->getName() == DEFERRED_PASS_NAME)
            addGBufferPass(gBufferTechnique, pass);
        else
            addForwardPass(forwardTechnique, pass);
    }
    // The passes are blanked only after the loop above has copied them. For example, a technique
    // with a "deferred" pass and a "glow" pass ends with one G-buffer pass, one NoGBuffer pass,
    // and two copies of Blank's pass in the source.
    for (Ogre::Pass* pass : source->getPasses())
        *pass = *blankPass;
    // Null is returned on success as well; the techniques made above are not handed back from this
    // call.
    return nullptr;
}

void GBufferSchemeHandler::addGBufferPass(Ogre::Technique* gBufferTechnique, Ogre::Pass* source)
{
    // The properties pick the permutation of the generated material and are applied after the
    // copy, since the copy would otherwise overwrite the values they set.
    const boost::shared_ptr<PassProperties> properties = passPropertiesFactory->create(source);
    const Ogre::MaterialPtr& generated = generator->getMaterial(properties->getPermutation());
    Ogre::Pass* pass = gBufferTechnique->createPass();
    *pass = *generated->getTechnique(0)->getPass(0);
    properties->apply(pass);
}

void GBufferSchemeHandler::addForwardPass(Ogre::Technique* forwardTechnique, Ogre::Pass* source)
{
    Ogre::Pass* pass = forwardTechnique->createPass();
    *pass = *source;
    Ogre::TextureUnitState* refraction = pass->getTextureUnitState(REFRACTION_UNIT);
    if (!refraction)
        return;
    // The unit is pointed at the "deferred_frame" texture of the NonDeferredPass compositor, with
    // index 0, so forward passes sample the frame the deferred passes produced.
    refraction->setContentType(Ogre::TextureUnitState::CONTENT_COMPOSITOR);
    refraction->setCompositorReference(REFRACTION_COMPOSITOR, REFRACTION_TEXTURE, 0);
}

} // namespace deferred_shading
