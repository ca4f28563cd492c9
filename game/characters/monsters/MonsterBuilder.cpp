/*
 * Turns a placed actor's character data into a monster of one of four kinds. Each per-kind entry
 * picks the four move speeds and loads that kind's sounds. The private build then writes the
 * speeds into the data, fetches the kind's clip names, may attach grass steps, registers a new
 * fall system with the engine and packs the moves and monster actions into MonsterParts.
 * MonsterMakers turns the parts into the kind's monster, which goes to the character handler; if
 * any step after registration throws, the fall system is removed again.
 */
#include "game/characters/monsters/MonsterBuilder.h"

#include <stdexcept>

#include <boost/make_shared.hpp>

#include "engine/media/audio/Sound.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/generic_character/CharacterActionsFactory.h"
#include "engine/world/generic_character/CharacterData.h"
#include "engine/world/generic_character/FallSystem.h"
#include "engine/world/generic_character/Idle.h"
#include "engine/world/old_entities/Actor.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/CharacterNames.h"
#include "game/characters/monsters/Attack.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterActions.h"
#include "game/characters/monsters/MonsterRoles.h"
#include "game/characters/survivors/SurvivorBuilder.h"

namespace tolvek
{

namespace
{

// Used as both mask arguments of the trap pick-up action, together with the idle and aimed values
// below.
const int TRAP_MASK = 500;
const int TRAP_IDLE_VALUE = 20;
const int TRAP_AIMED_VALUE = 21;
const char* const GRASS_STEPS = "running_grass.ogg";
const char* const FORM_SOUND = "monster_out.ogg";
const char* const SCREAM_SOUND = "berserk_scream.ogg";
const char* const CRY_SOUND = "berserk_cry.ogg";

// A sound heard from the monster's place; a file that cannot be loaded is named.
boost::shared_ptr<audio::Sound> monsterSound(generic_character::CharacterData& data, const char* name)
{
    // A null sound from the actor's sound source becomes an exception naming the file, instead of
    // an empty part.
    const boost::shared_ptr<audio::Sound> sound = data.actor->getSoundSource()->createSound(name);
    if (!sound)
        throw std::runtime_error(std::string("The monster's sound \"") + name + "\" cannot be loaded.");
    sound->setLoop(false);
    return sound;
}

// A kind without its own class yet: it moves, grabs and attacks like any monster.
class PlainMonster : public Monster
{
public:
    // Only the data, moves and actions reach the Monster base; the sounds, stage name and woods
    // flag of the parts are not kept.
    PlainMonster(const MonsterParts& parts, int kind) : Monster(parts.data, parts.moves, parts.actions), kind(kind) {}
    int getKind() const override { return kind; }

private:
    int kind;
};

} // namespace

MonsterMakers::MonsterMakers()
{
    // Each kind starts with a plain monster; the lambda copies kind, so each maker reports its own
    // kind rather than a shared loop value.
    for (int kind = 0; kind < MonsterRoles::KIND_COUNT; ++kind)
        makers[kind] = [kind](const MonsterParts& parts) { return boost::make_shared<PlainMonster>(parts, kind); };
}

void MonsterMakers::set(int kind, Maker maker)
{
    // Checked before indexing, so a kind outside the array throws instead of being stored.
    MonsterRoles::requireKind(kind);
    makers[kind] = maker;
}

boost::shared_ptr<Monster> MonsterMakers::make(int kind, const MonsterParts& parts) const
{
    MonsterRoles::requireKind(kind);
    return makers[kind](parts);
}

MonsterBuilder::MonsterBuilder(boost::shared_ptr<core::Core> core, boost::shared_ptr<SurvivorActionFactory> actions,
                               boost::shared_ptr<CharacterHandler> characterHandler)
    : core(core), actions(actions), characterHandler(characterHandler)
{
    // Every later build dereferences these services, so a null one fails here at construction.
    if (!core || !actions || !characterHandler)
        throw std::invalid_argument(
            "The monster builder needs the engine, the grabbing actions and the character handler.");
}

boost::shared_ptr<Monster> MonsterBuilder::buildSpectrum(boost::shared_ptr<generic_character::CharacterData> data,
                                                         bool blackLakeWoods)
{
    MonsterParts parts;
    parts.blackLakeWoods = blackLakeWoods;
    // Loaded before build, so a missing sound throws before any speed is written or fall system
    // registered.
    parts.formSound = monsterSound(*data, FORM_SOUND);
    // Walk and crouched walk at 1, fast move at 3, crouched fast move at 1; grass steps follow the
    // woods flag.
    return build(Monster::SPECTRUM, data, {1.0f, 1.0f, 3.0f, 1.0f}, blackLakeWoods, parts);
}

boost::shared_ptr<Monster> MonsterBuilder::buildBlind(boost::shared_ptr<generic_character::CharacterData> data,
                                                      bool blackLakeWoods, bool factory)
{
    // Woods wins over factory: the woods give 3.25 whatever factory is, factory alone gives 3.0,
    // otherwise 2.55.
    const float walk = blackLakeWoods ? 3.25f : factory ? 3.0f : 2.55f;
    // The Blind gets no grass steps and empty parts, so its woods flag changes only its speed.
    return build(Monster::BLIND, data, {1.0f, 1.0f, walk, 1.0f}, false, MonsterParts());
}

boost::shared_ptr<Monster> MonsterBuilder::buildBerserker(boost::shared_ptr<generic_character::CharacterData> data,
                                                          bool blackLakeWoods)
{
    // Walking speeds are 1.2 in the woods and 0.64 elsewhere, while both fast moves run at 10.
    const float slow = blackLakeWoods ? 1.2f : 0.64f;
    MonsterParts parts;
    parts.scream = monsterSound(*data, SCREAM_SOUND);
    parts.cry = monsterSound(*data, CRY_SOUND);
    return build(Monster::BERSERKER, data, {slow, slow, 10.0f, 10.0f}, blackLakeWoods, parts);
}

boost::shared_ptr<Monster> MonsterBuilder::buildStatue(boost::shared_ptr<generic_character::CharacterData> data,
                                                       bool blackLakeWoods, const std::string& stageName)
{
    // Compares the string's contents with FACTORY; a stage named Factory outside the woods gives
    // 2.75, and the woods always give 3.25.
    const float slow = blackLakeWoods ? 3.25f : stageName == FACTORY ? 2.75f : 2.55f;
    MonsterParts parts;
    parts.blackLakeWoods = blackLakeWoods;
    parts.stageName = stageName;
    // The Statue has no fast clips; its fast moves walk as its slow ones, so a
    // clip's rate never comes from a speed of 0.
    return build(Monster::STATUE, data, {slow, slow, slow, slow}, blackLakeWoods, parts);
}

boost::shared_ptr<Monster> MonsterBuilder::build(CharacterType type,
                                                 boost::shared_ptr<generic_character::CharacterData> data,
                                                 bool blackLakeWoods, bool factory, const std::string& stageName)
{
    // The character type is shifted to a kind number; any type outside the four monster cases
    // returns an empty pointer rather than throwing.
    switch (type - Monster::FIRST_MONSTER_TYPE)
    {
    case Monster::SPECTRUM:
        return buildSpectrum(data, blackLakeWoods);
    case Monster::BLIND:
        return buildBlind(data, blackLakeWoods, factory);
    case Monster::BERSERKER:
        return buildBerserker(data, blackLakeWoods);
    case Monster::STATUE:
        return buildStatue(data, blackLakeWoods, stageName);
    default:
        return boost::shared_ptr<Monster>();
    }
}

boost::shared_ptr<Monster> MonsterBuilder::build(int kind, boost::shared_ptr<generic_character::CharacterData> data,
                                                 const Speeds& speeds, bool grassSteps, MonsterParts parts)
{
    // Written to the shared data before anything below can throw, so a failed build still leaves
    // these speeds in place.
    data->moveSpeed = speeds.move;
    data->crouchedMoveSpeed = speeds.crouchedMove;
    data->fastMoveSpeed = speeds.fastMove;
    data->crouchedFastMoveSpeed = speeds.crouchedFastMove;

    // Built once; its order must follow the kind numbers, since kind indexes it directly.
    static const boost::function<boost::shared_ptr<MonsterAnimationNames>()> NAMES[] = {
        fillSpectrumAnimationNames, fillBlindAnimationNames, fillBerserkerAnimationNames, fillStatueAnimationNames};
    const boost::shared_ptr<MonsterAnimationNames> names = NAMES[kind]();
    if (grassSteps)
        for (int index : {2, 3, 4, 5, 6, 12, 13, 14, 15, 16})
            attachAnimationSound(data->actor, names->at(index), GRASS_STEPS);

    // Registered with the engine before the actions that use it are built; the catch below removes
    // it again if any later step throws.
    const boost::shared_ptr<generic_character::FallSystem> fallSystem(new generic_character::FallSystem);
    core->addEventHandler(fallSystem, CharacterLoader::DEFAULT);
    try
    {
        parts.data = data;
        parts.moves =
            generic_character::CharacterActionsFactory(fallSystem, core->getCollisionTester()).create(data, names);
        parts.actions = boost::make_shared<MonsterActions>();
        MonsterActions& monsterActions = *parts.actions;
        monsterActions.pickTrap =
            actions->createPickItem(data, TRAP_MASK, TRAP_MASK, TRAP_IDLE_VALUE, TRAP_AIMED_VALUE);
        // The kind is turned back into its character type for the grab action.
        monsterActions.manipulate = actions->createManipulate(data, CharacterType(kind + Monster::FIRST_MONSTER_TYPE));
        monsterActions.attack = boost::make_shared<Attack>(data, names->attack, core->getPhysicsSystem(),
                                                           core->getGraphicsSystem()->getCamera());
        // Only these two kinds get a second idle, built from their secondIdle clip.
        if (kind == Monster::BERSERKER || kind == Monster::STATUE)
            monsterActions.extraIdle = boost::make_shared<generic_character::Idle>(data, names->secondIdle);

        // The kind's maker, plain or set, builds the monster; it gets its fall system and becomes
        // the handler's monster only after construction succeeded.
        const boost::shared_ptr<Monster> monster = makers.make(kind, parts);
        monster->setFallSystem(fallSystem);
        characterHandler->setMonster(monster);
        return monster;
    }
    catch (...)
    {
        core->removeEventHandler(fallSystem);
        // Rethrows the original exception once the fall system is gone.
        throw;
    }
}

} // namespace tolvek
