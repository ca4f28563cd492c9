/*
 * A singleton that makes the dump folder and installs a CrashHandler whose static callback passes
 * a written dump to the observers. The observers are kept in a static list because the static
 * callback has no instance to reach.
 */
#include "engine/core/crash_report/CrashReportSystem.h"

#include <iostream>

#include <boost/filesystem/operations.hpp>

namespace crash_report
{

const char* const CrashReportSystem::DUMP_FOLDER = "./CrashReports/";

utils::PointerList<CrashReportObserver> CrashReportSystem::observers;

// The handler member is built before this body runs, so signals are caught before the folder
// exists.
CrashReportSystem::CrashReportSystem() : handler(DUMP_FOLDER, &CrashReportSystem::onDumpWritten)
{
    if (!boost::filesystem::is_directory(DUMP_FOLDER))
        boost::filesystem::create_directory(DUMP_FOLDER);
}

void CrashReportSystem::addObserver(boost::shared_ptr<CrashReportObserver> observer)
{
    observers.add(observer);
}

// Runs on the crash handler's thread. With no dump, no observer is told. Otherwise every observer,
// in the order added, gets the id plus ".dmp".
bool CrashReportSystem::onDumpWritten(const std::string& folder, const std::string& id, bool written)
{
    if (!written)
    {
        std::cout << "\nCouldn't handle crash report!" << std::flush;
        return false;
    }
    const std::string fileName = id + ".dmp";
    for (const auto& observer : observers)
        observer->onCrashReport(folder, fileName);
    return true;
}

} // namespace crash_report
