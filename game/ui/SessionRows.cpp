#include "game/ui/SessionRows.h"

#include <iomanip>
#include <sstream>

namespace tolvek
{

namespace
{

// What the transport's own handling adds to every round trip.
const int PING_OVERHEAD_MS = 17;

} // namespace

std::string sessionIdText(std::int32_t sessionId)
{
    std::ostringstream text;
    text << std::setw(3) << std::setfill('0') << sessionId;
    return text.str();
}

int pingMilliseconds(std::int64_t elapsedNanoseconds)
{
    const int milliseconds = static_cast<int>(static_cast<double>(elapsedNanoseconds) * 1e-6);
    const int ping = milliseconds - PING_OVERHEAD_MS;
    return ping > 0 ? ping : 0;
}

} // namespace tolvek
