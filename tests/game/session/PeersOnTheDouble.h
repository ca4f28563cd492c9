#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "MasterServerDouble.h"
#include "PeerProcess.h"

namespace session_processes
{

// Copies of the game's networking in processes of their own, talking through
// a master-server double on 127.0.0.1, never asking a router for a port.
class PeersOnTheDouble : public ::testing::Test
{
protected:
    PeersOnTheDouble()
    {
        ::setenv("OMBRIX_MASTER_HOST", "127.0.0.1", 1);
        ::setenv("OMBRIX_MASTER_PORT", std::to_string(server.port()).c_str(), 1);
        ::setenv("OMBRIX_UPNP", "0", 1);
    }

    // A peer the master server already reaches over UDP.
    std::unique_ptr<PeerProcess> start(const std::string& name)
    {
        std::unique_ptr<PeerProcess> peer(new PeerProcess(server.port(), name));
        const int expected = ++started;
        EXPECT_TRUE(server.waitFor([expected](const master_server::MasterServerDouble::State& state) {
            int reached = 0;
            for (const auto& user : state.users)
                reached += user.publicAddress.empty() ? 0 : 1;
            return reached >= expected;
        }));
        return peer;
    }

    master_server::MasterServerDouble server{"127.0.0.1", 0};
    int started = 0;
};

} // namespace session_processes
