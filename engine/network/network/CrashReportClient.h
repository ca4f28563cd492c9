#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/crash_report/CrashReportObserver.h"
#include "engine/network/network/TcpPacketObserver.h"

namespace network
{

// Sends each crash dump to the master server over TCP, thanks the player and
// waits for a key before the crashed process is let go.
class CrashReportClient : public TcpPacketObserver, public crash_report::CrashReportObserver
{
public:
    static const char* const THANKS;
    // How long the report may take to leave before the process goes down.
    static constexpr int UPLOAD_WAIT_MS = 5000;

    explicit CrashReportClient(const std::string& version);

    // Packets from the master server are not for it.
    void onPacket(boost::shared_ptr<TcpPacket> packet) override;
    // Throws std::runtime_error "File <name> not found!" when the dump cannot be read.
    void onCrashReport(const std::string& folder, const std::string& fileName) override;

private:
    std::string version;
};

} // namespace network
