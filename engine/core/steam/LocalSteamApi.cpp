/*
 * Emulates a Steam user over Unix datagram sockets in a shared folder, with statistics kept in a
 * per-user text file. init binds the user's socket and shutdown removes it, and the other calls
 * report failure while no socket is bound. Received packets are drained into a bounded queue
 * whenever a send, a read or runCallbacks polls. Packets from users not yet accepted stay queued
 * and raise one session request per user. runCallbacks hands these requests and stats notices to
 * callbacks outside the lock.
 */
#include "engine/core/steam/LocalSteamApi.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <boost/filesystem/operations.hpp>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace steam
{

namespace
{

// Sender id and channel ahead of the packet's bytes.
const std::size_t HEADER_SIZE = sizeof(std::uint64_t) + sizeof(std::int32_t);
// With the 12-byte header, a payload may be at most 65536 - 12 = 65524 bytes.
const std::size_t MAX_DATAGRAM = 64 * 1024;
// Packets waiting for a session to be accepted are bounded like Steam's queue.
const std::size_t MAX_INCOMING = 4096;
// How long a reliable send keeps retrying while the receiver's queue is full.
const std::chrono::seconds RELIABLE_WAIT(2);

// Refuses a path that would not fit with its terminating null; the copy takes size + 1 bytes so
// that the null is included.
bool toAddress(const std::string& path, sockaddr_un& address)
{
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

SteamId LocalSteamApi::userId(std::uint32_t accountId)
{
    return SteamId(accountId, 1, SteamId::ACCOUNT_TYPE_INDIVIDUAL, SteamId::UNIVERSE_PUBLIC);
}

LocalSteamApi::LocalSteamApi(const std::string& folder, std::uint32_t accountId)
    : folder(folder), accountId(accountId)
{
}

LocalSteamApi::~LocalSteamApi()
{
    shutdown();
}

std::string LocalSteamApi::socketPath(std::uint32_t account) const
{
    return folder + "/" + std::to_string(account) + ".sock";
}

std::string LocalSteamApi::statsPath() const
{
    return folder + "/" + std::to_string(accountId) + ".stats";
}

// Binding more than once is a no-op. An error creating the folder is ignored, and bind then fails
// if the folder is missing. Account 0 is refused. The socket is non-blocking, so sends and
// receives report EAGAIN instead of waiting.
bool LocalSteamApi::init()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (socket >= 0)
        return true;
    boost::system::error_code error;
    boost::filesystem::create_directories(folder, error);
    sockaddr_un address;
    if (accountId == 0 || !toAddress(socketPath(accountId), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ::unlink(address.sun_path); // left behind by an earlier run of this user
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(fd);
        return false;
    }
    socket = fd;
    return true;
}

// Also runs from the destructor; a second call finds no socket and returns.
void LocalSteamApi::shutdown()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (socket < 0)
        return;
    ::close(socket);
    socket = -1;
    ::unlink(socketPath(accountId).c_str());
}

bool LocalSteamApi::hasUser() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return socket >= 0;
}

SteamId LocalSteamApi::getSteamId() const
{
    return hasUser() ? userId(accountId) : SteamId();
}

// The recursive lock lets a callback call runCallbacks or unregisterCallback on the same thread.
// Packets are drained first, so the requests they raise go out in this run. Callbacks are copied
// under the lock, so one registered during delivery is first called on the next run.
void LocalSteamApi::runCallbacks()
{
    std::lock_guard<std::recursive_mutex> running(callbackMutex);
    std::vector<UserStatsReceived> stats;
    std::vector<P2PSessionRequest> requests;
    std::vector<StatsCallback> statsTargets;
    std::vector<SessionRequestCallback> requestTargets;
    {
        std::lock_guard<std::mutex> lock(mutex);
        receivePending();
        stats.swap(pendingStats);
        // A request waits for its listener: a connection made after the
        // first packet arrived must still hear of that user.
        if (!sessionCallbacks.empty())
            requests.swap(pendingRequests);
        for (const auto& entry : statsCallbacks)
            statsTargets.push_back(entry.second);
        for (const auto& entry : sessionCallbacks)
            requestTargets.push_back(entry.second);
    }
    // Outside the lock: a callback may call back into the API.
    for (const auto& notification : stats)
        for (const auto& callback : statsTargets)
            callback(notification);
    for (const auto& request : requests)
        for (const auto& callback : requestTargets)
            callback(request);
}

// Both kinds share one counter that starts at 1, so each handle names one callback and
// unregisterCallback can erase it from both maps.
int LocalSteamApi::registerStatsCallback(StatsCallback callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    statsCallbacks[nextHandle] = callback;
    return nextHandle++;
}

int LocalSteamApi::registerSessionRequestCallback(SessionRequestCallback callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    sessionCallbacks[nextHandle] = callback;
    return nextHandle++;
}

// Takes callbackMutex before mutex, in the same order as runCallbacks, so it waits out a delivery
// running on another thread without deadlock.
void LocalSteamApi::unregisterCallback(int handle)
{
    std::lock_guard<std::recursive_mutex> running(callbackMutex);
    std::lock_guard<std::mutex> lock(mutex);
    statsCallbacks.erase(handle);
    sessionCallbacks.erase(handle);
}

// The success notice reaches the stats callbacks at the next runCallbacks.
bool LocalSteamApi::requestCurrentStats()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (socket < 0)
        return false;
    loadStats();
    pendingStats.push_back(UserStatsReceived{APP_ID, RESULT_OK});
    return true;
}

