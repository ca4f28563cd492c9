/*
 * Maps an object mask to its kind by range: 1000 to 1499 are doors, 1500 to 1999 drawers, 2000 to
 * 2499 barricades, and anything else has no kind.
 */
#include "game/rules/ObjectMasks.h"

namespace tolvek
{

ObjectKind objectKind(int mask)
{
    if (mask < DOOR_MASK || mask > LAST_BARRICADE_MASK)
        return ObjectKind::NONE;
    if (mask >= BARRICADE_MASK)
        return ObjectKind::BARRICADE;
    return mask >= DRAWER_MASK ? ObjectKind::DRAWER : ObjectKind::DOOR;
}

int kindBase(int mask)
{
    switch (objectKind(mask))
    {
    case ObjectKind::DOOR:
        return DOOR_MASK;
    case ObjectKind::DRAWER:
        return DRAWER_MASK;
    case ObjectKind::BARRICADE:
        return BARRICADE_MASK;
    case ObjectKind::NONE:
        break;
    }
    return 0;
}

int unlockingItem(int mask)
{
    const int base = kindBase(mask);
    // For example, mask 1507 is a drawer with base 1500, so it is unlocked by item 7.
    return base == 0 ? 0 : mask - base;
}

} // namespace tolvek
