#include <gtest/gtest.h>

#include "NetworkCopy.h"

using copies::NetworkCopy;
using master_server::MasterServerDouble;

TEST(MasterConnection, TheGreetingsIdIsKeptAndTheMasterServerLearnsBothEndpoints)
{
    MasterServerDouble server("127.0.0.1", 0);
    copies::aimAtMasterServer(server.port());
    NetworkCopy copy(server);
    copy.start(server, false);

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
    EXPECT_NE(first.userId(), second.userId());
    EXPECT_EQ(copies::userOf(server.state(), first.userId()).publicAddress, first.udpAddress());
    EXPECT_EQ(copies::userOf(server.state(), second.userId()).publicAddress, second.udpAddress());
}
