#pragma once

#include <boost/shared_ptr.hpp>

namespace tolvek
{

class EndGameHandler;
class Human;

// How a game counts a survivor's death.
class GameMode
{
public:
    explicit GameMode(boost::shared_ptr<EndGameHandler> endGameHandler) : endGameHandler(endGameHandler) {}
    virtual ~GameMode() = default;

    // silent: a death that counts for nothing, such as a leaver's.
    virtual void onHumanDeath(boost::shared_ptr<Human> /*human*/, bool /*silent*/) {}
    // This copy has just taken the session over in a running game.
    virtual void onHostTaken() {}

protected:
    boost::shared_ptr<EndGameHandler> endGameHandler;
};

} // namespace tolvek
