#pragma once

#include <string>

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include "engine/network/network/Sendable.h"

namespace network
{

// A crash dump on its way to the master server, with its file name and the
// program's version.
class CrashReportFile : public Sendable
{
public:
    static constexpr int LABEL = -7;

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

// Fixed, so the bytes never depend on what else the program writes through pointers.
BOOST_CLASS_TRACKING(network::CrashReportFile, boost::serialization::track_never)
