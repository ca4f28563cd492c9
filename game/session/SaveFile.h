#pragma once

#include <string>

namespace tolvek
{

// Puts the bytes in the file at path as one step: they go to a new file beside
// it, which then takes the old one's place, so a crash or a full disk leaves
// the old file whole. The new file is readable by its owner only. False when
// nothing was replaced.
bool replaceFile(const std::string& path, const std::string& bytes);

} // namespace tolvek
