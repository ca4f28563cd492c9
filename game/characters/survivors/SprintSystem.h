#pragma once

#include <boost/shared_ptr.hpp>
#include "engine/core/events/EventHandler.h"
#include "engine/core/utils/PointerList.h"

namespace tolvek
{

class Sprint;

// Breathes for every survivor, local or remote, 30 times a second. Sprints
// stay until their survivor is removed (then retired), or the system is cleared.
class SprintSystem : public events::EventHandler
{
public:
    SprintSystem();
    ~SprintSystem() override;
    bool handle(float elapsed) override;

    void add(boost::shared_ptr<Sprint> sprint);
    const utils::PointerList<Sprint>& getSprints() const { return sprints; }

private:
    utils::PointerList<Sprint> sprints;
};

} // namespace tolvek
