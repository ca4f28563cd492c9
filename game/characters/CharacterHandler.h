#pragma once

#include <boost/shared_ptr.hpp>
#include "engine/core/utils/PointerMap.h"

namespace tolvek
{

class Human;
class Monster;

// The characters of the loaded stage on this copy: the monster, the living
// survivors by character type and the dead bodies by body id. A survivor is
// in one map or the other, never both.
class CharacterHandler
{
public:
    // Bodies get ids from here on, so every copy that saw the same deaths in
    // the same order names them alike.
    static constexpr int FIRST_BODY_ID = 50;

    CharacterHandler();
    virtual ~CharacterHandler();

    void setMonster(boost::shared_ptr<Monster> value) { monster = value; }
    boost::shared_ptr<Monster> getMonster() const { return monster; }

    // A dead survivor is ignored.
    void addHuman(boost::shared_ptr<Human> human);
    // A living survivor is ignored; an id of -1 takes the next body id.
    void addDeadHuman(boost::shared_ptr<Human> human, int id);
    void removeHuman(boost::shared_ptr<Human> human);
    // Slot of the death system's died signal.
    void onHumanDied(boost::shared_ptr<Human> human);

    boost::shared_ptr<Human> getHuman(int characterType) const;
    const utils::PointerMap<int, Human>& getHumans() const { return humans; }
    const utils::PointerMap<int, Human>& getDeadHumans() const { return deadHumans; }
    // At stage unload, with the bodies' controllers gone.
    void clearDeadHumans() { deadHumans.clear(); }

private:
    boost::shared_ptr<Monster> monster;
    utils::PointerMap<int, Human> humans;
    utils::PointerMap<int, Human> deadHumans;
};

} // namespace tolvek
