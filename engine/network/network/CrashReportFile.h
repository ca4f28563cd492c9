#pragma once

#include <string>

#include <boost/serialization/string.hpp>

#include "engine/network/network/Sendable.h"

namespace network
{

// A crash dump on its way to the master server, with its file name and the
// program's version.
class CrashReportFile : public Sendable
{
public:
    static const int LABEL = -7;

    CrashReportFile() = default;
    // Reads folder + fileName whole; throws when the file cannot be opened.
    CrashReportFile(const std::string& folder, const std::string& fileName, const std::string& version);

    int label() const override { return LABEL; }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& fileName& version& data;
    }

    std::string fileName;
    std::string version;
    std::string data;
};

} // namespace network
