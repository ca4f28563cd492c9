#pragma once

#include <MyGUI.h>

namespace tolvek
{

class PlayerInfo;

// One of the lobby's five rows: the picture of the chosen character and the name.
class LobbyPlayerRow
{
public:
    LobbyPlayerRow(MyGUI::ImageBox* imageBox, MyGUI::TextBox* nameTextBox);

    // Shows the row's current name and character.
    void refresh(const PlayerInfo& row);

private:
    MyGUI::ImageBox* imageBox;
    MyGUI::TextBox* nameTextBox;
};

} // namespace tolvek
