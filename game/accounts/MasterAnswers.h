#pragma once

// How the account windows talk to the master server: a request goes only over
// a connection that exists, and an answer is read or dropped, never thrown.

#include <string>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "engine/network/network/TcpPacket.h"
#include "game/session/TolvekClient.h"

namespace tolvek
{

// Longest text an account answer may carry.
const std::size_t MAX_ANSWER_TEXT_BYTES = 1024;

// False when there is no connection to the master server: nothing was sent
// and no answer will come.
template <class T>
bool sendToMaster(tolvek_network::TolvekClient& client, boost::shared_ptr<T> request)
{
    if (!client.network::TcpPacketObserver::getConnection())
        return false;
    client.network::TcpPacketObserver::send(request);
    return true;
}

// The answer in the packet, or null when it is not that answer or cannot be read.
template <class T>
boost::shared_ptr<T> readAnswer(const network::TcpPacket& packet)
{
    if (packet.label() != T::LABEL)
        return boost::shared_ptr<T>();
    boost::shared_ptr<T> answer = boost::make_shared<T>();
    return packet.buildInto(answer) ? answer : boost::shared_ptr<T>();
}

} // namespace tolvek
