#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <MyGUI.h>

#include "engine/media/gui/GuiLayout.h"
#include "engine/media/input/InputHandler.h"
#include "game/accounts/EndOfGameAchievements.h"
#include "game/protocol/EndGame.h"
#include "game/ui/LoadingScreen.h"

namespace steam
{
class SteamSystem;
}

namespace tolvek_network
{
class TolvekClient;
}

namespace tolvek
{

class Stage;

// The end-game screen: every copy shows the result for ten seconds, counting
// down, then the loading screen while the stage unloads, and then the lobby
// of the same session. The winning side's players get their awards here,
// once per stage.
class EndGameWindowHandler : public input::InputHandler
{
public:
    static constexpr float SHOW_SECONDS = 10.0f;
    static constexpr const char CANCELED_TEXT[] = "Game Canceled...";
    static constexpr const char MONSTER_WON_TEXT[] = "The monster killed everyone...";
    static constexpr const char SURVIVORS_ESCAPED_TEXT[] = "The survivors escaped...";

    struct Parts
    {
        boost::shared_ptr<gui::GuiLayout> endGameLayout;
        boost::shared_ptr<gui::GuiLayout> lobbyLayout;
        boost::shared_ptr<gui::GuiLayout> chatLayout;
        boost::shared_ptr<gui::GuiLayout> loadingLayout;
        // The pause window, the in-game options and the windows they open:
        // none of them may outlive the game.
        std::vector<boost::shared_ptr<gui::GuiLayout>> gameMenus;
        StageUnloadRequest requestStageUnload;
        boost::shared_ptr<tolvek_network::TolvekClient> client;
        boost::shared_ptr<steam::SteamSystem> steam;
    };

    explicit EndGameWindowHandler(const Parts& parts);

    // After the game's rules have gone to "Posgame"; a second end restarts the
    // countdown with its own text but awards nothing more.
    void onGameEnded(const EndGame& message);
    // Counts the screen down, every frame of the "Pause" input system.
    bool update(float seconds) override;
    void onStageLoaded(boost::shared_ptr<Stage> stage);
    void onStageUnloaded();

    // result: the winning side of the local player.
    void awardEndOfGameAchievements(GameResult result);

    // Seconds left on the screen; below zero when it is not shown.
    float getCountdown() const { return countdown; }

private:
    static constexpr float NOT_RUNNING = -1.0f;
    static constexpr float RUNNING = 0.0001f;

    // The local player's character; NO_CHARACTER outside a session or without a row.
    CharacterType localCharacter() const;
    EndOfGame describeGame() const;
    void hideGameMenus();
    void showLoadingScreen();

    Parts parts;
    MyGUI::TextBox* messageTextbox;
    boost::shared_ptr<Stage> stage;
    float countdown = NOT_RUNNING;
    std::string resultText;
    bool awarded = false;
};

} // namespace tolvek
