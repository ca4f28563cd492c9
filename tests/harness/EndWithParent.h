#pragma once

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace harness
{

// For a forked child before it runs its program: the child is killed when the
// test that started it ends, however it ends (killed at its time limit too),
// so no double, game copy or X server outlives its test.
inline void endWithParent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The test may have ended before the line above.
    if (getppid() != parent)
        _exit(1);
}

} // namespace harness
