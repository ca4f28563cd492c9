#pragma once

#include <boost/make_shared.hpp>

#include "engine/core/entities/Component.h"
#include "engine/core/entities/Entity.h"
#include "game/characters/statue/StatueMessages.h"

namespace tolvek
{

// From where the Statue is seen on this copy: 1 from outside, 0 through its
// own player's eyes.
class PovComponent : public entities::Component
{
public:
    static constexpr int OWN_EYES = 0;
    static constexpr int OUTSIDE = 1;

    int getPov() const { return pov; }
    void setPov(int value)
    {
        pov = value;
        if (auto entity = getEntity())
            entity->addMessage(boost::make_shared<PovChangedMessage>(value));
    }

private:
    int pov = OUTSIDE;
};

} // namespace tolvek
