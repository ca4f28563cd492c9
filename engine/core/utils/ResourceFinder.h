#pragma once

#include <string>

#include <boost/filesystem/path.hpp>
#include <boost/unordered_set.hpp>

namespace utils
{

// The engine's resource folders: turns a bare file name into a path that exists.
class ResourceFinder
{
public:
    ResourceFinder();
    virtual ~ResourceFinder() = default;

    void addPath(const boost::filesystem::path& path);
    std::string find(const std::string& name) const;

private:
    struct PathHash
    {
        std::size_t operator()(const boost::filesystem::path& path) const
        {
            return boost::filesystem::hash_value(path);
        }
    };
    boost::unordered_set<boost::filesystem::path, PathHash> paths;
};

} // namespace utils
