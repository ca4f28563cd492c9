/*
 * Creates the pick-item, pick-dead and manipulate actions for a character and hands each the
 * shared collision tester and camera. Each manipulate action gets its grab, move and release
 * signals wired straight to the manipulation system's request methods.
 */
#include "game/rules/ItemActionFactory.h"

#include <boost/make_shared.hpp>

#include "game/rules/ManipulateAction.h"
#include "game/rules/ManipulationSystem.h"
#include "game/rules/PickActions.h"

namespace tolvek
{

ItemActionFactory::ItemActionFactory(boost::shared_ptr<physics::CollisionTester> tester, Ogre::Camera* camera,
                                     boost::shared_ptr<ManipulationSystem> manipulation)
    : tester(tester), camera(camera), manipulation(manipulation)
{
}

boost::shared_ptr<PickItem> ItemActionFactory::createPickItem(boost::shared_ptr<generic_character::CharacterData> data,
                                                              int lowestMask, int highestMask, int idleValue,
                                                              int aimedValue)
{
    // The mask range and the idle and aimed values pass through untouched; this factory adds only
    // the tester and the camera.
    return boost::make_shared<PickItemAction>(data, tester, camera, lowestMask, highestMask, idleValue, aimedValue);
}

boost::shared_ptr<PickDead> ItemActionFactory::createPickDead(boost::shared_ptr<generic_character::CharacterData> data)
{
    return boost::make_shared<PickDeadAction>(data, tester, camera);
}

// The system outlives every character: the connections may stay.
boost::shared_ptr<Manipulate> ItemActionFactory::createManipulate(
    boost::shared_ptr<generic_character::CharacterData> data, CharacterType type)
{
    const auto action = boost::make_shared<ManipulateAction>(type, data, tester, camera);
    // The lambdas capture a raw pointer, so an action does not keep the system alive.
    ManipulationSystem* system = manipulation.get();
    action->connectGrab([system](CharacterType grabber, int id, const algebra::Vector3d& point) {
        system->requestGrab(grabber, id, point);
    });
    action->connectManipulate(
        [system](CharacterType grabber, const algebra::Vector3d& point) { system->requestManipulate(grabber, point); });
    action->connectRelease([system](CharacterType grabber) { system->requestRelease(grabber); });
    // The action comes back already connected, so the caller has nothing more to wire.
    return action;
}

} // namespace tolvek
