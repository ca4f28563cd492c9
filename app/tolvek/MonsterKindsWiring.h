#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "game/characters/blind/BlindAndStatue.h"

namespace core
{
class Core;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class CharacterHandler;
class CharacterLoader;
class Controls;
class DeathService;
class ScareTrapReset;
class ScareTrapSystem;
class SpectatingStop;
class SpectatorCameraSystem;
struct SpectrumAndBerserker;

// What the four monster kinds' player set-ups are handed. The scare traps and
// the spectator are held weakly: the kinds' set-ups live in the loader's roles.
struct MonsterKindsParts
{
    boost::shared_ptr<core::Core> core;
    boost::shared_ptr<CharacterLoader> loader;
    boost::shared_ptr<CharacterHandler> characters;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<DeathService> deaths;
    boost::shared_ptr<ScareTrapReset> trapReset;
    boost::weak_ptr<ScareTrapSystem> scareTraps;
    boost::weak_ptr<SpectatorCameraSystem> spectator;
    boost::shared_ptr<Controls> controls;
};

// Stops the spectator, while it lasts, when a monster player takes over.
boost::shared_ptr<SpectatingStop> spectatingStop(boost::weak_ptr<SpectatorCameraSystem> spectator);

// The Blind's and the Statue's set-ups, their hearing and clone systems (both
// in event "Ingame"); not yet observers of the client.
BlindAndStatueSystems wireBlindAndStatue(const MonsterKindsParts& parts);

// The Spectrum's and the Berserker's set-ups and the Berserker's systems; the
// teleports become an observer of the client.
boost::shared_ptr<SpectrumAndBerserker> wireSpectrumAndBerserker(const MonsterKindsParts& parts);

} // namespace tolvek

namespace tolvek
{

// Each monster kind is built as its own class: the Statue with its clones and
// this copy's views and sounds.
void registerMonsterMakers(CharacterLoader& loader, boost::shared_ptr<core::Core> core,
                           boost::shared_ptr<StatueClonesSystem> clones);

} // namespace tolvek
