/*
 * Runs the character selection window and keeps the players' list in step across copies. A click
 * closes the window and either sends a request to the host or, on the host, changes its own row at
 * once. The host checks peers' requests with grantsCharacter, updates the row and sends the whole
 * list to everyone reliably; clients take the host's PlayersState and derive their buttons again
 * with enabledCharacterButtons. Greetings, removals, settings changes and stage unloads rewrite
 * rows, and inGame switches to the late-joining rules, where a refused request gets the list and
 * settings sent back.
 */
#include "game/ui/CharacterSelectionWindowHandler.h"

#include <string>

#include <boost/make_shared.hpp>

#include "engine/media/gui/MouseCursor.h"
#include "game/protocol/CharSelectionRequest.h"
#include "game/protocol/GameSettings.h"
#include "game/protocol/Greetings.h"
#include "game/protocol/HostInfo.h"
#include "game/protocol/JoinAccepted.h"
#include "game/protocol/PlayerJoinedGame.h"
#include "game/protocol/PlayersState.h"
#include "game/protocol/RemovePlayer.h"
#include "game/session/MessageSystem.h"
#include "game/ui/CharacterChoiceRules.h"

namespace tolvek
{

namespace
{

const char* const BUTTON_NAMES[] = {"Char0Button",    "Char1Button",    "Char2Button",    "Char3Button",
                                    "Monster0Button", "Monster1Button", "Monster2Button", "Monster3Button"};
const char* const HOST_SUFFIX = " (Host)";
const char* const NO_LIVING_CHARACTER = "No living character left, you'll have to wait for the next game.";

} // namespace

CharacterSelectionWindowHandler::CharacterSelectionWindowHandler(const Parts& parts)
    : NetworkObserver(false), parts(parts),
      players(PlayersState::getInstance()), settings(GameSettings::getInstance())
{
    gui::GuiLayout& layout = *parts.characterSelectionLayout;
    // The button's index is its character code, which codeOf and getCharacterButton rely on.
    for (int code = 0; code < BUTTONS; ++code)
        characterButtons[code] = layout.findWidget(BUTTON_NAMES[code]);
    randomButton = layout.findWidget("RandomButton");
    cancelButton = layout.findWidget("CancelButton");
    for (MyGUI::Widget* button : characterButtons)
        button->eventMouseButtonClick +=
            MyGUI::newDelegate(this, &CharacterSelectionWindowHandler::onCharacterButtonClick);
    // The random button shares the click handler, and codeOf maps it to RANDOM_CHARACTER.
    randomButton->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &CharacterSelectionWindowHandler::onCharacterButtonClick);
    cancelButton->eventMouseButtonClick += MyGUI::newDelegate(this, &CharacterSelectionWindowHandler::onCancelClick);
}

CharacterSelectionWindowHandler::~CharacterSelectionWindowHandler()
{
    for (MyGUI::Widget* button : characterButtons)
        button->eventMouseButtonClick -=
            MyGUI::newDelegate(this, &CharacterSelectionWindowHandler::onCharacterButtonClick);
    randomButton->eventMouseButtonClick -=
        MyGUI::newDelegate(this, &CharacterSelectionWindowHandler::onCharacterButtonClick);
    cancelButton->eventMouseButtonClick -= MyGUI::newDelegate(this, &CharacterSelectionWindowHandler::onCancelClick);
}

int CharacterSelectionWindowHandler::codeOf(MyGUI::Widget* widget) const
{
    for (int code = 0; code < BUTTONS; ++code)
        if (characterButtons[code] == widget)
            return code;
    // Any other widget yields NO_CHARACTER.
    return widget == randomButton ? RANDOM_CHARACTER : NO_CHARACTER;
}

MyGUI::Widget* CharacterSelectionWindowHandler::getCharacterButton(int code) const
{
    return code >= 0 && code < BUTTONS ? characterButtons[code] : nullptr;
}

void CharacterSelectionWindowHandler::setButton(int code, bool enabled)
{
    if (MyGUI::Widget* button = getCharacterButton(code))
        button->setEnabled(enabled);
}

