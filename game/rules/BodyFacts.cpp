/*
 * Answers questions about bodies from the character handler's dead humans, looked up by body id.
 * Each answer returns false and leaves the output untouched when the handler is gone or no body
 * has that id.
 */
#include "game/rules/BodyFacts.h"

#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/survivors/Human.h"

namespace tolvek
{

namespace
{

boost::shared_ptr<Human> bodyOf(const boost::weak_ptr<const CharacterHandler>& handler, int id)
{
    // The handler is held weakly and may already be destroyed; in that case lock yields null and
    // no body is found.
    const boost::shared_ptr<const CharacterHandler> characters = handler.lock();
    return characters ? characters->getDeadHumans().get(id) : nullptr;
}

} // namespace

BodyFacts::BodyFacts(boost::shared_ptr<const tolvek_network::SessionFacts> below,
                     boost::shared_ptr<const CharacterHandler> characterHandler)
    : LayeredSessionFacts(below), characterHandler(characterHandler)
{
}

bool BodyFacts::bodyMask(int id, int& mask) const
{
    const boost::shared_ptr<Human> body = bodyOf(characterHandler, id);
    if (!body)
        return false;
    // The mask and the position are both read from the body's actor.
    mask = body->getActor()->getMask();
    return true;
}

bool BodyFacts::bodyPosition(int id, algebra::Vector3d& position) const
{
    const boost::shared_ptr<Human> body = bodyOf(characterHandler, id);
    if (!body)
        return false;
    position = body->getActor()->getPosition();
    return true;
}

} // namespace tolvek
