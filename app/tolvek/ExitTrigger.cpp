#include "app/tolvek/ExitTrigger.h"

namespace tolvek
{

bool ExitTrigger::handle(float /*elapsed*/)
{
    return !exitRequested;
}

} // namespace tolvek
