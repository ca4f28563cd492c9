#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/world/old_entities/Entity.h"

namespace tolvek
{

// A controller's aim found something: an entity with an id (the aim's miss is
// an entity numbered -1).
inline bool hasTarget(const boost::shared_ptr<old_entities::Entity>& target)
{
    return target && target->getId() != -1;
}

} // namespace tolvek
