/*
 * Keeps the join window's session list in step with the master server's answer and measures each
 * host's round trip. onClick asks the master, and onMasterPacket reads the answer. fillList then
 * rebuilds the rows, and pingHosts sends one ping per reachable host, each keyed by the session's
 * place in the list. onPeerPacket matches an answer to its timer by that place and by the sender's
 * address, finds the row that shows that place after sorting, and writes the milliseconds there.
 * timers is the state shared between sending and answering, and each new list replaces it.
 */
#include "game/ui/GameSessionListboxHandler.h"

#include <chrono>
#include <string>

#include <boost/make_shared.hpp>

#include "engine/core/steam/SteamSystem.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"
#include "game/accounts/MasterAnswers.h"
#include "game/protocol/GameSessionListRequest.h"
#include "game/ui/SessionRows.h"

namespace tolvek
{

namespace
{

std::int64_t steadyNanoseconds()
{
    // steady_clock does not jump when the system time changes, so the difference between two
    // readings gives a round trip.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

GameSessionListboxHandler::GameSessionListboxHandler(MyGUI::Widget* refreshButton, MyGUI::MultiListBox* sessionList,
                                                     boost::shared_ptr<tolvek_network::TolvekClient> client)
    : gui::ButtonHandler(refreshButton),
      tolvek_network::NetworkObserver(false),
      sessionList(sessionList), client(client), clock(steadyNanoseconds)
{
}

void GameSessionListboxHandler::onClick()
{
    sendToMaster(*client, boost::make_shared<tolvek_network::GameSessionListRequest>());
}

void GameSessionListboxHandler::onMasterPacket(boost::shared_ptr<network::TcpPacket> packet)
{
    if (packet->label() != tolvek_network::GameSessionList::LABEL)
        return;
    // A list that cannot be read counts as an empty one.
    boost::shared_ptr<tolvek_network::GameSessionList> list = readAnswer<tolvek_network::GameSessionList>(*packet);
    // An unreadable list still clears the rows and the pending pings.
    if (!list)
        list = boost::make_shared<tolvek_network::GameSessionList>();
    fillList(*list);
    pingHosts(*list);
}

void GameSessionListboxHandler::fillList(const tolvek_network::GameSessionList& list)
{
    sessionList->removeAllItems();
    std::size_t position = 0;
    for (const auto& session : list)
    {
        SessionRow row;
        // position counts every entry, null ones too, so it matches the index pingHosts uses as
        // its timer key.
        row.position = position++;
        if (!session)
            continue;
        row.sessionId = session->sessionId;
        sessionList->addItem(sessionIdText(session->sessionId), row);
        // addItem appends, so the new row is the last one until the sort below.
        const std::size_t index = sessionList->getItemCount() - 1;
        sessionList->setSubItemNameAt(NAME_COLUMN, index, session->sessionName);
        sessionList->setSubItemNameAt(PLAYERS_COLUMN, index,
                                      std::to_string(session->playerCount) + "/" +
                                          std::to_string(session->maxPlayers));
        // Open shows No for a password-protected session, and In lobby shows Yes while no stage
        // name is set; Players reads like 3/8.
        sessionList->setSubItemNameAt(OPEN_COLUMN, index, session->passwordProtected ? "No" : "Yes");
        sessionList->setSubItemNameAt(IN_LOBBY_COLUMN, index, session->stageName.empty() ? "Yes" : "No");
    }
    // Sorting moves rows away from list order, which is why each row keeps its position and rowOf
    // searches for it.
    sessionList->sortByColumn(ID_COLUMN);
}

void GameSessionListboxHandler::pingHosts(const tolvek_network::GameSessionList& list)
{
    // Answers to an older list would land in rows that now show other sessions.
    timers.clear();
    utils::PointerList<network::UdpAddress> pinged;
    int position = 0;
    for (const auto& session : list)
    {
        const int value = position++;
        boost::shared_ptr<network::UdpAddress> address = session ? hostAddress(*session) : nullptr;
        if (!address)
            continue;
        // Example: the third entry gets key 2, and its PingRequest carries 2, which the answer
        // must carry back to be matched.
        timers[value] = PingTimer{clock(), address};
        pinged.add(address);
    }
    // The game client lets these hosts' answers through outside a session.
    client->setPingedAddresses(pinged);
    // Sent only after every timer is set and the addresses are passed on, so answers find both in
    // place.
    for (const auto& timer : timers)
        client->network::UdpPacketObserver::send(boost::make_shared<network::PingRequest>(timer.first),
                                                 timer.second.address, true);
}

void GameSessionListboxHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                             const tolvek_network::Sender& sender)
{
    if (packet->label() != network::PingResponse::LABEL)
        return;
    auto answer = boost::make_shared<network::PingResponse>();
    if (!packet->buildInto(answer))
        return;
    auto timer = timers.find(answer->value);
    // Only the host pinged for that row may answer for it.
    if (timer == timers.end() || !timer->second.address->equals(sender.address))
        return;
    // Null sessions have no row, so some positions have no row and get no ping written.
    const std::size_t row = rowOf(static_cast<std::size_t>(answer->value));
    // The timer is kept in this case, and stays until the next list clears it.
    if (row == MyGUI::ITEM_NONE)
        return;
    const int ping = pingMilliseconds(clock() - timer->second.start);
    // Erased so that a repeated answer to the same ping is dropped.
    timers.erase(timer);
    sessionList->setSubItemNameAt(PING_COLUMN, row, std::to_string(ping));
}

boost::shared_ptr<network::UdpAddress> GameSessionListboxHandler::hostAddress(
    const tolvek_network::GameSessionInfo& session)
{
    if (!session.host)
        return nullptr;
    boost::shared_ptr<network::UdpAddress> address;
    // The Steam address is used only while a Steam user is present and the host's Steam address is
    // valid, otherwise the public one; an invalid result leaves the session unpinged.
    if (steam::SteamSystem::getInstance()->hasUser() && session.host->steamAddress &&
        session.host->steamAddress->isValid())
        address = session.host->steamAddress;
    else
        address = session.host->publicAddress;
    return address && address->isValid() ? address : nullptr;
}

std::size_t GameSessionListboxHandler::rowOf(std::size_t position) const
{
    for (std::size_t row = 0; row < sessionList->getItemCount(); ++row)
    {
        // false makes MyGUI return null for a row without data instead of throwing.
        const SessionRow* data = sessionList->getItemDataAt<SessionRow>(row, false);
        if (data && data->position == position)
            return row;
    }
    return MyGUI::ITEM_NONE;
}

} // namespace tolvek
