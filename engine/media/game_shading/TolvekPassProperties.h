#pragma once

#include <array>
#include <string>

#include <OgreColourValue.h>
#include <OgreCommon.h>

#include "engine/media/deferred_shading/PassProperties.h"

namespace Ogre
{
class TextureUnitState;
}

namespace tolvek_deferred_shading
{

// A "deferred" pass of the game's materials: its texture units by role name,
// colours, shininess and culling.
class TolvekPassProperties : public deferred_shading::PassProperties
{
public:
    // The roles in the order of the generated pass's texture units.
    enum Role
    {
        DIFFUSE,
        NORMAL,
        SPECULAR,
        EMISSIVE,
        DECAL_DIFFUSE,
        DECAL_NORMAL,
        DECAL_SPECULAR,
        DECAL_DIFFUSE2,
        DECAL_NORMAL2,
        DECAL_SPECULAR2,
        ROLE_COUNT
    };
    static const std::array<std::string, ROLE_COUNT> UNIT_NAMES;

    void inspect(Ogre::Pass* source) override;
    void apply(Ogre::Pass* generated) override;

private:
    void remember(Role role, Ogre::TextureUnitState* unit);
    // A decal's normal and specular maps blend by its diffuse alpha: without it they are left out.
    void dropOrphanDecalMaps();

    std::array<Ogre::TextureUnitState*, ROLE_COUNT> units{};
    Ogre::ColourValue ambient = Ogre::ColourValue::White;
    Ogre::ColourValue diffuse = Ogre::ColourValue::White;
    Ogre::ColourValue specular = Ogre::ColourValue::White;
    float shininess = 0;
    Ogre::CullingMode cullingMode = Ogre::CULL_CLOCKWISE;
};

class TolvekPassPropertiesFactory : public deferred_shading::PassPropertiesFactory
{
public:
    boost::shared_ptr<deferred_shading::PassProperties> create(Ogre::Pass* source) override;
};

} // namespace tolvek_deferred_shading
