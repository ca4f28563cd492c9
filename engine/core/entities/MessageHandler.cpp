/*
 * addMessage queues messages. processMessages hands the whole queue to handleMessages and then
 * clears it; an empty queue skips the call.
 */
#include "engine/core/entities/MessageHandler.h"

namespace entities
{

void MessageHandler::addMessage(boost::shared_ptr<Message> message)
{
    queue.add(message);
}

void MessageHandler::processMessages()
{
    if (queue.empty())
        return;
    handleMessages(queue);
    // Cleared only after handling, so messages added and delivered during the call are dropped
    // with the rest.
    queue.clear();
}

} // namespace entities
