#pragma once

#include <array>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace tolvek
{

class LocalAiMonsterController;
class Monster;
class RemotePlayerMonsterController;

// How each monster kind is driven by the computer and by a remote player. A
// kind with nothing of its own under them takes the plain controllers.
class MonsterRoles
{
public:
    typedef boost::function<boost::shared_ptr<LocalAiMonsterController>(boost::shared_ptr<Monster>)> Computer;
    typedef boost::function<boost::shared_ptr<RemotePlayerMonsterController>(boost::shared_ptr<Monster>)> Remote;
    static constexpr int KIND_COUNT = 4;
    static constexpr const char INVALID_KIND[] = "Invalid monster type";

    MonsterRoles();

    void setComputer(int kind, Computer create);
    void setRemote(int kind, Remote create);
    // Both throw INVALID_KIND for a kind outside 0 to 3.
    boost::shared_ptr<LocalAiMonsterController> createComputer(boost::shared_ptr<Monster> monster) const;
    boost::shared_ptr<RemotePlayerMonsterController> createRemote(boost::shared_ptr<Monster> monster) const;

    static bool isKind(int kind) { return kind >= 0 && kind < KIND_COUNT; }
    static void requireKind(int kind);

private:
    std::array<Computer, KIND_COUNT> computers;
    std::array<Remote, KIND_COUNT> remotes;
};

} // namespace tolvek
