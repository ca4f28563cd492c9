#pragma once

#include <signal.h>
#include <sys/types.h>

namespace program_test
{

// A copy's process stopped for as long as this lives, as a machine that hangs
// for a moment would; it runs on when dropped, whatever the test did meanwhile.
class HeldProcess
{
public:
    explicit HeldProcess(pid_t process) : process(process) { kill(process, SIGSTOP); }
    ~HeldProcess() { kill(process, SIGCONT); }
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

private:
    pid_t process;
};

} // namespace program_test
