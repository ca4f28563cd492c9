/*
 * Loads a crash report file's bytes into memory at construction, so the record can later be
 * serialized with its name and version.
 */
#include "engine/network/network/CrashReportFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace network
{

CrashReportFile::CrashReportFile(const std::string& folder, const std::string& fileName, const std::string& version)
    : fileName(fileName), version(version)
{
    std::ifstream file(folder + fileName, std::ios::binary);
    if (!file.is_open())
        throw std::runtime_error("File " + fileName + " not found!");
    // Binary mode keeps every byte unchanged, and the iterator pair reads to end of file.
    data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace network
