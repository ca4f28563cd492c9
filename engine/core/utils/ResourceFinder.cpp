/*
 * Searches a set of folders for a resource name and returns the first folder-plus-name path that
 * exists.
 */
#include "engine/core/utils/ResourceFinder.h"

#include <stdexcept>

#include <boost/filesystem/operations.hpp>

namespace utils
{

namespace fs = boost::filesystem;

ResourceFinder::ResourceFinder()
{
    // The current directory is always among the searched folders.
    paths.insert(fs::path("."));
}

void ResourceFinder::addPath(const fs::path& path)
{
    // The error-code form keeps a missing path from throwing the file system's error, so it
    // reaches the messages below instead. Adding a folder twice has no effect.
    boost::system::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        throw std::runtime_error("Path " + path.string() + " doesn't exist!");
    if (!fs::is_directory(status))
        throw std::runtime_error("Path " + path.string() + " isn't a directory!");
    paths.insert(path);
}

std::string ResourceFinder::find(const std::string& name) const
{
    // The set has no order, so a name present in two folders may resolve to either one.
    for (const fs::path& folder : paths)
    {
        const std::string candidate = folder.string() + "/" + name;
        boost::system::error_code error;
        const fs::file_status status = fs::status(candidate, error);
        // Any existing entry counts, a directory included. Paths whose status cannot be read are
        // skipped.
        if (status.type() != fs::status_error && status.type() != fs::file_not_found)
            return candidate;
    }
    throw std::runtime_error("Resource " + name + " not found!");
}

} // namespace utils
