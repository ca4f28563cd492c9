/*
 * Reads a game material's deferred pass into texture units sorted by role, the permutation bits
 * those units imply, and the pass's colours, shininess and culling, then writes them onto a
 * generated pass. inspect must run first: it fills units and permutation, which apply then copies
 * in role order to match the generator's sampler order. The factory returns properties already
 * inspected.
 */
#include "engine/media/game_shading/TolvekPassProperties.h"

#include <OgreLogManager.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include "engine/media/game_shading/GBufferBits.h"

namespace tolvek_deferred_shading
{

// Indexed by Role; these names are both the source pass's texture unit names and the generated
// sampler uniforms.
const std::array<std::string, TolvekPassProperties::ROLE_COUNT> TolvekPassProperties::UNIT_NAMES = {
    "diffuseMap",       "normalMap",      "specularMap",      "emissiveMap",    "decalDiffuseMap",
    "decalNormalMap",   "decalSpecularMap", "decalDiffuseMap2", "decalNormalMap2", "decalSpecularMap2"};

namespace
{

using namespace gbuffer_bits;

// The bit each role sets, and the extra bit of a two-channel normal map.
const int ROLE_BITS[TolvekPassProperties::ROLE_COUNT] = {
    0, NORMAL_MAP, SPECULAR_MAP, EMISSIVE_MAP, DECAL_DIFFUSE_MAP, DECAL_NORMAL_MAP, DECAL_SPECULAR_MAP,
    DECAL_DIFFUSE_MAP2, DECAL_NORMAL_MAP2, DECAL_SPECULAR_MAP2};
// Only the three normal-map roles have a two-channel variant, so only they get a second bit.
const int TWO_CHANNEL_BITS[TolvekPassProperties::ROLE_COUNT] = {
    0, NORMAL_MAP_TWO_CHANNEL, 0, 0, 0, DECAL_NORMAL_MAP_TWO_CHANNEL, 0, 0, DECAL_NORMAL_MAP2_TWO_CHANNEL, 0};
// A texture whose name contains this text anywhere, e.g. "rock_n.dds", is read as a two-channel
// normal map.
const std::string TWO_CHANNEL_MARK = ".dds";

} // namespace

void TolvekPassProperties::inspect(Ogre::Pass* source)
{
    for (Ogre::TextureUnitState* unit : source->getTextureUnitStates())
    {
        for (int role = 0; role < ROLE_COUNT; ++role)
        {
            // Units whose name matches no role are ignored; if two units share a role name, the
            // later one replaces the earlier in units.
            if (unit->getName() == UNIT_NAMES[role])
                remember(Role(role), unit);
        }
    }
    // Runs after every unit is recorded, since it checks whether the decal diffuse maps were found
    // at all.
    dropOrphanDecalMaps();
    if (!units[DIFFUSE])
        Ogre::LogManager::getSingleton().logWarning("The deferred pass of the material \"" +
                                                    source->getParent()->getParent()->getName() +
                                                    "\" has no diffuseMap: its albedo reads black");
    ambient = source->getAmbient();
    diffuse = source->getDiffuse();
    specular = source->getSpecular();
    shininess = source->getShininess();
    cullingMode = source->getCullingMode();
}

void TolvekPassProperties::remember(Role role, Ogre::TextureUnitState* unit)
{
    units[role] = unit;
    permutation.add(ROLE_BITS[role]);
    if (TWO_CHANNEL_BITS[role] && unit->getTextureName().find(TWO_CHANNEL_MARK) != std::string::npos)
        permutation.add(TWO_CHANNEL_BITS[role]);
}

// Example: a pass with decalNormalMap but no decalDiffuseMap loses that unit and its bits, so the
// generator emits no decal normal code and apply copies nothing for it.
void TolvekPassProperties::dropOrphanDecalMaps()
{
    if (!units[DECAL_DIFFUSE])
    {
        units[DECAL_NORMAL] = units[DECAL_SPECULAR] = nullptr;
        permutation.remove(DECAL_NORMAL_MAP | DECAL_NORMAL_MAP_TWO_CHANNEL | DECAL_SPECULAR_MAP);
    }
    if (!units[DECAL_DIFFUSE2])
    {
        units[DECAL_NORMAL2] = units[DECAL_SPECULAR2] = nullptr;
        permutation.remove(DECAL_NORMAL_MAP2 | DECAL_NORMAL_MAP2_TWO_CHANNEL | DECAL_SPECULAR_MAP2);
    }
}

void TolvekPassProperties::apply(Ogre::Pass* generated)
{
    // Without a diffuse map the template's empty unit stays: the albedo reads black.
    if (units[DIFFUSE])
        *generated->getTextureUnitState(0) = *units[DIFFUSE];
    // next packs the present units after the diffuse unit in role order, as samplerNames does.
    // Example: normal and emissive maps go to units 1 and 2. The generated pass must be the
    // template of this permutation, or the indices miss.
    unsigned short next = 1;
    for (int role = NORMAL; role < ROLE_COUNT; ++role)
    {
        if (units[role])
            *generated->getTextureUnitState(next++) = *units[role];
    }
    generated->setAmbient(ambient);
    generated->setDiffuse(diffuse);
    generated->setSpecular(specular);
    generated->setShininess(shininess);
    generated->setCullingMode(cullingMode);
    // The G-buffer programs do no lighting, so fixed-function lighting stays off as in the
    // template.
    generated->setLightingEnabled(false);
}

boost::shared_ptr<deferred_shading::PassProperties> TolvekPassPropertiesFactory::create(Ogre::Pass* source)
{
    boost::shared_ptr<deferred_shading::PassProperties> properties(new TolvekPassProperties());
    properties->inspect(source);
    return properties;
}

} // namespace tolvek_deferred_shading
