#pragma once

// The engine started on the built game data (a window on the display), with the
// frame loop's systems the character loader registers in, and the loader.
// Nothing runs the frame loop: the peer's modes step what they need.

#include <boost/shared_ptr.hpp>

#include "harness/RenderHarness.h"

namespace core
{
class Core;
}

namespace events
{
class EventSystem;
}

namespace input
{
class InputSystem;
}

namespace old_entities
{
class EntitySystem;
}

namespace tolvek
{
class CharacterHandler;
class CharacterLoader;
} // namespace tolvek

namespace session_peer
{

// The stage a monster's peer plays on.
const char* const PEER_STAGE = "Old Asylum";

struct PeerEngine
{
    PeerEngine();
    // The monster's controller goes first, then every entity, then the engine.
    ~PeerEngine();
    PeerEngine(const PeerEngine&) = delete;
    PeerEngine& operator=(const PeerEngine&) = delete;

    harness::SetupFolder setup;
    const boost::shared_ptr<core::Core> engine;
    const boost::shared_ptr<old_entities::EntitySystem> entities;
    const boost::shared_ptr<tolvek::CharacterHandler> characters;
    boost::shared_ptr<events::EventSystem> ingameEvents;
    boost::shared_ptr<input::InputSystem> ingameInput;
    boost::shared_ptr<tolvek::CharacterLoader> loader;
};

} // namespace session_peer
