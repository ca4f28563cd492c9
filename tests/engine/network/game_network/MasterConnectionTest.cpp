/*
 * Runs NetworkCopy instances against a MasterServerDouble on loopback and checks, through the
 * double's recorded state, what the master learns when a copy starts. Each test binds the double
 * to port 0 so the system picks a free port, and aims the copies at it before any copy is built.
 * waitFor and eventually poll until their condition holds, and the test asserts on their result,
 * so later checks read a settled state. Covered are the user's id and endpoints, distinct ids for
 * two copies, ping answers on TCP and UDP, and a forged handshake from another address leaving a
 * user's endpoint alone.
 */
#include <gtest/gtest.h>

#include "NetworkCopy.h"
#include "engine/network/game_network/AsioUdpHandshake.h"
#include "engine/network/network/AsioUdpPacket.h"
#include "engine/network/network/PingRequest.h"
#include "engine/network/network/PingResponse.h"

using copies::NetworkCopy;
using master_server::MasterServerDouble;

TEST(MasterConnection, TheGreetingsIdIsKeptAndTheMasterServerLearnsBothEndpoints)
{
    MasterServerDouble server("127.0.0.1", 0);
    copies::aimAtMasterServer(server.port());
    NetworkCopy copy(server);
    copy.start(server, false);

    // The wait needs the public address as well as the user, since the address comes from the UDP
    // handshake.
    ASSERT_TRUE(server.waitFor([](const MasterServerDouble::State& state) {
        return state.users.size() == 1 && !state.users[0].publicAddress.empty();
    }));
    const MasterServerDouble::User user = server.state().users[0];
    EXPECT_EQ(copy.userId(), user.id) << "the greeting's id is kept on the TCP connection";
    EXPECT_EQ(user.steamId, 0u) << "without a Steam user the Steam address is all zero";
    EXPECT_EQ(user.publicAddress, copy.udpAddress()) << "the handshake came from the game's UDP socket";
    EXPECT_EQ(user.localAddress, copy.udpAddress()) << "and names this machine's address toward the master";
    EXPECT_TRUE(copies::eventually([&] { return copy.udp->getConnection()->pendingCount() == 0; }))
        << "the handshake is acknowledged";
}

TEST(MasterConnection, TwoCopiesGetTheirOwnIds)
{
    MasterServerDouble server("127.0.0.1", 0);
    copies::aimAtMasterServer(server.port());
    NetworkCopy first(server), second(server);
    first.start(server, false);
    second.start(server, false);
    ASSERT_TRUE(server.waitFor([](const MasterServerDouble::State& state) {
        return state.users.size() == 2 && !state.users[0].publicAddress.empty() &&
               !state.users[1].publicAddress.empty();
    }));
    // Each id is then looked up with userOf, so a swap of the two endpoints would also fail.
    EXPECT_NE(first.userId(), second.userId());
    EXPECT_EQ(copies::userOf(server.state(), first.userId()).publicAddress, first.udpAddress());
    EXPECT_EQ(copies::userOf(server.state(), second.userId()).publicAddress, second.udpAddress());
}

namespace
{

// Counts the ping answers it hears on either transport.
class PingAnswers : public network::TcpPacketObserver, public network::UdpPacketObserver
{
public:
    void onPacket(boost::shared_ptr<network::TcpPacket> packet) override { count(*packet, tcp); }
    void onPacket(boost::shared_ptr<network::UdpPacket> packet) override { count(*packet, udp); }
    std::atomic<int> tcp{0};
    std::atomic<int> udp{0};

private:
    // Only a PingResponse that parses and carries 42 counts. The counters are atomic because the
    // test reads them while waiting.
    static void count(const network::Packet& packet, std::atomic<int>& counter)
    {
        auto response = boost::make_shared<network::PingResponse>();
        if (packet.label() == network::PingResponse::LABEL && packet.buildInto(response) && response->value == 42)
            ++counter;
    }
};

} // namespace

TEST(MasterConnection, TheMasterServerAnswersPingsOnBothTransports)
{
    MasterServerDouble server("127.0.0.1", 0);
    copies::aimAtMasterServer(server.port());
    NetworkCopy copy(server);
    auto answers = boost::make_shared<PingAnswers>();
    // The same observer is added to both transports before start, so neither answer can come
    // before it listens.
    copy.tcp->addObserver(answers);
    copy.udp->addObserver(answers);
    copy.start(server, false);

    // send is named through each base because both bases declare it. The TCP request goes down the
    // copy's stream and the UDP one to the master's address.
    answers->network::TcpPacketObserver::send(boost::make_shared<network::PingRequest>(42));
    answers->network::UdpPacketObserver::send(boost::make_shared<network::PingRequest>(42),
                                              copies::masterAddress(server), false);
    EXPECT_TRUE(copies::eventually([&] { return answers->tcp == 1 && answers->udp == 1; }));
}

TEST(MasterConnection, AHandshakeFromAnotherMachineCannotTakeAUsersEndpoint)
{
    MasterServerDouble server("127.0.0.1", 0);
    copies::aimAtMasterServer(server.port());
    NetworkCopy copy(server);
    copy.start(server, false);
    ASSERT_TRUE(server.waitFor([](const MasterServerDouble::State& state) {
        return state.users.size() == 1 && !state.users[0].publicAddress.empty();
    }));

    // Another loopback address plays the other machine.
    boost::asio::io_context io;
    boost::asio::ip::udp::socket forger(io, {boost::asio::ip::make_address("127.0.0.2"), 0});
    network::AsioUdpPacket forged(boost::make_shared<network::AsioUdpAddress>());
    forged.build(boost::make_shared<game_network::AsioUdpHandshake>(
        boost::make_shared<network::AsioUdpAddress>("127.0.0.2", 1), copy.userId()));
    network::AsioUdpPacket ping(boost::make_shared<network::AsioUdpAddress>());
    ping.build(boost::make_shared<network::PingRequest>(1));
    const boost::asio::ip::udp::endpoint master(boost::asio::ip::make_address("127.0.0.1"),
                                                static_cast<unsigned short>(server.port()));
    // Both datagrams are written raw, with the payload behind a label and id prefix, so they leave
    // from the forging socket and not from any of the copy's connections.
    forger.send_to(boost::asio::buffer("501 -1 " + forged.payload()), master);
    forger.send_to(boost::asio::buffer("-5 -1 " + ping.payload()), master);
    // The ping is answered after the handshake was looked at.
    ASSERT_TRUE(server.waitFor([](const MasterServerDouble::State& state) { return state.pingsAnswered == 1; }));
    // The user's public address is still the copy's own UDP address.
    EXPECT_EQ(server.state().users[0].publicAddress, copy.udpAddress());
}
