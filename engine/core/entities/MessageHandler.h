#pragma once

#include <boost/shared_ptr.hpp>

#include "engine/core/entities/Message.h"
#include "engine/core/utils/PointerList.h"

namespace entities
{

// Queues messages and hands them over in one batch.
class MessageHandler
{
public:
    // Messages added while the queue is handled join the same batch.
    virtual void handleMessages(utils::PointerList<Message>& queue) = 0;
    virtual ~MessageHandler() = default;

    void addMessage(boost::shared_ptr<Message> message);
    void processMessages();

private:
    utils::PointerList<Message> queue;
};

} // namespace entities
