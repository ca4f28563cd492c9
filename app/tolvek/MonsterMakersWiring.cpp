/*
 * Registers one maker per monster kind in the loader's MonsterMakers. Each maker is a lambda that
 * builds its kind's class from the MonsterParts it receives when a monster is made. Only the
 * Statue's maker captures state, and it keeps that state weakly.
 */
#include <boost/make_shared.hpp>

#include "app/tolvek/MonsterKindsWiring.h"
#include "engine/world/generic_character/CharacterData.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/blind/Blind.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/monsters/Monster.h"
#include "game/characters/monsters/MonsterBuilder.h"
#include "game/characters/spectrum/Spectrum.h"
#include "game/characters/statue/Statue.h"
#include "game/characters/statue/StatueParts.h"

namespace tolvek
{

void registerMonsterMakers(CharacterLoader& loader, boost::shared_ptr<core::Core> core,
                           boost::shared_ptr<StatueClonesSystem> clones)
{
    MonsterMakers& makers = loader.getMonsterMakers();
    // The Spectrum, Blind and Berserker makers capture nothing and take everything from the parts.
    makers.set(Monster::SPECTRUM, [](const MonsterParts& parts) {
        return boost::make_shared<Spectrum>(parts.data, parts.moves, parts.actions, parts.formSound,
                                            parts.blackLakeWoods);
    });
    makers.set(Monster::BLIND, [](const MonsterParts& parts) {
        return boost::make_shared<Blind>(parts.data, parts.moves, parts.actions);
    });
    makers.set(Monster::BERSERKER, [](const MonsterParts& parts) {
        return boost::make_shared<Berserker>(parts.data, parts.moves, parts.actions, parts.scream, parts.cry);
    });
    // The clones system outlives no run: the maker holds it weakly.
    const boost::weak_ptr<StatueClonesSystem> weakClones = clones;
    const boost::weak_ptr<core::Core> weakCore = core;
    // The weak pointers are locked each time a Statue is made. If the clones system or the core is
    // gone, the Statue and makeStatueParts receive an empty pointer.
    makers.set(Monster::STATUE, [weakClones, weakCore](const MonsterParts& parts) {
        return boost::make_shared<Statue>(parts.data, parts.moves, parts.actions, weakClones.lock(), parts.stageName,
                                          parts.blackLakeWoods, makeStatueParts(parts.data->actor, weakCore.lock()));
    });
}

} // namespace tolvek
