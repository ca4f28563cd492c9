/*
 * Shows the players' list while tab is held and runs the host's ping measurement. pingPlayers
 * resets every row, sends each remote player with an address a PingRequest carrying its row index,
 * and starts a timer per row. onPingAnswer matches answers to timers by index and sender address,
 * and closeMeasurement marks the rest unanswered. publish sends a copy of the results to everyone
 * and fills the list, while a client fills its list from the host's PlayersPing in onPings. Keys
 * act only while a stage is loaded.
 */
#include "game/ui/PlayersStatsHandler.h"

#include <chrono>

#include <boost/make_shared.hpp>

#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"
#include "game/protocol/PlayersPingRequest.h"
#include "game/protocol/PlayersState.h"
#include "game/session/TolvekSave.h"
#include "game/ui/LobbyButtonHandlers.h"
#include "game/ui/SessionRows.h"

namespace tolvek
{

namespace
{

const char* const LAYOUT = "Players.layout";
const char* const LIST = "PlayersMultiList";
// F6 to F10 mute the players 0 to 4 (voice chat's keys).
const int FIRST_MUTE_KEY_NUMBER = 6;
// Appended to the character text of a dead survivor.
const char* const DEAD_MARK = " (Dead)";
// Shown in the ping column for any negative value, which marks a player with no answer or no
// address.
const char* const NO_ANSWER = "~";
const char* const MONSTER = "Monster";

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string characterText(CharacterType type)
{
    static const char* const SURVIVORS[] = {"Mia", "Scott", "Jacob", "Father John"};
    if (isSurvivor(type))
        return SURVIVORS[type];
    // A type that is neither survivor nor monster gets an empty column.
    return isMonster(type) ? MONSTER : "";
}

// A row counts as a player once it has a name.
boost::shared_ptr<PlayerInfo> playerAt(int index)
{
    boost::shared_ptr<PlayerInfo> row = PlayersState::getInstance()->getPlayer(index);
    return row && !row->name.empty() ? row : boost::shared_ptr<PlayerInfo>();
}

} // namespace

PlayersStatsHandler::PlayersStatsHandler(gui::GuiSystem& guiSystem, boost::shared_ptr<KickHandler> kickHandler,
                                         boost::shared_ptr<SessionOutbox> outbox,
                                         boost::shared_ptr<TolvekSave> settings)
    : NetworkObserver(true), kickHandler(kickHandler),
      layout(guiSystem.loadLayout(LAYOUT)), outbox(outbox), settings(settings),
      list(layout->findWidget(LIST)->castType<MyGUI::MultiListBox>()), pings(boost::make_shared<PlayersPing>()),
      clock(steadyNanoseconds)
{
    // Starts hidden; it shows only while the tab key is held.
    layout->hide(false);
}

void PlayersStatsHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    if (!stageLoaded)
        return;
    const bool host = outbox->isHost();
    if (code == settings->controls->tab)
    {
        layout->show();
        // A client's list waits for the host's measurement.
        if (host)
            pingPlayers();
        else
            outbox->toHost(boost::make_shared<PlayersPingRequest>(), true);
        return;
    }
    // Key codes map to rows: code 59 gives row 0 and code 61 gives row 2. Codes outside the row
    // range are ignored, and only the host kicks.
    const int index = code - FIRST_KICK_KEY;
    if (host && index >= 0 && index < PlayersState::ROWS)
        kickHandler->kickPlayer(index);
}

void PlayersStatsHandler::buttonReleased(int code, int /*device*/)
{
    if (stageLoaded && code == settings->controls->tab)
        layout->hide(false);
}

void PlayersStatsHandler::pingPlayers()
{
    // A new measurement replaces the last one whole: a timer left from a
    // player who has gone since would hold every later result back.
    timers.clear();
    const int local = outbox->localPlayerId();
    for (int index = 0; index < PlayersState::ROWS; ++index)
    {
        // Every row restarts at 0, which the local player and empty rows keep.
        pings->pings[index] = 0;
        boost::shared_ptr<PlayerInfo> row = playerAt(index);
        if (!row || index == local)
            continue;
        boost::shared_ptr<network::UdpAddress> address = row->getAddress();
        // A player who has not greeted yet has no address to answer from.
        if (!address)
        {
            pings->pings[index] = -1;
            continue;
        }
        // The start is taken before the request leaves, so the time covers the whole round trip.
        timers[index] = clock();
        outbox->reply(boost::make_shared<network::PingRequest>(index), address);
    }
    // With nobody to wait for, the result goes out now; otherwise it goes out once an answer
    // completes the set or arrives late.
    if (timers.empty())
        publish();
}

void PlayersStatsHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                       const tolvek_network::Sender& sender)
{
    switch (packet->label())
    {
    case network::PingResponse::LABEL:
        onPingAnswer(*packet, sender);
        break;
    case PlayersPingRequest::LABEL:
        // Only the host measures; a client that receives the request ignores it.
        if (outbox->isHost())
            pingPlayers();
        break;
    case PlayersPing::LABEL:
        // A client takes lists only from the host, and a host never overwrites its own.
        if (sender.fromHost && !outbox->isHost())
            onPings(*packet);
        break;
    default:
        break;
    }
}

void PlayersStatsHandler::onPingAnswer(const network::UdpPacket& packet, const tolvek_network::Sender& sender)
{
    if (!outbox->isHost())
        return;
    boost::shared_ptr<network::PingResponse> answer = boost::make_shared<network::PingResponse>();
    // A packet that does not parse is ignored without counting a drop.
    if (!packet.buildInto(answer))
        return;
    // The answer echoes the row index its request carried.
    const int index = answer->value;
    if (index < 0 || index >= PlayersState::ROWS)
        return dropAnswer(tolvek_network::DropReason::BAD_VALUES);
    // Only the player pinged for that row answers for it, and only while its ping is pending.
    auto timer = timers.find(index);
    boost::shared_ptr<PlayerInfo> row = playerAt(index);
    boost::shared_ptr<network::UdpAddress> address = row ? row->getAddress() : nullptr;
    if (timer == timers.end() || !address || !sender.address || !address->equals(sender.address))
        return dropAnswer(tolvek_network::DropReason::WRONG_SENDER);

    const std::int64_t now = clock();
    // For example, an answer 60 ms after the request gives 60 000 000 ns, shown as 60 - 17 = 43
    // ms.
    pings->pings[index] = pingMilliseconds(now - timer->second);
    timers.erase(timer);
    // The map is ordered by index, so this checks the lowest pending row's start. An answer 300 ms
    // in keeps waiting for the rest, while one 1.2 s in closes the measurement.
    if (!timers.empty() && now - timers.begin()->second <= ANSWER_WAIT_NS)
        return;
    closeMeasurement();
}

void PlayersStatsHandler::onPings(const network::UdpPacket& packet)
{
    boost::shared_ptr<PlayersPing> received = boost::make_shared<PlayersPing>();
    // The size check keeps fillList's per-row reads within the received list.
    if (!packet.buildInto(received) || received->pings.size() != static_cast<std::size_t>(PlayersState::ROWS))
        return;
    pings = received;
    fillList();
}

void PlayersStatsHandler::closeMeasurement()
{
    for (const auto& timer : timers)
        pings->pings[timer.first] = -1;
    timers.clear();
    publish();
}

void PlayersStatsHandler::publish()
{
    // A copy is sent, so the sent message stays apart from the list this copy keeps changing.
    outbox->toAll(boost::make_shared<PlayersPing>(*pings), true);
    fillList();
}

bool PlayersStatsHandler::measurementPending() const
{
    return !timers.empty() && clock() - timers.begin()->second <= ANSWER_WAIT_NS;
}

void PlayersStatsHandler::fillList()
{
    // Rebuilt whole each time; only rows with a name get an item.
    list->removeAllItems();
    boost::shared_ptr<PlayersState> players = PlayersState::getInstance();
    for (int index = 0; index < PlayersState::ROWS; ++index)
    {
        boost::shared_ptr<PlayerInfo> row = playerAt(index);
        if (!row)
            continue;
        list->addItem(nameText(index, row->name));
        // Read back because rows without a player add no item, so item numbers drift from row
        // numbers.
        const std::size_t item = list->getItemCount() - 1;
        std::string character = characterText(row->character);
        if (players->isDeadSurvivor(row->character))
            character += DEAD_MARK;
        list->setSubItemNameAt(CHARACTER_COLUMN, item, character);
        const std::int32_t ping = pings->pings[index];
        list->setSubItemNameAt(PING_COLUMN, item, ping < 0 ? NO_ANSWER : std::to_string(ping));
    }
}

std::string PlayersStatsHandler::nameText(int index, const std::string& name) const
{
    std::string text;
    // The local player gets no key hints, so the name is shown bare.
    if (index == outbox->localPlayerId())
        return name;
    // Row 2, for example, reads F3 to kick and F8 to mute.
    if (outbox->isHost())
        text += "(F" + std::to_string(index + 1) + " to Kick) ";
    text += "(F" + std::to_string(index + FIRST_MUTE_KEY_NUMBER) + " to Mute/Unmute) ";
    return text + name;
}

void PlayersStatsHandler::dropAnswer(tolvek_network::DropReason reason)
{
    outbox->getClient().getAuthority().countDrop(network::PingResponse::LABEL, reason);
}

void PlayersStatsHandler::onStageLoaded()
{
    // Hidden on both load and unload, so a list held at the change does not stay on screen.
    layout->hide(false);
    stageLoaded = true;
}

void PlayersStatsHandler::onStageUnloaded()
{
    layout->hide(false);
    stageLoaded = false;
}

} // namespace tolvek
