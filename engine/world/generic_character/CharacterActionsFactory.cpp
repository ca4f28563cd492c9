/*
 * Builds every action of one character from its shared data and clip names, then chains them with
 * signals. A successful jump runs the fall, and the fall's landing runs the land. The fall is
 * registered with the fall system so that it is polled. All actions share the same CharacterData,
 * so they see each other's posture flags. The jump and stand strengths, the crouch box and the
 * collision tester are fixed at creation.
 */
#include "engine/world/generic_character/CharacterActionsFactory.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/world/generic_character/CharacterAnimationNames.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/Crouch.h"
#include "engine/world/generic_character/Fall.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/generic_character/Idle.h"
#include "engine/world/generic_character/Jump.h"
#include "engine/world/generic_character/Land.h"
#include "engine/world/generic_character/Move.h"
#include "engine/world/generic_character/Stand.h"
#include "engine/world/old_entities/Actor.h"

namespace generic_character
{

namespace
{

// Measures the actor's shape as it is when the factory runs, so the crouch box is taken from that
// shape.
boost::shared_ptr<btConvexShape> makeCrouchBox(const old_entities::Actor& actor)
{
    btTransform identity;
    identity.setIdentity();
    btVector3 min;
    btVector3 max;
    // Uses an identity transform so that the box spans the shape's own local extents, whatever the
    // actor's pose.
    actor.getCurrentShape()->getAabb(identity, min, max);
    const btVector3 size = max - min;
    // btBoxShape takes half extents, hence the factors of 0.5. Example: a shape 1 wide, 1.8 tall
    // and 1 deep gives half extents 0.5, 0.54 and 0.5, which is a box 1.08 tall.
    return boost::shared_ptr<btConvexShape>(new btBoxShape(
        btVector3(0.5f * size.x(), 0.5f * CharacterActionsFactory::CROUCH_HEIGHT_SHARE * size.y(),
                  0.5f * size.z())));
}

} // namespace

CharacterActionsFactory::CharacterActionsFactory(boost::shared_ptr<FallSystem> fallSystem,
                                                 boost::shared_ptr<physics::CollisionTester> collisionTester)
    : fallSystem(fallSystem), collisionTester(collisionTester)
{
}

boost::shared_ptr<CharacterActions> CharacterActionsFactory::create(boost::shared_ptr<CharacterData> data,
                                                                    boost::shared_ptr<CharacterAnimationNames> names)
{
    // Both names and data must be non-null; they are dereferenced here and below.
    const CharacterAnimationNames& n = *names;
    boost::shared_ptr<CharacterActions> actions(new CharacterActions());
    actions->idle.reset(new Idle(data, n.idle));
    actions->crouchedIdle.reset(new Idle(data, n.crouchedIdle));
    actions->move.reset(new Move(data, n.move, n.moveRight, n.moveLeft, n.moveSidewaysRight, n.moveSidewaysLeft,
                                 data->moveSpeed));
    actions->crouchedMove.reset(new Move(data, n.crouchedMove, n.crouchedMoveRight, n.crouchedMoveLeft,
                                         n.crouchedMoveSidewaysRight, n.crouchedMoveSidewaysLeft,
                                         data->crouchedMoveSpeed));
    actions->fastMove.reset(new Move(data, n.fastMove, n.fastMoveRight, n.fastMoveLeft, n.fastMoveSidewaysRight,
                                     n.fastMoveSidewaysLeft, data->fastMoveSpeed));
    actions->crouchedFastMove.reset(new Move(data, n.crouchedFastMove, n.crouchedFastMoveRight,
                                             n.crouchedFastMoveLeft, n.crouchedFastMoveSidewaysRight,
                                             n.crouchedFastMoveSidewaysLeft, data->crouchedFastMoveSpeed));
    // The crouch box depends on the actor's current shape, so data->actor must already hold the
    // standing shape.
    actions->crouch.reset(new Crouch(data, n.crouch, makeCrouchBox(*data->actor)));
    actions->stand.reset(new Stand(data, n.stand, collisionTester));

    actions->jump.reset(new Jump(data, n.jump, JUMP_STRENGTH));
    actions->fall.reset(new Fall(data, n.fall));
    // Fall must exist before this connect, and land before the next one. The bound shared pointers
    // keep fall alive through jump and land alive through fall.
    actions->jump->connectJumped(actions->fall);
    actions->land.reset(new Land(data, n.land));
    actions->fall->connectLanded(actions->land);

    // From here on, each system update calls the fall's update, which polls the ground.
    fallSystem->add(actions->fall);
    return actions;
}

} // namespace generic_character
