#pragma once

#include <string>

namespace crash_report
{

// Told where a crash dump was written. Runs on the crash handler's thread while
// the crashed thread waits, so it may block (the uploader waits for a key).
class CrashReportObserver
{
public:
    virtual void onCrashReport(const std::string& folder, const std::string& fileName) = 0;
    virtual ~CrashReportObserver() = default;
};

} // namespace crash_report
