#pragma once

#include <boost/shared_ptr.hpp>

namespace tolvek
{

class Human;
class HumanInfo;

// Drives one survivor: the local player's or another player's.
class HumanController
{
public:
    enum Kind
    {
        LOCAL_PLAYER = 0,
        REMOTE_PLAYER = 1
    };

    // Ticks a second, for the local and the remote player alike.
    static constexpr float FREQUENCY = 60.0f;

    explicit HumanController(boost::shared_ptr<Human> human) : human(human) {}
    virtual int getKind() const = 0;
    // A record received for this survivor.
    virtual void applyHumanInfo(boost::shared_ptr<HumanInfo> info) = 0;
    // End of control; with removeBody the survivor leaves the scene too.
    virtual void release(bool removeBody) = 0;
    virtual ~HumanController() = default;

    boost::shared_ptr<Human> getHuman() const { return human; }

protected:
    boost::shared_ptr<Human> human;
};

} // namespace tolvek
