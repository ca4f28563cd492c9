#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/crash_report/CrashHandler.h"
#include "engine/core/crash_report/CrashReportObserver.h"
#include "engine/core/utils/PointerList.h"
#include "engine/core/utils/Singleton.h"

namespace crash_report
{

// Turns a crash into a dump in "./CrashReports/" and tells the observers where it is.
class CrashReportSystem : public utils::Singleton<CrashReportSystem>
{
public:
    static const char* const DUMP_FOLDER;

    CrashReportSystem();
    virtual ~CrashReportSystem() = default;

    static void addObserver(boost::shared_ptr<CrashReportObserver> observer);

private:
    static bool onDumpWritten(const std::string& folder, const std::string& id, bool written);

    static utils::PointerList<CrashReportObserver> observers;
    CrashHandler handler;
};

} // namespace crash_report
