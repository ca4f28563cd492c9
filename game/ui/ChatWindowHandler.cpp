/*
 * Runs the chat window in the lobby and in a game. A client sends its line to the host, and the
 * host rebuilds it under the sender's own colour and name before showing it and sending it to all.
 * In a game an arriving line pops the window up for DISPLAY_SECONDS, and the start key switches
 * between typing, which pauses, and playing. update() counts down the timers and shuts the chat
 * off for a player whose character is a monster. onStageLoaded and onStageUnloaded turn it on and
 * off per stage.
 */
#include "game/ui/ChatWindowHandler.h"

#include <boost/make_shared.hpp>

#include "game/protocol/ChatMessage.h"
#include "game/protocol/PlayersState.h"
#include "game/ui/ChatLine.h"

namespace tolvek
{

ChatWindowHandler::ChatWindowHandler(boost::shared_ptr<gui::GuiLayout> chatLayout,
                                     boost::shared_ptr<SessionOutbox> outbox,
                                     boost::shared_ptr<PauseControl> pauseHandler,
                                     boost::shared_ptr<TolvekSave> settings, boost::shared_ptr<AppStates> states)
    : NetworkObserver(false), chatLayout(chatLayout),
      outbox(outbox), pauseHandler(pauseHandler), settings(settings), states(states),
      chatEditbox(chatLayout->findWidget("ChatEditbox")->castType<MyGUI::EditBox>()),
      chatWindow(chatLayout->findWidget("ChatWindow")->castType<MyGUI::TextBox>())
{
    chatEditbox->eventEditTextChange += MyGUI::newDelegate(this, &ChatWindowHandler::onTextChange);
    chatEditbox->eventEditSelectAccept += MyGUI::newDelegate(this, &ChatWindowHandler::onAccept);
    // A piece wider than the window goes on in the next row instead of being cut.
    if (MyGUI::ISubWidgetText* text = chatWindow->getSubWidgetText())
        text->setWordWrap(true);
}

ChatWindowHandler::~ChatWindowHandler()
{
    // The edit box can outlive this handler, so both delegates are taken off.
    chatEditbox->eventEditTextChange -= MyGUI::newDelegate(this, &ChatWindowHandler::onTextChange);
    chatEditbox->eventEditSelectAccept -= MyGUI::newDelegate(this, &ChatWindowHandler::onAccept);
}

void ChatWindowHandler::onEditChanged()
{
    // This runs on each change, so the box never holds '#', a broken character or more than
    // CHAT_TEXT_BYTES.
    const std::string typed = chatEditbox->getOnlyText().asUTF8();
    const std::string cleaned = cleanTypedText(typed);
    if (cleaned != typed)
        chatEditbox->setOnlyText(cleaned);
}

void ChatWindowHandler::sendLine()
{
    const std::string typed = chatEditbox->getOnlyText().asUTF8();
    // With an empty box or no entry for the local player, nothing is sent and the box keeps its
    // text.
    if (typed.empty())
        return;
    const int id = outbox->localPlayerId();
    boost::shared_ptr<PlayerInfo> entry = PlayersState::getInstance()->getPlayer(id);
    if (!entry)
        return;
    boost::shared_ptr<ChatMessage> message = boost::make_shared<ChatMessage>(chatLine(id, entry->name, typed));
    // The host shows its own line at once; a client's line shows only when the host passes it
    // back.
    if (outbox->isHost())
    {
        addLine(message->text);
        outbox->toAll(message, true);
    }
    else
        outbox->toHost(message, true);
    chatEditbox->setOnlyText("");
}

void ChatWindowHandler::addLine(const std::string& text)
{
    // Only the newest CHAT_PIECES_SHOWN pieces stay: 8 shown plus a line of 3 pieces makes 11, and
    // the 2 oldest go.
    for (const std::string& piece : chatPieces(text))
        pieces.push_back(piece);
    while (pieces.size() > CHAT_PIECES_SHOWN)
        pieces.pop_front();
    std::string caption;
    for (const std::string& piece : pieces)
        caption += piece + "\n";
    chatWindow->setCaption(caption);
}

std::string ChatWindowHandler::relayedLine(const std::string& text, int senderId) const
{
    boost::shared_ptr<PlayerInfo> entry = PlayersState::getInstance()->getPlayer(senderId);
    // A sender without an entry gets an empty name.
    return chatLine(senderId, entry ? entry->name : std::string(), typedPart(text));
}

void ChatWindowHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                     const tolvek_network::Sender& sender)
{
    if (packet->label() != ChatMessage::LABEL)
        return;
    if (chatEnabled && !typing)
    {
        chatLayout->show();
        displayTimer = DISPLAY_SECONDS;
        displayTimerActive = true;
    }
    boost::shared_ptr<ChatMessage> message = boost::make_shared<ChatMessage>();
    if (!packet->buildInto(message))
        return;
    // A client shows the host's line as it came.
    if (!outbox->isHost())
    {
        addLine(message->text);
        return;
    }
    // The host drops lines it cannot tie to a player, since it could not name the sender.
    if (sender.playerId == tolvek_network::Sender::NO_PLAYER)
        return;
    // Only the typed part is kept, so a client cannot choose its colour or name.
    message->text = relayedLine(message->text, sender.playerId);
    addLine(message->text);
    outbox->toAll(message, true);
}

void ChatWindowHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    if (!chatEnabled || keyCooldown > 0 || code != settings->controls->start)
        return;
    // With focus in the edit box the key ends typing; otherwise it opens the box, but not during a
    // pause.
    if (MyGUI::InputManager::getInstance().getKeyFocusWidget() == chatEditbox)
        endTyping();
    else if (!pauseHandler->isPaused())
        typeLine();
}

void ChatWindowHandler::endTyping()
{
    MyGUI::InputManager::getInstance().resetKeyFocusWidget();
    pauseHandler->resume();
    displayTimerActive = true;
    typing = false;
    displayTimer = DISPLAY_SECONDS;
}

void ChatWindowHandler::typeLine()
{
    MyGUI::InputManager::getInstance().setKeyFocusWidget(chatEditbox);
    chatEditbox->setOnlyText("");
    pauseHandler->pause(false);
    chatLayout->show();
    displayTimerActive = false;
    typing = true;
    displayTimer = 0;
}

bool ChatWindowHandler::update(float seconds)
{
    const int id = outbox->localPlayerId();
    // -1 means there is no local player yet.
    if (id == -1 || !chatEnabled)
        return true;
    boost::shared_ptr<PlayerInfo> entry = PlayersState::getInstance()->getPlayer(id);
    // A monster's chat stays off until the next stage is loaded.
    if (entry && isMonster(entry->character))
    {
        chatLayout->hide(true);
        displayTimer = 0;
        displayTimerActive = false;
        chatEnabled = false;
        return true;
    }
    // The host's start key starts the game in "Pregame"; it must not open the chat just after.
    if (states->current() == PREGAME_STATE && outbox->isHost())
        keyCooldown = 1.0f;
    if (keyCooldown > 0)
        keyCooldown -= seconds;
    // The timer does not run while typing; DISPLAY_SECONDS after it starts, the window hides.
    if (!typing && displayTimerActive)
    {
        displayTimer -= seconds;
        if (displayTimer <= 0)
        {
            chatLayout->hide(true);
            displayTimerActive = false;
        }
    }
    return true;
}

void ChatWindowHandler::onLobbyShown()
{
    pieces.clear();
    chatWindow->setCaption("");
}

void ChatWindowHandler::onStageLoaded()
{
    boost::shared_ptr<PlayerInfo> entry = PlayersState::getInstance()->getPlayer(outbox->localPlayerId());
    if (entry && !isMonster(entry->character))
        chatEnabled = true;
    // -1 means no cooldown: the key works at once.
    keyCooldown = -1;
}

void ChatWindowHandler::onStageUnloaded()
{
    keyCooldown = -1;
    displayTimerActive = false;
    chatEnabled = false;
    typing = false;
}

} // namespace tolvek
