#pragma once

#include <boost/shared_ptr.hpp>

namespace core
{
class Core;
}

namespace deferred_shading
{
class DeferredShadingSystem;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;
class GameStateHandler;
class InsanitySystem;
class MonsterArmsEffect;
class TolvekSave;

// Adds "MonsterInFovView" (disabled) and builds the meter over the character
// handler and the physics world; the caller registers the meter in "Ingame".
boost::shared_ptr<InsanitySystem> createInsanitySystem(boost::shared_ptr<core::Core> core,
                                                       boost::shared_ptr<CharacterHandler> characterHandler);

// Builds the eight effects with their sounds and views and hands them to the
// meter in the order they switch on; the arms' grabbed signal reaches the
// meter. A missing sound or view throws std::runtime_error naming it.
// Returns the arms, whose stage slots go to the stage handler.
boost::shared_ptr<MonsterArmsEffect> addInsanityEffects(
    boost::shared_ptr<InsanitySystem> insanity, boost::shared_ptr<core::Core> core,
    boost::shared_ptr<tolvek_network::TolvekClient> client, boost::shared_ptr<CharacterHandler> characterHandler,
    boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading, boost::shared_ptr<TolvekSave> settings,
    boost::shared_ptr<GameStateHandler> gameStateHandler);

} // namespace tolvek
