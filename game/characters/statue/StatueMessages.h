#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/entities/Message.h"
#include "engine/core/entities/TypeOf.h"

namespace tolvek
{

class Human;

// What the parts of the Statue's entity tell each other.

struct TrapArmedMessage : entities::Message
{
};

struct StateChangedMessage : entities::Message
{
    explicit StateChangedMessage(int mode) : mode(mode) {}
    int mode;
};

struct PovChangedMessage : entities::Message
{
    explicit PovChangedMessage(int pov) : pov(pov) {}
    int pov;
};

struct StartTransformMessage : entities::Message
{
};

struct DestroyerEndedMessage : entities::Message
{
};

struct HumanAddedMessage : entities::Message
{
    explicit HumanAddedMessage(boost::shared_ptr<Human> human) : human(human) {}
    boost::shared_ptr<Human> human;
};

// The message as M, or empty when it is another kind.
template <class M>
boost::shared_ptr<M> messageAs(const boost::shared_ptr<entities::Message>& message)
{
    if (entities::typeOf(message) != entities::typeOf(boost::shared_ptr<M>()))
        return boost::shared_ptr<M>();
    return boost::static_pointer_cast<M>(message);
}

} // namespace tolvek
