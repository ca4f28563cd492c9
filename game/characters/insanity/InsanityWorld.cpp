/*
 * Answers InsanityWorld's questions from the live stage. Survivors and the monster come from the
 * character handler, sight lines from the collision tester, and the view from the Ogre camera; the
 * monster-in-view picture is switched through a compositor. A null collision tester makes every
 * line count as clear, a null camera gives the origin looking down −Z, and a null compositor turns
 * the switch into a no-op.
 */
#include "game/characters/insanity/InsanityWorld.h"

#include "game/characters/statue/StatueModes.h"

#include <OgreCamera.h>
#include <OgreCompositorInstance.h>

#include "engine/world/generic_game/Conversions.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/ClearLine.h"
#include "game/characters/survivors/Human.h"
#include "game/protocol/HumanInfo.h"
#include "game/characters/spectrum/Spectrum.h"
#include "game/characters/statue/Statue.h"

namespace tolvek
{


StageInsanityWorld::StageInsanityWorld(boost::shared_ptr<CharacterHandler> characterHandler,
                                       boost::shared_ptr<physics::CollisionTester> collisionTester,
                                       Ogre::Camera* camera, Ogre::CompositorInstance* monsterInFov)
    : characterHandler(characterHandler), collisionTester(collisionTester), camera(camera),
      monsterInFov(monsterInFov)
{
}

bool StageInsanityWorld::isFlashlightOn(const Human& local) const
{
    // Reads the flashlight from the survivor's info record, not from the light object.
    return local.getInfo()->flashlightOn;
}

std::vector<float> StageInsanityWorld::survivorsInSight(const Human& local) const
{
    // Every survivor's collision object, the local one included, is handed to clearLine along with
    // the two ends.
    std::vector<const btCollisionObject*> survivors;
    for (const auto& entry : characterHandler->getHumans())
        survivors.push_back(entry.second->getActor()->getCollisionObject().get());
    const algebra::Vector3d here = local.getActor()->getPosition();
    std::vector<float> distances;
    for (const auto& entry : characterHandler->getHumans())
    {
        // The local survivor is skipped by address.
        if (entry.second.get() == &local)
            continue;
        const algebra::Vector3d there = entry.second->getActor()->getPosition();
        if (!collisionTester || clearLine(*collisionTester, here, there, survivors))
            distances.push_back((there - here).length());
    }
    return distances;
}

InsanityWorld::MonsterFacts StageInsanityWorld::getMonster() const
{
    MonsterFacts facts;
    const boost::shared_ptr<Monster> monster = characterHandler->getMonster();
    // Without a monster, the default facts report it as not present.
    if (!monster)
        return facts;
    facts.present = true;
    facts.position = monster->getActor()->getPosition();
    facts.statue = monster->getKind() == Monster::STATUE;
    // Kinds other than Spectrum and Statue always frighten. A Spectrum frightens only when its
    // ghost is physical, and a Statue only in DESTROYER mode.
    facts.frightening = true;
    if (const auto* spectrum = dynamic_cast<const Spectrum*>(monster.get()))
        facts.frightening = spectrum->getGhost().isPhysical();
    else if (const auto* statue = dynamic_cast<const Statue*>(monster.get()))
        facts.frightening = statue->getMode() == DESTROYER;
    return facts;
}

algebra::Vector3d StageInsanityWorld::getCameraPosition() const
{
    return camera ? generic_game::toVector3d(camera->getDerivedPosition()) : algebra::Vector3d();
}

algebra::Vector3d StageInsanityWorld::getCameraDirection() const
{
    return camera ? generic_game::toVector3d(camera->getDerivedDirection()) : algebra::Vector3d(0, 0, -1);
}

bool StageInsanityWorld::isLineClear(const algebra::Vector3d& from, const algebra::Vector3d& to) const
{
    return !collisionTester || clearLine(*collisionTester, from, to);
}

algebra::Vector3d StageInsanityWorld::getPosition(const Human& human) const
{
    return human.getActor()->getPosition();
}

void StageInsanityWorld::showMonsterInFov(bool shown)
{
    if (monsterInFov)
        monsterInFov->setEnabled(shown);
}

} // namespace tolvek
