/*
 * Waits for a single key press on a terminal, then puts the terminal's settings back as they were.
 */
#include "engine/core/utils/ConsolePause.h"

#include <iostream>

#include <termios.h>
#include <unistd.h>

namespace utils
{

void pauseConsole()
{
    // Also returns before printing the prompt, so piped output gets no prompt.
    if (!::isatty(STDIN_FILENO))
        return;
    std::cout << "Press any key to continue . . . " << std::flush;
    termios saved;
    // Without the current settings there would be nothing to restore, so it gives up.
    if (::tcgetattr(STDIN_FILENO, &saved) != 0)
        return;
    // One key, without waiting for a line and without echoing it.
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char key;
    // Blocks until one byte arrives, because VMIN is 1 and VTIME is 0.
    const ssize_t ignored = ::read(STDIN_FILENO, &key, 1);
    (void)ignored;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cout << std::endl;
}

} // namespace utils
