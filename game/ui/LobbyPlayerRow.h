#pragma once

#include <MyGUI.h>

#include "game/session/PlayerRowWidgets.h"

namespace tolvek
{

// One of the lobby's five rows: the picture of the chosen character and the name.
class LobbyPlayerRow : public PlayerRowWidgets
{
public:
    LobbyPlayerRow(MyGUI::ImageBox* imageBox, MyGUI::TextBox* nameTextBox);

    void refresh(const PlayerInfo& row) override;

private:
    MyGUI::ImageBox* imageBox;
    MyGUI::TextBox* nameTextBox;
};

} // namespace tolvek
