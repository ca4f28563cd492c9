/*
 * Derives a stage's loading picture name and sets a picture into the loading layout's image box.
 */
#include "game/ui/LoadingScreen.h"

#include <MyGUI.h>

namespace tolvek
{

std::string stageLoadingPicture(const std::string& stageName)
{
    // A stage named "cave" gives "loading_cave.jpg".
    return "loading_" + stageName + ".jpg";
}

void setLoadingPicture(gui::GuiLayout& loadingLayout, const std::string& picture)
{
    loadingLayout.findWidget("LoadingImagebox")->castType<MyGUI::ImageBox>()->setImageTexture(picture);
}

} // namespace tolvek
