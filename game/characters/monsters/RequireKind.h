#pragma once

#include <stdexcept>

#include <boost/shared_ptr.hpp>

#include "game/characters/monsters/Monster.h"

namespace tolvek
{

// The monster as its kind's class, for a set-up made for that kind only.
template <class Kind> boost::shared_ptr<Kind> requireKind(boost::shared_ptr<Monster> monster)
{
    const boost::shared_ptr<Kind> kind = boost::dynamic_pointer_cast<Kind>(monster);
    if (!kind)
        throw std::invalid_argument("This set-up is for another monster kind.");
    return kind;
}

} // namespace tolvek
