#include "engine/network/network/CrashReportClient.h"

#include <iostream>

#include "engine/core/utils/ConsolePause.h"
#include "engine/network/network/CrashReportFile.h"

namespace network
{

const char* const CrashReportClient::THANKS =
    "\nSuccessfully generated and sent a crash report to Quendra! They'll analyze it and fix this bug as soon as "
    "possible ;)\n";

CrashReportClient::CrashReportClient(const std::string& version) : version(version)
{
}

void CrashReportClient::onPacket(boost::shared_ptr<TcpPacket> /*packet*/)
{
}

void CrashReportClient::onCrashReport(const std::string& folder, const std::string& fileName)
{
    boost::shared_ptr<CrashReportFile> report(new CrashReportFile(folder, fileName, version));
    if (boost::shared_ptr<TcpConnection> connection = getConnection())
    {
        connection->send(report);
        // The process ends as soon as this returns, and the I/O thread writes
        // the report: it must have left first, key wait or not.
        connection->waitUntilWritten(UPLOAD_WAIT_MS);
    }
    std::cout << THANKS << std::flush;
    utils::pauseConsole();
}

} // namespace network
