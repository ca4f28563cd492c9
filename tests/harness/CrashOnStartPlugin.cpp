// A renderer plug-in that crashes as the renderer loads it: tests list it in
// the program's plug-in list to crash the program during renderer start-up.

#include <csignal>

extern "C" void dllStartPlugin()
{
    std::raise(SIGSEGV);
}

extern "C" void dllStopPlugin()
{
}
