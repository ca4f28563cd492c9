/*
 * Replaces a file in one step: the bytes go to a new file made by mkstemp beside the path, are
 * flushed with fsync, and the new file is then renamed over the path; on any failure the new file
 * is unlinked and false is returned.
 */
#include "game/session/SaveFile.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace tolvek
{

namespace
{

bool writeAll(int file, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size())
    {
        // A short write goes on from where it stopped; EINTR retries, and an error or a zero-byte
        // write fails.
        const ssize_t result = ::write(file, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        written += static_cast<std::size_t>(result);
    }
    return true;
}

} // namespace

bool replaceFile(const std::string& path, const std::string& bytes)
{
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int file = ::mkstemp(name.data());
    if (file < 0)
        return false;
    // On the disk before it takes the old file's place.
    bool complete = writeAll(file, bytes) && ::fsync(file) == 0;
    // Closed even after a failed write so the descriptor is always released; a failed close also
    // counts as incomplete.
    complete = ::close(file) == 0 && complete;
    if (complete && std::rename(name.data(), path.c_str()) == 0)
        return true;
    ::unlink(name.data());
    return false;
}

} // namespace tolvek
