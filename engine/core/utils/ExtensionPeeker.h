#pragma once

#include <list>
#include <string>

#include <boost/filesystem/path.hpp>
#include <boost/shared_ptr.hpp>

namespace utils
{

// Lists the names of every entry below a folder, at any depth, with one extension.
class ExtensionPeeker
{
public:
    // The extension includes its leading dot, for example ".stage".
    ExtensionPeeker(const std::string& folder, const std::string& extension);
    virtual ~ExtensionPeeker() = default;

    // Bare file names in the order the file system lists them; a missing folder
    // throws the file system's error.
    boost::shared_ptr<std::list<std::string>> getFileNames() const;

private:
    boost::filesystem::path folder;
    std::string extension;
};

} // namespace utils
