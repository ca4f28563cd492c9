#pragma once

#include <functional>

#include <boost/shared_ptr.hpp>

#include "engine/network/network/Sendable.h"
#include "engine/network/network/UdpAddress.h"
#include "game/accounts/MasterAnswers.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// Where a window's message goes.
enum class Route
{
    HOST,
    ALL,
    MASTER,
    // A reliable answer to the address a packet came from.
    REPLY
};

struct SentMessage
{
    Route route;
    boost::shared_ptr<network::Sendable> message;
    bool reliable;
};

// The windows' way to the other copies and the master server, through the
// game client. A watcher sees every message first, so that a window can be
// tried without a network.
class SessionOutbox
{
public:
    typedef std::function<void(const SentMessage&)> Watcher;

    explicit SessionOutbox(boost::shared_ptr<tolvek_network::TolvekClient> client) : client(client) {}

    void setWatcher(Watcher newWatcher) { watcher = newWatcher; }
    tolvek_network::TolvekClient& getClient() const { return *client; }
    bool isHost() const { return client->isHost(); }
    int localPlayerId() const { return client->localPlayerId(); }

    template <class T>
    void toHost(boost::shared_ptr<T> message, bool reliable)
    {
        note(Route::HOST, message, reliable);
        client->sendToHost(message, reliable);
    }
    template <class T>
    void toAll(boost::shared_ptr<T> message, bool reliable)
    {
        note(Route::ALL, message, reliable);
        client->sendToAll(message, reliable);
    }
    template <class T>
    void toMaster(boost::shared_ptr<T> message)
    {
        note(Route::MASTER, message, true);
        sendToMaster(*client, message);
    }
    template <class T>
    void reply(boost::shared_ptr<T> message, boost::shared_ptr<network::UdpAddress> address)
    {
        note(Route::REPLY, message, true);
        if (address)
            client->network::UdpPacketObserver::send(message, address, true);
    }

private:
    void note(Route route, boost::shared_ptr<network::Sendable> message, bool reliable)
    {
        if (watcher)
            watcher(SentMessage{route, message, reliable});
    }

    boost::shared_ptr<tolvek_network::TolvekClient> client;
    Watcher watcher;
};

} // namespace tolvek
