/*
 * Keeps the layer below, with default SessionFacts in place of null, so forwarding never meets
 * null.
 */
#include "game/session/LayeredSessionFacts.h"

#include <boost/make_shared.hpp>

namespace tolvek_network
{

LayeredSessionFacts::LayeredSessionFacts(boost::shared_ptr<const SessionFacts> below)
    : below(below ? below : boost::make_shared<const SessionFacts>())
{
}

} // namespace tolvek_network
