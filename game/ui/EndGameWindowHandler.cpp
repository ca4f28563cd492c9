/*
 * Shows the game's result with a countdown, then hides it behind the loading screen and asks for
 * the stage to be unloaded. onGameEnded starts the countdown, and update ticks it each frame,
 * calling showLoadingScreen and requestStageUnload once it runs out. onStageUnloaded resets the
 * screens and stops the countdown. Awards depend on stage and awarded, which onStageLoaded sets
 * and onStageUnloaded clears.
 */
#include "game/ui/EndGameWindowHandler.h"

#include <cmath>

#include "engine/core/steam/SteamSystem.h"
#include "engine/media/gui/MouseCursor.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/Stage.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// Storage for the constexpr arrays; before C++17 it is required, because assigning them to
// resultText odr-uses them.
constexpr const char EndGameWindowHandler::CANCELED_TEXT[];
constexpr const char EndGameWindowHandler::MONSTER_WON_TEXT[];
constexpr const char EndGameWindowHandler::SURVIVORS_ESCAPED_TEXT[];

EndGameWindowHandler::EndGameWindowHandler(const Parts& parts)
    : parts(parts), messageTextbox(parts.endGameLayout->findWidget("MessageTextbox")->castType<MyGUI::TextBox>())
{
}

void EndGameWindowHandler::onGameEnded(const EndGame& message)
{
    countdown = SHOW_SECONDS;
    const CharacterType local = localCharacter();
    switch (message.result)
    {
    case GAME_CANCELED:
        resultText = CANCELED_TEXT;
        break;
    case MONSTER_WON:
        resultText = MONSTER_WON_TEXT;
        // Only a local monster is awarded for this result.
        if (isMonster(local))
            awardEndOfGameAchievements(MONSTER_WON);
        break;
    case SURVIVORS_ESCAPED:
        // Neither a monster nor a copy without a character escaped.
        if (isSurvivor(local))
            awardEndOfGameAchievements(SURVIVORS_ESCAPED);
        resultText = SURVIVORS_ESCAPED_TEXT;
        break;
    }
    hideGameMenus();
    parts.endGameLayout->show();
    parts.steam->storeStats();
}

bool EndGameWindowHandler::update(float seconds)
{
    if (countdown < RUNNING)
        return true;
    countdown -= seconds;
    // Rounded up: 9.2 seconds left shows 10. The caption is set before the end check, so the last
    // frame shows 0.
    messageTextbox->setCaption(resultText + std::to_string(static_cast<int>(std::ceil(countdown))));
    if (countdown < RUNNING)
    {
        // Stopped before the unload request, so later frames return at the first check and never
        // request it twice.
        countdown = NOT_RUNNING;
        showLoadingScreen();
        parts.requestStageUnload();
    }
    return true;
}

void EndGameWindowHandler::showLoadingScreen()
{
    hideGameMenus();
    parts.endGameLayout->hide(true);
    setLoadingPicture(*parts.loadingLayout, LOADING_PICTURE);
    parts.chatLayout->hide(true);
    // The loading screen opens with the lobby as its caller; onStageUnloaded clears that caller
    // again.
    parts.loadingLayout->showFrom(parts.lobbyLayout, false);
}

void EndGameWindowHandler::onStageLoaded(boost::shared_ptr<Stage> loaded)
{
    stage = loaded;
    // A newly loaded stage may award once more.
    awarded = false;
}

void EndGameWindowHandler::onStageUnloaded()
{
    stage.reset();
    gui::MouseCursor::getInstance()->show();
    parts.endGameLayout->hide(true);
    parts.loadingLayout->hide(true);
    parts.loadingLayout->setCaller(boost::shared_ptr<gui::GuiLayout>());
    // An unload during the countdown stops it, so no second unload request follows.
    countdown = NOT_RUNNING;
}

void EndGameWindowHandler::awardEndOfGameAchievements(GameResult result)
{
    // One stage is won once, however often its end arrives.
    if (awarded || !stage)
        return;
    // Set before awarding, so a second end of the same stage returns early. The tolvek:: prefix
    // calls the free function, not this member.
    awarded = true;
    tolvek::awardEndOfGameAchievements(*parts.steam, describeGame(), result);
}

CharacterType EndGameWindowHandler::localCharacter() const
{
    const int id = parts.client->localPlayerId();
    const boost::shared_ptr<PlayerInfo> row = id == -1 ? nullptr : PlayersState::getInstance()->getPlayer(id);
    return row ? row->character : NO_CHARACTER;
}

EndOfGame EndGameWindowHandler::describeGame() const
{
    const boost::shared_ptr<PlayersState> players = PlayersState::getInstance();
    EndOfGame game;
    // Needs a loaded stage; awardEndOfGameAchievements checks for one before calling.
    game.stageName = stage->getName();
    game.localCharacter = localCharacter();
    game.livesLeft = players->livesLeft;
    game.gameMode = GameSettings::getInstance()->gameMode;
    game.deadSurvivors = players->deadSurvivors;
    game.survivorPlayers = players->countHumanPlayers();
    return game;
}

void EndGameWindowHandler::hideGameMenus()
{
    for (const boost::shared_ptr<gui::GuiLayout>& menu : parts.gameMenus)
        menu->hide(false);
}

} // namespace tolvek
