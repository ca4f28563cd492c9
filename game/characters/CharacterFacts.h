#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "game/session/LayeredSessionFacts.h"

namespace tolvek
{

class CharacterHandler;
class CharacterLoader;

// What the message rules learn of the characters in play: the monster's kind
// and driver and where each character stands. The monster's energy belongs to
// the kind that has one and is asked of the layer below.
class CharacterFacts : public tolvek_network::LayeredSessionFacts
{
public:
    CharacterFacts(boost::shared_ptr<const tolvek_network::SessionFacts> below,
                   boost::shared_ptr<const CharacterHandler> characterHandler,
                   boost::shared_ptr<const CharacterLoader> loader);

    int monsterKind() const override;
    int monsterControllerKind() const override;
    bool characterPosition(int type, algebra::Vector3d& position) const override;
    bool survivorAlive(int type) const override;

private:
    // The client that holds these facts lives longer than both.
    boost::weak_ptr<const CharacterHandler> characterHandler;
    boost::weak_ptr<const CharacterLoader> loader;
};

} // namespace tolvek