// Each record is "kind name value" separated by whitespace. Values are merged into the maps
// without clearing them. A missing file reads nothing, and an unknown kind stops the reading.
void LocalSteamApi::loadStats()
{
    std::ifstream in(statsPath());
    std::string kind, name;
    while (in >> kind >> name)
    {
        if (kind == "int")
            in >> stats[name].intValue;
        else if (kind == "float")
        {
            stats[name].isFloat = true;
            in >> stats[name].floatValue;
        }
        else if (kind == "achievement")
            in >> achievements[name];
        else
            break;
    }
}

// A missing name is created with value 0. The value is filled in even when no socket is bound, but
// false is then returned.
bool LocalSteamApi::getStat(const std::string& name, std::int32_t& value)
{
    std::lock_guard<std::mutex> lock(mutex);
    value = stats[name].intValue;
    return socket >= 0;
}

bool LocalSteamApi::getStat(const std::string& name, float& value)
{
    std::lock_guard<std::mutex> lock(mutex);
    value = stats[name].floatValue;
    return socket >= 0;
}

bool LocalSteamApi::setStat(const std::string& name, std::int32_t value)
{
    std::lock_guard<std::mutex> lock(mutex);
    stats[name].intValue = value;
    return socket >= 0;
}

bool LocalSteamApi::setStat(const std::string& name, float value)
{
    std::lock_guard<std::mutex> lock(mutex);
    stats[name].isFloat = true;
    stats[name].floatValue = value;
    return socket >= 0;
}

// The average is the total count over the total length: (3, 2.0) then (1, 2.0) gives 4 / 4 = 1.0.
// Until the total length is positive the value stays unchanged.
bool LocalSteamApi::updateAvgRateStat(const std::string& name, float count, double length)
{
    std::lock_guard<std::mutex> lock(mutex);
    Stat& stat = stats[name];
    stat.isFloat = true;
    stat.rateCount += count;
    stat.rateLength += length;
    if (stat.rateLength > 0)
        stat.floatValue = static_cast<float>(stat.rateCount / stat.rateLength);
    return socket >= 0;
}

bool LocalSteamApi::getAchievement(const std::string& name, bool& achieved)
{
    std::lock_guard<std::mutex> lock(mutex);
    achieved = achievements[name];
    return socket >= 0;
}

bool LocalSteamApi::setAchievement(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex);
    achievements[name] = true;
    return socket >= 0;
}

// Writes a sibling ".new" file and renames it over the stats file, so a reader sees either the old
// or the new content whole. The stream closes at the end of its block, before the rename.
bool LocalSteamApi::storeStats()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (socket < 0)
        return false;
    const std::string temporary = statsPath() + ".new";
    {
        std::ofstream out(temporary);
        for (const auto& entry : stats)
        {
            if (entry.second.isFloat)
                out << "float " << entry.first << " " << entry.second.floatValue << "\n";
            else
                out << "int " << entry.first << " " << entry.second.intValue << "\n";
        }
        for (const auto& entry : achievements)
            out << "achievement " << entry.first << " " << entry.second << "\n";
        if (!out)
            return false;
    }
    return std::rename(temporary.c_str(), statsPath().c_str()) == 0;
}

// Keys join kind and name, so a line "int kills 3" gives "int kills" -> "3". It needs no bound
// socket.
std::map<std::string, std::string> LocalSteamApi::readStoredStats(const std::string& folder,
                                                                  std::uint32_t accountId)
{
    std::map<std::string, std::string> values;
    std::ifstream in(folder + "/" + std::to_string(accountId) + ".stats");
    std::string kind, name, value;
    while (in >> kind >> name >> value)
        values[kind + " " + name] = value;
    return values;
}

