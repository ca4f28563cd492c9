#include "app/tolvek/BerserkerWiring.h"

#include <boost/make_shared.hpp>

#include "app/tolvek/MonsterKindParts.h"
#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/world/core/Core.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/berserker/Berserker.h"
#include "game/characters/berserker/BerserkerSetup.h"
#include "game/characters/monsters/MonsterBuilder.h"

namespace tolvek
{

boost::shared_ptr<BerserkerSystems> wireBerserker(const MonsterKindParts& parts)
{
    parts.loader->getMonsterMakers().set(Monster::BERSERKER, [](const MonsterParts& made) {
        return boost::make_shared<Berserker>(made.data, made.moves, made.actions, made.scream, made.cry);
    });
    return registerBerserker(parts.core, parts.loader, parts.characters, parts.client,
                             parts.core->getGraphicsSystem()->getPostProcessingSystem(), monsterPlayerServices(parts));
}

} // namespace tolvek