void CharacterSelectionWindowHandler::enableAllowedMonsters()
{
    for (int code = 4; code < BUTTONS; ++code)
        if (settings->allowedMonsters.at(code - 4))
            setButton(code, true);
}

void CharacterSelectionWindowHandler::enableEveryButton()
{
    for (MyGUI::Widget* button : characterButtons)
        button->setEnabled(true);
    cancelButton->setEnabled(true);
}

void CharacterSelectionWindowHandler::sendPlayers(bool reliable)
{
    parts.outbox->toAll(players, reliable);
}

void CharacterSelectionWindowHandler::onCharacterButtonClick(MyGUI::Widget* widget)
{
    // The window closes on every path, including the host's early return when it has no row.
    parts.characterSelectionLayout->hide(true);
    parts.lobbyLayout->enable();
    if (inGame)
        gui::MouseCursor::getInstance()->hide();
    const int code = codeOf(widget);
    const int localId = parts.outbox->localPlayerId();
    // A client only asks; its row changes when the host's list arrives.
    if (!parts.outbox->isHost())
    {
        parts.outbox->toHost(boost::make_shared<CharSelectionRequest>(static_cast<CharacterType>(code), localId), true);
        return;
    }
    // The host's own choice needs no check: its disabled buttons prevent a conflict.
    boost::shared_ptr<PlayerInfo> own = players->getPlayer(localId);
    if (!own)
        return;
    // This frees the button of the host's previous character; if that was a monster, every allowed
    // kind is enabled again.
    setButton(own->character, true);
    if (isMonsterType(own->character))
        enableAllowedMonsters();
    own->character = static_cast<CharacterType>(code);
    players->refreshRow(*own);
    // The random code has no button, so after a random choice nothing is disabled here.
    setButton(code, false);
    sendPlayers(true);
}

void CharacterSelectionWindowHandler::onCancelClick(MyGUI::Widget* /*widget*/)
{
    parts.lobbyLayout->enable();
    parts.characterSelectionLayout->hide(true);
    if (inGame)
        gui::MouseCursor::getInstance()->hide();
}

void CharacterSelectionWindowHandler::refreshButtons()
{
    // Without a local row, the buttons keep their last state.
    if (!players->getPlayer(parts.outbox->localPlayerId()))
        return;
    const CharacterButtonStates states =
        enabledCharacterButtons(*players, *settings, parts.outbox->localPlayerId(), inGame);
    for (int code = 0; code < BUTTONS; ++code)
        characterButtons[code]->setEnabled(states[code]);
}

void CharacterSelectionWindowHandler::onSettingsChanged()
{
    boost::shared_ptr<PlayerInfo> own = players->getPlayer(parts.outbox->localPlayerId());
    if (!own)
        return;
    const int mine = own->character;
    refreshButtons();
    // In a running game, only a player still to be placed is pushed to choose; its row is left
    // alone.
    if (inGame)
    {
        if (mine == RANDOM_CHARACTER)
            forceChoice();
        return;
    }
    // Every copy draws the same conclusion from the same settings; nothing is sent.
    if (settings->characterSelectionMode == ALL_RANDOM)
    {
        for (const boost::shared_ptr<PlayerInfo>& player : players->players)
            if (!player->name.empty())
            {
                player->character = RANDOM_CHARACTER;
                players->refreshRow(*player);
            }
        return;
    }
    // Only the monster player's row can become invalid through a settings change to the allowed
    // kinds.
    if (!players->hasMonsterPlayer())
        return;
    boost::shared_ptr<PlayerInfo> monster = players->getMonsterPlayer();
    // If that kind has just been disallowed, the row falls back to random on every copy alike.
    if (!settings->allowedMonsters.at(monster->character - 4))
    {
        monster->character = RANDOM_CHARACTER;
        players->refreshRow(*monster);
    }
}

