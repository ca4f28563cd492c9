#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerMap.h"

namespace core
{
class Core;
}

namespace gui
{
class GuiLayout;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class GuiReturnBinding;
class StageHandler;

// The host window and the session browser, which lead into the lobby: the
// host window in the input system "Menu", the sessions' list and the join
// window as the game client's observers, the join window also in "Menu" and
// told of the stage's loads and unloads. The core and the client keep them.
void wireSessionWindows(boost::shared_ptr<core::Core> core,
                        const utils::PointerMap<std::string, gui::GuiLayout>& layouts,
                        boost::shared_ptr<tolvek_network::TolvekClient> client,
                        boost::shared_ptr<StageHandler> stageHandler, boost::shared_ptr<GuiReturnBinding> guiReturn);

} // namespace tolvek
