#pragma once

#include <functional>
#include <string>

#include "engine/media/gui/GuiLayout.h"

namespace tolvek
{

const char* const LOADING_PICTURE = "loading.jpg";

// Asks the stage handler to unload the running stage.
typedef std::function<void()> StageUnloadRequest;

// The picture shown while that stage loads.
std::string stageLoadingPicture(const std::string& stageName);
void setLoadingPicture(gui::GuiLayout& loadingLayout, const std::string& picture);

} // namespace tolvek
