#pragma once

#include <array>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "game/protocol/CharacterType.h"

namespace audio
{
class Sound;
}

namespace core
{
class Core;
}

namespace generic_character
{
struct CharacterActions;
class CharacterData;
} // namespace generic_character

namespace tolvek
{

class CharacterHandler;
class Monster;
class SurvivorActionFactory;
struct MonsterActions;

// What every monster kind is made of, handed to the kind's own constructor.
struct MonsterParts
{
    boost::shared_ptr<generic_character::CharacterData> data;
    boost::shared_ptr<generic_character::CharacterActions> moves;
    boost::shared_ptr<MonsterActions> actions;
    // The Spectrum's form-change sound; empty for the other kinds.
    boost::shared_ptr<audio::Sound> formSound;
    // The Berserker's frenzy scream and its cry; empty for the other kinds.
    boost::shared_ptr<audio::Sound> scream;
    boost::shared_ptr<audio::Sound> cry;
    bool blackLakeWoods = false;
    std::string stageName;
};

// The constructor of each monster kind. A kind nobody has set makes a plain
// monster of that kind, which stands and attacks but has no ability.
class MonsterMakers
{
public:
    typedef boost::function<boost::shared_ptr<Monster>(const MonsterParts&)> Maker;

    MonsterMakers();
    // Both throw "Invalid monster type" for a kind outside 0 to 3.
    void set(int kind, Maker maker);
    boost::shared_ptr<Monster> make(int kind, const MonsterParts& parts) const;

private:
    std::array<Maker, 4> makers;
};

// Turns a monster's placed actor into the monster of the game: speeds and clips
// by kind and stage, its own fall system in "Default", grass steps on the woods
// stage, its grab, trap and attack actions, and the character handler's monster.
class MonsterBuilder
{
public:
    // Throws std::invalid_argument when a service is missing.
    MonsterBuilder(boost::shared_ptr<core::Core> core, boost::shared_ptr<SurvivorActionFactory> actions,
                   boost::shared_ptr<CharacterHandler> characterHandler);

    boost::shared_ptr<Monster> buildSpectrum(boost::shared_ptr<generic_character::CharacterData> data,
                                             bool blackLakeWoods);
    boost::shared_ptr<Monster> buildBlind(boost::shared_ptr<generic_character::CharacterData> data,
                                          bool blackLakeWoods, bool factory);
    boost::shared_ptr<Monster> buildBerserker(boost::shared_ptr<generic_character::CharacterData> data,
                                              bool blackLakeWoods);
    // The Statue reads the stage's exact name itself for the factory.
    boost::shared_ptr<Monster> buildStatue(boost::shared_ptr<generic_character::CharacterData> data,
                                           bool blackLakeWoods, const std::string& stageName);
    // The builder of the type's kind; empty for a type outside 4 to 7.
    boost::shared_ptr<Monster> build(CharacterType type, boost::shared_ptr<generic_character::CharacterData> data,
                                     bool blackLakeWoods, bool factory, const std::string& stageName);

    MonsterMakers& getMakers() { return makers; }

    static constexpr const char FACTORY[] = "Factory";

private:
    // The four move speeds in record order.
    struct Speeds
    {
        float move, crouchedMove, fastMove, crouchedFastMove;
    };

    boost::shared_ptr<Monster> build(int kind, boost::shared_ptr<generic_character::CharacterData> data,
                                     const Speeds& speeds, bool grassSteps, MonsterParts parts);

    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<SurvivorActionFactory> actions;
    boost::shared_ptr<CharacterHandler> characterHandler;
    MonsterMakers makers;
};

} // namespace tolvek
