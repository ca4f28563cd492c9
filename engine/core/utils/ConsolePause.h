#pragma once

namespace utils
{

// The console's "press a key" wait. Returns at once when standard input is not
// a terminal (a pipe, a file, a test run), so nothing unattended ever hangs.
void pauseConsole();

} // namespace utils
