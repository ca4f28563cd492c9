#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "game/session/LayeredSessionFacts.h"

namespace tolvek
{

class CharacterHandler;

// What the message rules learn of the dead survivors' bodies: each one's mask
// (-1 until it is looted) and where it lies.
class BodyFacts : public tolvek_network::LayeredSessionFacts
{
public:
    BodyFacts(boost::shared_ptr<const tolvek_network::SessionFacts> below,
              boost::shared_ptr<const CharacterHandler> characterHandler);

    bool bodyMask(int id, int& mask) const override;
    bool bodyPosition(int id, algebra::Vector3d& position) const override;

private:
    // The client that holds these facts lives longer than the handler.
    boost::weak_ptr<const CharacterHandler> characterHandler;
};

} // namespace tolvek
