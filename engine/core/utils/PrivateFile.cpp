/*
 * Writes files readable by their owner only, either replacing them whole through a synced
 * temporary or appending to them.
 */
#include "engine/core/utils/PrivateFile.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace utils
{

namespace
{

bool writeAll(int file, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size())
    {
        // A write may take only part of the bytes, so the loop continues from where it stopped.
        const ssize_t step = ::write(file, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        // A zero-byte step is treated as failure rather than retried, which keeps the loop from
        // spinning.
        if (step <= 0)
            return false;
        written += static_cast<std::size_t>(step);
    }
    return true;
}

// Writes, syncs and closes; the error number, or 0.
int finish(int file, const std::string& bytes)
{
    const bool written = writeAll(file, bytes) && ::fsync(file) == 0;
    // errno is taken before close can change it, so the first failure is the one reported.
    int error = written ? 0 : errno;
    if (::close(file) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

int replacePrivateFile(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    // O_EXCL fails on a leftover temporary, which is why it was unlinked first. Together with
    // O_NOFOLLOW, it guarantees a newly made file rather than one reached through a link.
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        return errno;
    // The mode asked for at creation may have been narrowed, never widened, by the umask.
    int error = ::fchmod(file, 0600) == 0 ? 0 : errno;
    // Called even when fchmod failed, so the descriptor is always closed.
    const int finished = finish(file, bytes);
    if (error == 0)
        error = finished;
    // The temporary sits in the same folder, so rename replaces the file in one step.
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

int appendPrivateFile(const std::string& path, const std::string& bytes)
{
    // An existing file keeps its current mode; only a newly created one gets 0600.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        return errno;
    return finish(file, bytes);
}

} // namespace utils