// Datagram layout: an 8-byte sender id, a 4-byte channel, then the payload, in host byte order.
// Only the remote's account id picks the socket file.
bool LocalSteamApi::sendP2PPacket(SteamId remote, const void* data, std::uint32_t size,
                                  P2PSendType type, int channel)
{
    std::lock_guard<std::mutex> lock(mutex);
    sockaddr_un address;
    if (socket < 0 || size > MAX_DATAGRAM - HEADER_SIZE ||
        !toAddress(socketPath(remote.getAccountId()), address))
        return false;
    // Talking to a user opens the session from our side.
    acceptedUsers.insert(remote.toUint64());

    std::string datagram(HEADER_SIZE, '\0');
    const std::uint64_t sender = userId(accountId).toUint64();
    const std::int32_t channelNumber = channel;
    std::memcpy(&datagram[0], &sender, sizeof sender);
    std::memcpy(&datagram[sizeof sender], &channelNumber, sizeof channelNumber);
    datagram.append(static_cast<const char*>(data), size);
    return sendDatagram(datagram, address, type);
}

// Returns true only when the whole datagram went out. Unreliable packets, and errors other than
// EAGAIN, fail at once; a reliable packet retries every millisecond for up to two seconds.
bool LocalSteamApi::sendDatagram(const std::string& datagram, const sockaddr_un& address, P2PSendType type)
{
    // The receiver's queue holds only a few datagrams between its polls. Steam
    // delivers reliable packets whatever the burst, so those wait for room,
    // taking in our own packets meanwhile so two busy users never wait on
    // each other.
    const auto deadline = std::chrono::steady_clock::now() + RELIABLE_WAIT;
    for (;;)
    {
        const ssize_t sent = ::sendto(socket, datagram.data(), datagram.size(), 0,
                                      reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (sent == static_cast<ssize_t>(datagram.size()))
            return true;
        if (sent >= 0 || errno != EAGAIN || type != P2P_SEND_RELIABLE ||
            std::chrono::steady_clock::now() > deadline)
            return false;
        receivePending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs with mutex held. Drains the socket until recv fails, normally with EAGAIN. Datagrams
// shorter than the 12-byte header are skipped, and once 4096 packets are queued the oldest is
// dropped.
void LocalSteamApi::receivePending()
{
    if (socket < 0)
        return;
    std::vector<char> buffer(MAX_DATAGRAM);
    for (;;)
    {
        const ssize_t received = ::recv(socket, buffer.data(), buffer.size(), 0);
        if (received < 0)
            return;
        if (static_cast<std::size_t>(received) < HEADER_SIZE)
            continue;
        Incoming packet;
        std::int32_t channel;
        std::memcpy(&packet.sender, buffer.data(), sizeof packet.sender);
        std::memcpy(&channel, buffer.data() + sizeof packet.sender, sizeof channel);
        packet.channel = channel;
        packet.bytes.assign(buffer.data() + HEADER_SIZE, received - HEADER_SIZE);
        // requestedUsers limits each sender to one request, however many packets arrive before
        // acceptance.
        if (!acceptedUsers.count(packet.sender) && requestedUsers.insert(packet.sender).second)
            pendingRequests.push_back(P2PSessionRequest{SteamId(packet.sender)});
        if (incoming.size() >= MAX_INCOMING)
            incoming.pop_front();
        incoming.push_back(packet);
    }
}

// Returns the oldest packet on the channel from an accepted user; other users' packets stay queued
// ahead of it.
std::deque<LocalSteamApi::Incoming>::iterator LocalSteamApi::findReadable(int channel)
{
    receivePending();
    for (auto it = incoming.begin(); it != incoming.end(); ++it)
        if (it->channel == channel && acceptedUsers.count(it->sender))
            return it;
    return incoming.end();
}

// Reports the size without removing the packet, so a following readP2PPacket gets the same one.
bool LocalSteamApi::isP2PPacketAvailable(std::uint32_t& size, int channel)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto packet = findReadable(channel);
    if (packet == incoming.end())
        return false;
    size = static_cast<std::uint32_t>(packet->bytes.size());
    return true;
}

bool LocalSteamApi::readP2PPacket(void* buffer, std::uint32_t capacity, std::uint32_t& size,
                                  SteamId& sender, int channel)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto packet = findReadable(channel);
    if (packet == incoming.end())
        return false;
    // A packet larger than the buffer is cut to it, never written past it.
    size = static_cast<std::uint32_t>(std::min<std::size_t>(packet->bytes.size(), capacity));
    std::memcpy(buffer, packet->bytes.data(), size);
    sender = SteamId(packet->sender);
    incoming.erase(packet);
    return true;
}

// Recorded even without a socket; that user's held packets become readable at the next poll.
bool LocalSteamApi::acceptP2PSessionWithUser(SteamId remote)
{
    std::lock_guard<std::mutex> lock(mutex);
    acceptedUsers.insert(remote.toUint64());
    return socket >= 0;
}

} // namespace steam
