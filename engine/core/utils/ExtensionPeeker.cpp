/*
 * Walks a folder tree recursively and collects the bare names of entries whose last extension
 * matches exactly.
 */
#include "engine/core/utils/ExtensionPeeker.h"

#include <boost/filesystem/operations.hpp>

namespace utils
{

namespace fs = boost::filesystem;

ExtensionPeeker::ExtensionPeeker(const std::string& folder, const std::string& extension)
    : folder(folder), extension(extension)
{
}

boost::shared_ptr<std::list<std::string>> ExtensionPeeker::getFileNames() const
{
    auto names = boost::shared_ptr<std::list<std::string>>(new std::list<std::string>());
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it)
    {
        const fs::path& entry = it->path();
        // The comparison is case-sensitive and uses only the last extension: for "a.tar.gz" it is
        // ".gz". The same name found in two subfolders is listed twice.
        if (entry.extension().string() == extension)
            names->push_back(entry.filename().string());
    }
    return names;
}

} // namespace utils
