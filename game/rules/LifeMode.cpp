/*
 * Keeps a shared pool of survivor lives. Each death that is not silent costs one life, and the new
 * count is copied into PlayersState::livesLeft. While lives remain, every copy shows the count,
 * and only the dead player's own copy starts a countdown that handle() runs down before firing the
 * respawn signal. When the pool reaches zero, the host ends the game with MONSTER_WON. A silent
 * death or a host takeover costs no life, but lets the host end a game that no survivor player can
 * still play.
 */
#include "game/rules/LifeMode.h"

#include <stdexcept>
#include <string>

#include "game/characters/survivors/Human.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/PlayerInfo.h"
#include "game/protocol/PlayersState.h"
#include "game/rules/EndGameHandler.h"
#include "game/rules/NormalMode.h"
#include "game/session/MessageSystem.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

namespace
{

const char NEGATIVE_LIVES[] = "Trying to set a negative number of lives.";
const char LIVES_LEFT[] = " lives left!";

} // namespace

LifeMode::LifeMode(boost::shared_ptr<EndGameHandler> endGameHandler,
                   boost::shared_ptr<CharacterHandler> characterHandler,
                   boost::shared_ptr<tolvek_network::TolvekClient> client, int lives)
    : GameMode(endGameHandler),
      events::EventHandler(FREQUENCY),
      characterHandler(characterHandler),
      client(client),
      lives(lives)
{
    // The constructor does not check for a negative count, and mirrorLives skips negative values,
    // so such a count is stored but never shown.
    mirrorLives();
}

void LifeMode::onHumanDeath(boost::shared_ptr<Human> human, bool silent)
{
    if (silent)
    {
        // A null human passes NO_CHARACTER, so no player row is excused from the check.
        endWithoutSurvivorPlayers(human ? human->getType() : NO_CHARACTER);
        return;
    }
    // With 3 lives, the first death leaves 2 and shows "2 lives left!"; the third death leaves 0,
    // and the host ends the game.
    --lives;
    mirrorLives();
    if (lives > 0)
        announceLifeLost(human);
    else if (client->isHost())
        endGameHandler->endGame(MONSTER_WON);
}

void LifeMode::onHostTaken()
{
    endWithoutSurvivorPlayers(NO_CHARACTER);
}

// On the host: no survivor lives, and no player but the one leaving holds a
// survivor that could still come back or be placed. Nobody would ever end
// such a game: the monster has won it.
void LifeMode::endWithoutSurvivorPlayers(int leaving)
{
    // Only the host decides, and only while no survivor is alive.
    if (!client->isHost() || anySurvivorAlive(*characterHandler))
        return;
    // Empty rows are skipped; any other row holding a survivor keeps the game going.
    for (const boost::shared_ptr<PlayerInfo>& row : PlayersState::getInstance()->players)
        if (row && isSurvivor(row->character) && row->character != leaving)
            return;
    endGameHandler->endGame(MONSTER_WON);
}

void LifeMode::setLives(int n)
{
    if (n < 0)
        throw std::runtime_error(NEGATIVE_LIVES);
    lives = n;
    mirrorLives();
}

boost::signals2::connection LifeMode::connectRespawn(const RespawnSignal::slot_type& slot)
{
    return respawn.connect(slot);
}

void LifeMode::onStageLoaded(boost::shared_ptr<Stage>)
{
    inStage = true;
    const boost::shared_ptr<GameSettings> settings = GameSettings::getInstance();
    // The pool is reset only in LIFE_MODE; a negative setting throws from setLives.
    if (settings->gameMode == LIFE_MODE)
        setLives(settings->lives);
}

void LifeMode::onStageUnloaded()
{
    inStage = false;
    respawnCountdown = NO_COUNTDOWN;
    pendingHuman.reset();
}

bool LifeMode::handle(float seconds)
{
    // A negative countdown means that no respawn is pending.
    if (!inStage || respawnCountdown < 0)
        return true;
    respawnCountdown -= seconds;
    if (respawnCountdown < 0)
    {
        // The countdown is switched off before the signal fires; pendingHuman stays set until the
        // next lost life or an unload.
        respawnCountdown = NO_COUNTDOWN;
        respawn(pendingHuman);
    }
    return true;
}

void LifeMode::announceLifeLost(boost::shared_ptr<Human> human)
{
    showMessage(std::to_string(lives) + LIVES_LEFT);
    // Other copies only show the message.
    if (human && isLocalHuman(*human))
    {
        pendingHuman = human;
        respawnCountdown = RESPAWN_DELAY;
    }
}

bool LifeMode::isLocalHuman(const Human& human) const
{
    // With no local row, no human counts as local.
    const boost::shared_ptr<PlayerInfo> me = PlayersState::getInstance()->getPlayer(client->localPlayerId());
    return me && me->character == human.getType();
}

void LifeMode::mirrorLives() const
{
    // A count below zero never reaches the players' list.
    if (lives >= 0)
        PlayersState::getInstance()->livesLeft = lives;
}

} // namespace tolvek
