#pragma once

#include <string>
#include <boost/shared_ptr.hpp>
#include "engine/world/generic_character/CharacterAnimationNames.h"

namespace tolvek
{

// The names shown for a character type; empty for "random", "none" and anything else.
std::string getCharacterName(int type);
// The base of the type's ".character" file; "char0" for anything not a character.
std::string getCharacterFileName(int type);
// The monster kind of a monster's shown name; exact match, else std::runtime_error.
int monsterIndexFromName(const std::string& name);

// A survivor's clips: the standard ones, three running clips and the death.
class HumanAnimationNames : public generic_character::CharacterAnimationNames
{
public:
    static const int COUNT = 31;
    // Indices past the standard ones reach the fields below; out of range throws.
    std::string& at(int index);
    const std::string& at(int index) const;

    std::string running;
    std::string runningRight;
    std::string runningLeft;
    std::string death;
};

// A monster's clips: the standard ones, its attack and a second idle.
class MonsterAnimationNames : public generic_character::CharacterAnimationNames
{
public:
    static const int COUNT = 29;
    std::string& at(int index);
    const std::string& at(int index) const;

    std::string attack;
    std::string secondIdle;
};

boost::shared_ptr<HumanAnimationNames> fillHumanAnimationNames();
boost::shared_ptr<MonsterAnimationNames> fillSpectrumAnimationNames();
boost::shared_ptr<MonsterAnimationNames> fillBlindAnimationNames();
boost::shared_ptr<MonsterAnimationNames> fillBerserkerAnimationNames();
boost::shared_ptr<MonsterAnimationNames> fillStatueAnimationNames();

} // namespace tolvek
