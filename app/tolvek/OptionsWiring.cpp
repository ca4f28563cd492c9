/*
 * Creates every options and settings window handler and registers it with the core's input
 * systems. Two options windows are built, one for "Menu" and one for "Pause". The five settings
 * windows are built once and each is shared by both states, so a change made in one state carries
 * over to the other. Each handler receives the same settings object.
 */
#include "app/tolvek/OptionsWiring.h"

#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "engine/media/graphics/GraphicsSystem.h"
#include "engine/media/gui/GuiLayout.h"
#include "engine/network/network/UdpPeer.h"
#include "engine/world/core/Core.h"
#include "game/ui/ConnectionWindowHandler.h"
#include "game/ui/ControlsWindowHandler.h"
#include "game/ui/GammaWindowHandler.h"
#include "game/ui/GraphicsWindowHandler.h"
#include "game/ui/OptionsWindowHandler.h"
#include "game/ui/SoundWindowHandler.h"

namespace tolvek
{

void wireOptionsWindows(const OptionsParts& parts)
{
    core::Core& core = *parts.core;
    // parts.layouts is dereferenced without a check, so the caller must set it. Each layout is
    // looked up by file name.
    const utils::PointerMap<std::string, gui::GuiLayout>& layouts = *parts.layouts;
    const boost::shared_ptr<TolvekSave> settings = parts.settings;
    // The menu's options window also receives the profile layout, which the in-game one lacks.
    core.addInputHandler(boost::make_shared<OptionsWindowHandler>(
                             layouts.get("Options.layout"), layouts.get("Graphics.layout"),
                             layouts.get("Sound.layout"), layouts.get("Controls.layout"),
                             layouts.get("_Profile.layout"), layouts.get("Connection.layout"), settings),
                         "Menu");
    core.addInputHandler(boost::make_shared<OptionsWindowHandler>(
                             layouts.get("OptionsIngame.layout"), layouts.get("Graphics.layout"),
                             layouts.get("Sound.layout"), layouts.get("Controls.layout"),
                             layouts.get("Connection.layout"), settings),
                         "Pause");
    boost::shared_ptr<graphics::GraphicsSystem> graphics = core.getGraphicsSystem();
    // The graphics and gamma windows get the deferred shading system and the post-processing
    // system, which they act on directly.
    std::vector<boost::shared_ptr<input::InputHandler>> settingsWindows = {
        boost::make_shared<GraphicsWindowHandler>(layouts.get("Graphics.layout"), layouts.get("Gamma.layout"),
                                                  graphics->getOptions(), parts.deferredShading,
                                                  core.getSceneManager(), parts.particleFx, settings),
        boost::make_shared<GammaWindowHandler>(layouts.get("Gamma.layout"), graphics->getPostProcessingSystem(),
                                               parts.deferredShading, settings)};
    settingsWindows.push_back(
        boost::make_shared<SoundWindowHandler>(layouts.get("Sound.layout"), parts.voiceChat, settings));
    settingsWindows.push_back(boost::make_shared<ControlsWindowHandler>(
        layouts.get("Controls.layout"), settings, core.createButtonTranslator(), core.getGuiSystem()));
    // The window must not keep the peer alive.
    boost::weak_ptr<network::UdpPeer> weakPeer = parts.udpPeer;
    settingsWindows.push_back(
        boost::make_shared<ConnectionWindowHandler>(layouts.get("Connection.layout"), settings, [weakPeer] {
            boost::shared_ptr<network::UdpPeer> peer = weakPeer.lock();
            return peer ? peer->localPort() : -1;
        }));
    // Each window object is registered twice, so it keeps one state across both states.
    for (const auto& window : settingsWindows)
    {
        core.addInputHandler(window, "Menu");
        core.addInputHandler(window, "Pause");
    }
}

} // namespace tolvek
