#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/Permutation.h"

namespace Ogre
{
class Pass;
}

namespace deferred_shading
{

// What a source pass needs of its generated G-buffer pass: its feature bits,
// and what it copies into the generated pass once that exists.
class PassProperties
{
public:
    virtual void inspect(Ogre::Pass* source) = 0;
    virtual void apply(Ogre::Pass* generated) = 0;
    virtual ~PassProperties() = default;

    utils::Permutation getPermutation() const { return permutation; }

protected:
    utils::Permutation permutation;
};

// Makes an inspected description of a source pass.
class PassPropertiesFactory
{
public:
    virtual boost::shared_ptr<PassProperties> create(Ogre::Pass* source) = 0;
    virtual ~PassPropertiesFactory() = default;
};

} // namespace deferred_shading
