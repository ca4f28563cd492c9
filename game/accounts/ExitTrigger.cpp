#include "game/accounts/ExitTrigger.h"

namespace tolvek
{

bool ExitTrigger::handle(float /*elapsed*/)
{
    return !exitRequested;
}

} // namespace tolvek