// A late joiner must choose before it plays.
void CharacterSelectionWindowHandler::forceChoice()
{
    // With all-random selection there is nothing to pick, so the random request goes out without
    // showing the window.
    if (settings->characterSelectionMode == ALL_RANDOM)
    {
        parts.outbox->toHost(boost::make_shared<CharSelectionRequest>(RANDOM_CHARACTER, parts.outbox->localPlayerId()),
                             true);
        return;
    }
    bool anyEnabled = false;
    // This reads the states that refreshButtons has just set, as onSettingsChanged does before
    // calling here.
    for (MyGUI::Widget* button : characterButtons)
        anyEnabled = anyEnabled || button->getEnabled();
    if (!anyEnabled)
    {
        showMessage(NO_LIVING_CHARACTER);
        return;
    }
    gui::MouseCursor::getInstance()->show();
    parts.characterSelectionLayout->show();
    // Cancel is disabled, so the late joiner cannot leave without choosing.
    cancelButton->setEnabled(false);
}

void CharacterSelectionWindowHandler::onTitleShown()
{
    players->resetPlayers();
    enableEveryButton();
}

void CharacterSelectionWindowHandler::onStageUnloaded()
{
    enableEveryButton();
    inGame = false;
    // Only the host rewrites the rows; clients receive them in the list it sends.
    if (!parts.outbox->isHost())
        return;
    // Every game starts from random characters for all present players.
    for (const boost::shared_ptr<PlayerInfo>& player : players->players)
        if (!player->name.empty())
        {
            player->character = RANDOM_CHARACTER;
            players->refreshRow(*player);
        }
    // The next game starts with no dead survivors, so no survivor stays disabled for that reason.
    players->deadSurvivors.clear();
    sendPlayers(true);
}

void CharacterSelectionWindowHandler::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    if (packet->label() == tolvek_network::HostInfo::LABEL)
        onHostInfo();
    else if (packet->label() == tolvek_network::RemovePlayer::LABEL)
        onRemovePlayer(*packet);
}

void CharacterSelectionWindowHandler::onHostInfo()
{
    boost::shared_ptr<PlayerInfo> own = players->getPlayer(parts.outbox->localPlayerId());
    if (!own)
        return;
    // The host's own row takes the profile name plus the host suffix.
    own->name = parts.profile->userName + HOST_SUFFIX;
    // Only an empty row becomes random, so an existing choice survives another HostInfo.
    if (own->character == NO_CHARACTER)
        own->character = RANDOM_CHARACTER;
    players->refreshRow(*own);
}

void CharacterSelectionWindowHandler::onRemovePlayer(const network::TcpPacket& packet)
{
    boost::shared_ptr<tolvek_network::RemovePlayer> removed = boost::make_shared<tolvek_network::RemovePlayer>();
    // A packet that does not build into a RemovePlayer is ignored.
    if (!packet.buildInto(removed))
        return;
    boost::shared_ptr<PlayerInfo> entry = players->getPlayer(removed->playerId);
    if (!entry)
        return;
    const int code = entry->character;
    // A living survivor left behind keeps its code taken.
    const bool living = parts.gameState->isCharacterInGame(code) && !parts.gameState->isCharacterDead(code);
    // A living character stays disabled for everyone else. A dead or absent one is freed, and in
    // the lobby a freed monster enables every allowed kind again.
    if (!living)
    {
        setButton(code, true);
        if (!inGame && isMonsterType(code))
            enableAllowedMonsters();
    }
    // The row is kept and emptied field by field, then shown again.
    entry->name.clear();
    entry->character = NO_CHARACTER;
    entry->spawnSlot = 0;
    entry->clearAddress();
    players->refreshRow(*entry);
    // The others learn of a kicked player from the host only.
    if (parts.outbox->isHost())
        sendPlayers(true);
}

void CharacterSelectionWindowHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                                   const tolvek_network::Sender& sender)
{
    switch (packet->label())
    {
    case tolvek_network::JoinAccepted::LABEL:
        // On being accepted, the joiner greets the host with its profile name and local id.
        parts.outbox->toHost(boost::make_shared<Greetings>(parts.profile->userName, parts.outbox->localPlayerId()),
                             true);
        break;
    case Greetings::LABEL: onGreetings(*packet, sender); break;
    case PlayersState::LABEL:
        // The host owns the list, so a PlayersState that reaches the host is ignored.
        if (!parts.outbox->isHost())
            onPlayersState(*packet);
        break;
    case CharSelectionRequest::LABEL:
        if (parts.outbox->isHost())
            onCharSelectionRequest(*packet, sender);
        break;
    case PlayerJoinedGame::LABEL:
        if (parts.outbox->isHost())
            parts.outbox->reply(settings, sender.address);
        break;
    default: break;
    }
}

