#pragma once

#include <string>

namespace utils
{

// Replaces the file whole with the bytes, readable and writable by its owner
// only: a temporary beside it (mode 0600, a link at its name not followed) is
// written, synced and renamed over the file, so the file is never half
// written and a wider mode of an older copy is gone. Returns 0, or the
// system's error number when the file was left as it was.
int replacePrivateFile(const std::string& path, const std::string& bytes);

// Appends the bytes to a file that is created with mode 0600 when missing; a
// link at its name is not followed. Returns 0 or the system's error number.
int appendPrivateFile(const std::string& path, const std::string& bytes);

} // namespace utils
