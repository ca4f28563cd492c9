#pragma once

namespace tolvek
{

// What an object is to the rules follows from its mask alone.
const int FIRST_ITEM_MASK = 1;
const int LAST_ITEM_MASK = 183;
const int SCARE_TRAP_MASK = 500;
const int GAME_ENDING_ROOM_MASK = 501;
const int BATTERY_MASK = 502;
const int MONSTER_ARM_MASK = 503;
const int DOOR_MASK = 1000;
const int DRAWER_MASK = 1500;
const int BARRICADE_MASK = 2000;
const int LAST_BARRICADE_MASK = 2499;

enum class ObjectKind
{
    NONE,
    DOOR,
    DRAWER,
    BARRICADE
};

ObjectKind objectKind(int mask);
// The base of the object's kind: 1000, 1500 or 2000; 0 for no kind.
int kindBase(int mask);
// The id of the item that unlocks a locked door, drawer or barricade: its
// mask minus its base; 0 for a lock-free one or no kind.
int unlockingItem(int mask);

} // namespace tolvek