void CharacterSelectionWindowHandler::onGreetings(const network::UdpPacket& packet,
                                                  const tolvek_network::Sender& sender)
{
    boost::shared_ptr<Greetings> greetings = boost::make_shared<Greetings>();
    if (!packet.buildInto(greetings))
        return;
    // Stopping first makes the sound start over if it is still playing.
    parts.enterSound->stop();
    parts.enterSound->play();
    showMessage("Player " + greetings->name + " connected!");
    if (!parts.outbox->isHost())
        return;
    // The host forwards every greeting that builds, so each copy shows the message, even when no
    // row matches the sender.
    parts.outbox->toAll(greetings, true);
    // The row is the one the game client admitted the sender under.
    boost::shared_ptr<PlayerInfo> entry = players->getPlayer(sender.playerId);
    if (!entry)
        return;
    entry->name = greetings->name;
    entry->setAddress(sender.address);
    // As for the host's own row, an existing choice is kept and only an empty row becomes random.
    if (entry->character == NO_CHARACTER)
        entry->character = RANDOM_CHARACTER;
    players->refreshRow(*entry);
    sendPlayers(true);
}

void CharacterSelectionWindowHandler::onPlayersState(const network::UdpPacket& packet)
{
    // A list that fails to load leaves the buttons and the local character unchanged.
    if (!players->receive(packet))
        return;
    refreshButtons();
    createJoinerCharacter();
}

// A player who joined a running game has just been granted its character.
void CharacterSelectionWindowHandler::createJoinerCharacter()
{
    boost::shared_ptr<PlayerInfo> own = players->getPlayer(parts.outbox->localPlayerId());
    // Only a player in a running game with a row acts on a granted character.
    if (!inGame || !own)
        return;
    const int code = own->character;
    if (isMonsterType(code))
        parts.gameState->takeOverMonster();
    else if (isSurvivorType(code) &&
             !(parts.gameState->isCharacterInGame(code) && !parts.gameState->isCharacterDead(code)))
        parts.gameState->createLocalSurvivor(code, own->spawnSlot);
}

// A player still to be placed whose choice was refused (another took that
// character first) would watch without a word: the host's list and settings
// reopen its choice, or tell it that nothing is left.
void CharacterSelectionWindowHandler::askAgain(int requester, const tolvek_network::Sender& sender)
{
    boost::shared_ptr<PlayerInfo> entry = players->getPlayer(requester);
    // A requester whose row already holds a character, or who has no row, gets nothing back.
    if (!entry || entry->character != RANDOM_CHARACTER)
        return;
    parts.outbox->reply(players, sender.address);
    parts.outbox->reply(settings, sender.address);
}

void CharacterSelectionWindowHandler::onCharSelectionRequest(const network::UdpPacket& packet,
                                                             const tolvek_network::Sender& sender)
{
    boost::shared_ptr<CharSelectionRequest> request = boost::make_shared<CharSelectionRequest>();
    if (!packet.buildInto(request))
        return;
    const int requester = sender.playerId;
    if (!grantsCharacter(*players, *settings, requester, request->character, inGame))
    {
        // In the lobby a refused request is dropped without reply.
        if (inGame)
            askAgain(requester, sender);
        return;
    }
    // grantsCharacter has already returned false for a missing row, so entry is set here.
    boost::shared_ptr<PlayerInfo> entry = players->getPlayer(requester);
    entry->character = request->character;
    players->refreshRow(*entry);
    // The host's own buttons change too, because a character has just been taken.
    refreshButtons();
    if (inGame)
    {
        // A late joiner who asked for random gets a concrete character and a spawn slot before the
        // list goes out.
        if (entry->character == RANDOM_CHARACTER)
            players->chooseCharacterForJoiner(entry);
        players->assignSpawnSlotForJoiner(entry);
    }
    sendPlayers(true);
}

} // namespace tolvek
