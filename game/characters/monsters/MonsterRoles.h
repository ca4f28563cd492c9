#pragma once

#include <array>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace tolvek
{

class LocalAiMonsterController;
class LocalPlayerMonsterController;
class Monster;
class RemotePlayerMonsterController;

// How each monster kind is driven by the local player, the computer and a
// remote player. A kind with nothing of its own under the last two takes the
// plain controllers; a player's monster needs its kind's set-up. The local set-up of a kind makes its player's controller and
// switches on the kind's views; the character loader registers the controller
// in the frame loop.
class MonsterRoles
{
public:
    typedef boost::function<boost::shared_ptr<LocalAiMonsterController>(boost::shared_ptr<Monster>)> Computer;
    typedef boost::function<boost::shared_ptr<RemotePlayerMonsterController>(boost::shared_ptr<Monster>)> Remote;
    // The monster, then the stage flags blackLakeWoods and factory.
    typedef boost::function<boost::shared_ptr<LocalPlayerMonsterController>(boost::shared_ptr<Monster>, bool, bool)>
        Local;
    static constexpr int KIND_COUNT = 4;
    static constexpr const char INVALID_KIND[] = "Invalid monster type";
    static constexpr const char NO_LOCAL_SETUP[] = "No local player set-up for this monster kind";

    MonsterRoles();

    void setLocal(int kind, Local create);
    void setComputer(int kind, Computer create);
    void setRemote(int kind, Remote create);
    // These throw INVALID_KIND for a kind outside 0 to 3.
    boost::shared_ptr<LocalPlayerMonsterController> createLocal(boost::shared_ptr<Monster> monster,
                                                                bool blackLakeWoods, bool factory) const;
    boost::shared_ptr<LocalAiMonsterController> createComputer(boost::shared_ptr<Monster> monster) const;
    boost::shared_ptr<RemotePlayerMonsterController> createRemote(boost::shared_ptr<Monster> monster) const;

    static bool isKind(int kind) { return kind >= 0 && kind < KIND_COUNT; }
    static void requireKind(int kind);

private:
    std::array<Local, KIND_COUNT> locals;
    std::array<Computer, KIND_COUNT> computers;
    std::array<Remote, KIND_COUNT> remotes;
};

} // namespace tolvek
