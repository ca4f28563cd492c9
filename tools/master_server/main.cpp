// The master-server double as a program:
//   ombrix_master_server [port] [address] [account store] [steam-only]
// listens on 127.0.0.1 port 55444 unless told otherwise, until interrupted.
// With an account store file the accounts outlive the program, and new
// passwords are "mailed" to that file's name followed by ".outbox".
// With "steam-only" users never learn each other's UDP addresses, so copies
// of the game reach each other through their Steam addresses alone.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "MasterServerDouble.h"

int main(int argc, char** argv)
{
    const int port = argc > 1 ? std::atoi(argv[1]) : 55444;
    const std::string address = argc > 2 ? argv[2] : "127.0.0.1";
    const std::string accountStore = argc > 3 ? argv[3] : "";
    const bool steamOnly = argc > 4 && std::string(argv[4]) == "steam-only";
    if (port < 0 || port > 65535)
    {
        std::cerr << "usage: " << argv[0] << " [port] [address] [account store] [steam-only]\n";
        return 2;
    }

    // Every thread started from here on leaves the stop signals to this one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try
    {
        master_server::MasterServerDouble server(address, port, accountStore);
        if (steamOnly)
            server.hideUdpAddresses();
        std::cout << "\nMaster server listening on " << address << ", TCP and UDP port " << server.port()
                  << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
        std::cout << "\nMaster server stopped" << std::endl;
    }
    catch (const std::exception& error)
    {
        std::cerr << "\nMaster server failed: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
