#pragma once

#include "engine/core/entities/Message.h"

namespace tolvek
{

// What the parts of one statue clone tell each other.

struct CloneNotifyLifeUpdated : entities::Message
{
    CloneNotifyLifeUpdated(float life, float maximumLife) : life(life), maximumLife(maximumLife) {}
    float life;
    float maximumLife;
};

struct CloneStartVanishingMessage : entities::Message
{
};

struct CloneDeathMessage : entities::Message
{
};

struct EnableCloneHighlight : entities::Message
{
};

struct DisableCloneHighlight : entities::Message
{
};

} // namespace tolvek
