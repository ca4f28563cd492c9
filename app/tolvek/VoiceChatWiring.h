#pragma once

#include <boost/shared_ptr.hpp>

#include "app/tolvek/GameSystemsWiring.h"

namespace tolvek
{

class VoiceChatHandler;

// Voice chat lives for the whole run. In a game it follows the characters in
// play (who lives, which monster, where each stands, the Spectrum's form), so
// it is built once the game systems exist; it hears of the stage after them,
// ticks in "Default", takes the push-to-talk and mute keys there and hears
// the voice messages of the game client.
boost::shared_ptr<VoiceChatHandler> createVoiceChat(const GameSystemsParts& parts, const GameSystems& systems);

} // namespace tolvek
