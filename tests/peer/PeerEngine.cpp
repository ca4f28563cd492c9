#include "PeerEngine.h"

#include <boost/make_shared.hpp>

#include "engine/core/events/EventSystem.h"
#include "engine/media/input/InputSystem.h"
#include "engine/world/core/Core.h"
#include "engine/world/old_entities/EntitySystem.h"
#include "game/characters/CharacterHandler.h"
#include "game/characters/CharacterLoader.h"
#include "game/characters/LoaderServices.h"
#include "game/characters/survivors/NoSurvivorActions.h"
#include "harness/GameDataEngine.h"

namespace session_peer
{

namespace
{
const char INGAME[] = "Ingame";
}

PeerEngine::PeerEngine()
    : engine(core::Core::getInstance()),
      entities(old_entities::EntitySystem::getInstance()),
      characters(boost::make_shared<tolvek::CharacterHandler>())
{
    // Relies on `setup` being declared first in the struct, so it is already constructed when the
    // engine starts on it.
    harness::startWithGameData(*engine, setup);
    engine->createSoundSystem("AmbientMusic");
    ingameEvents = engine->createEventSystem(INGAME);
    ingameInput = engine->createInputSystem(INGAME);
    loader = boost::make_shared<tolvek::CharacterLoader>(
        characters, boost::make_shared<tolvek::NoScareTrapReset>(), boost::make_shared<tolvek::NoSurvivorActions>(),
        boost::make_shared<tolvek::NoInsanityReset>(), boost::make_shared<tolvek::NoDustParticles>(), nullptr,
        engine);
}

PeerEngine::~PeerEngine()
{
    // Releases the monster's controller and the loader while the entities and engine still exist.
    // All entities are destroyed before the engine shuts down, so none outlives the systems it is
    // registered in.
    loader->removeMonsterController();
    loader.reset();
    ingameInput.reset();
    ingameEvents.reset();
    entities->destroyAllObjects();
    engine->shutdown();
}

} // namespace session_peer
