/*
 * Maps character type numbers to their shown names and file bases, turns a monster's shown name
 * back into its kind, and fills the clip-name tables of survivors and of each monster kind. Slots
 * 4 to 7 of the name table hold the monster names, in kind order 0 to 3. The fill functions write
 * each five-clip move at a fixed starting slot through setMove, which goes through at(). The
 * subclasses' at() sends indices past the standard ones to their own fields and leaves every other
 * index to the base class.
 */
#include "game/characters/CharacterNames.h"

#include <stdexcept>

#include "game/protocol/CharacterType.h"

namespace tolvek
{

namespace
{
const char* const NAMES[] = {"Mia", "Scott", "Jacob", "John", "Lurker", "Phantom", "Mary", "Fallen"};
const int NAMED = 8;
const int MONSTER_NAMES_START = 4;
const int MONSTER_KINDS = 4;

// One move's five clips: forward, 45 right, 45 left, sideways right, sideways left.
void setMove(generic_character::CharacterAnimationNames& names, int first, const std::string& forward,
             const std::string& right, const std::string& left, const std::string& strafeRight,
             const std::string& strafeLeft)
{
    // The five slots follow one another, so a move starting at 12 fills slots 12 to 16.
    names.at(first) = forward;
    names.at(first + 1) = right;
    names.at(first + 2) = left;
    names.at(first + 3) = strafeRight;
    names.at(first + 4) = strafeLeft;
}

// First slots of the four moves; each move takes five slots, so they cover 2 to 21 with no gaps or
// overlaps.
const int SLOW_MOVE = 2;
const int CROUCHED_MOVE = 7;
const int FAST_MOVE = 12;
const int CROUCHED_FAST_MOVE = 17;

void setMonsterWalk(generic_character::CharacterAnimationNames& names, int first)
{
    setMove(names, first, "walking", "walk45Right", "walk45Left", "walkStrafeRight", "walkStrafeLeft");
}

// The monster kinds built here use the same walk clips for the slow and the fast move and never
// set the crouched moves.
boost::shared_ptr<MonsterAnimationNames> walkingMonster(const std::string& attack)
{
    boost::shared_ptr<MonsterAnimationNames> names(new MonsterAnimationNames);
    names->idle = "idle";
    setMonsterWalk(*names, SLOW_MOVE);
    setMonsterWalk(*names, FAST_MOVE);
    names->attack = attack;
    return names;
}
} // namespace

std::string getCharacterName(int type)
{
    // Type 5 gives NAMES[5]; -1 or 8 gives an empty name instead of reading outside the table.
    return type >= 0 && type < NAMED ? NAMES[type] : "";
}

std::string getCharacterFileName(int type)
{
    if (isSurvivorType(type))
        return "char" + std::to_string(type);
    // Monster types count from the start of the monster names, so type 6 gives "monster2".
    if (type >= MONSTER_NAMES_START && type < NAMED)
        return "monster" + std::to_string(type - MONSTER_NAMES_START);
    // Any other type, negative ones included, falls back to the first survivor's file.
    return "char0";
}

int monsterIndexFromName(const std::string& name)
{
    // Compares against NAMES[4] to NAMES[7] only, case-sensitive, so a survivor's name also
    // throws.
    for (int kind = 0; kind < MONSTER_KINDS; ++kind)
        if (name == NAMES[MONSTER_NAMES_START + kind])
            return kind;
    throw std::runtime_error("Unknown Monster Type");
}

std::string& HumanAnimationNames::at(int index)
{
    // Reuses the const lookup and casts the result back; *this is non-const here, so the returned
    // field may be written.
    return const_cast<std::string&>(static_cast<const HumanAnimationNames&>(*this).at(index));
}

const std::string& HumanAnimationNames::at(int index) const
{
    // The first index past the standard ones reaches running and the next three reach the other
    // fields; smaller and larger indices go to the base class.
    switch (index - CharacterAnimationNames::COUNT)
    {
    case 0:
        return running;
    case 1:
        return runningRight;
    case 2:
        return runningLeft;
    case 3:
        return death;
    default:
        return CharacterAnimationNames::at(index);
    }
}

std::string& MonsterAnimationNames::at(int index)
{
    return const_cast<std::string&>(static_cast<const MonsterAnimationNames&>(*this).at(index));
}

const std::string& MonsterAnimationNames::at(int index) const
{
    // The first index past the standard ones is the attack and the next is the second idle.
    switch (index - CharacterAnimationNames::COUNT)
    {
    case 0:
        return attack;
    case 1:
        return secondIdle;
    default:
        return CharacterAnimationNames::at(index);
    }
}

boost::shared_ptr<HumanAnimationNames> fillHumanAnimationNames()
{
    boost::shared_ptr<HumanAnimationNames> names(new HumanAnimationNames);
    names->idle = "idle";
    names->crouchedIdle = "crouch";
    setMove(*names, SLOW_MOVE, "slowWalk", "slowWalk45Right", "slowWalk45Left", "slowStrafeRight", "slowStrafeLeft");
    setMove(*names, CROUCHED_MOVE, "crouchWalk", "crouch45Right", "crouch45Left", "crouchStrafeRight",
            "crouchStrafeLeft");
    setMove(*names, FAST_MOVE, "walking", "walking45Right", "walking45Left", "strafeRight", "strafeLeft");
    // The crouched fast move uses the same clips as the crouched move, so crouching faster plays
    // the same animations.
    setMove(*names, CROUCHED_FAST_MOVE, "crouchWalk", "crouch45Right", "crouch45Left", "crouchStrafeRight",
            "crouchStrafeLeft");
    names->running = "running";
    names->runningRight = "running45Right";
    names->runningLeft = "running45Left";
    names->death = "death";
    return names;
}

boost::shared_ptr<MonsterAnimationNames> fillSpectrumAnimationNames()
{
    return walkingMonster("attack");
}

boost::shared_ptr<MonsterAnimationNames> fillBlindAnimationNames()
{
    return walkingMonster("attack01");
}

boost::shared_ptr<MonsterAnimationNames> fillBerserkerAnimationNames()
{
    boost::shared_ptr<MonsterAnimationNames> names = walkingMonster("attack");
    // Overwrites the walk clips that walkingMonster put in the fast move, so only the berserker
    // runs when moving fast.
    setMove(*names, FAST_MOVE, "run", "run45Right", "run45Left", "runStrafeRight", "runStrafeLeft");
    names->secondIdle = "berserkerIdle";
    return names;
}

boost::shared_ptr<MonsterAnimationNames> fillStatueAnimationNames()
{
    // The statue gets only a slow move; its fast and crouched moves are not set here.
    boost::shared_ptr<MonsterAnimationNames> names(new MonsterAnimationNames);
    names->idle = "idle";
    setMonsterWalk(*names, SLOW_MOVE);
    names->attack = "attack";
    return names;
}

} // namespace tolvek
