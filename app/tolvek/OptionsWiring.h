#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerMap.h"

namespace core
{
class Core;
}

namespace deferred_shading
{
class DeferredShadingSystem;
}

namespace gui
{
class GuiLayout;
}

namespace network
{
class UdpPeer;
}

namespace tolvek
{

class ParticleFxHandler;
class TolvekSave;
class VoiceChatHandler;

// What the options windows are built from. The connection window asks the
// peer for its port and does not keep it alive.
struct OptionsParts
{
    boost::shared_ptr<core::Core> core;
    const utils::PointerMap<std::string, gui::GuiLayout>* layouts = nullptr;
    boost::shared_ptr<TolvekSave> settings;
    boost::shared_ptr<deferred_shading::DeferredShadingSystem> deferredShading;
    boost::shared_ptr<ParticleFxHandler> particleFx;
    boost::shared_ptr<VoiceChatHandler> voiceChat;
    boost::shared_ptr<network::UdpPeer> udpPeer;
};

// The options windows and the settings windows they open. Building them
// applies the stored settings; the options of the menus close in the state
// "Menu", the in-game ones in "Pause", the settings windows in both. The
// core's input systems keep them.
void wireOptionsWindows(const OptionsParts& parts);

} // namespace tolvek
