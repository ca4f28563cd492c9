/*
 * Copies a PlayerInfo onto the two widgets of one lobby row.
 */
#include "game/ui/LobbyPlayerRow.h"

#include "game/protocol/PlayerInfo.h"
#include "game/ui/LobbyNames.h"

namespace tolvek
{

LobbyPlayerRow::LobbyPlayerRow(MyGUI::ImageBox* imageBox, MyGUI::TextBox* nameTextBox)
    : imageBox(imageBox), nameTextBox(nameTextBox)
{
}

void LobbyPlayerRow::refresh(const PlayerInfo& row)
{
    nameTextBox->setCaption(row.name);
    const std::string image = characterImage(row.character);
    // An empty texture name leaves the previous picture in place, so a row shows a character only
    // once characterImage has a texture for it.
    if (!image.empty())
        imageBox->setImageTexture(image);
}

} // namespace tolvek
