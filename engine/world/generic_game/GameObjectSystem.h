#pragma once

#include "engine/core/events/EventHandler.h"
#include "engine/core/utils/PointerList.h"

namespace generic_game
{

// Updates each of its objects 60 times a second, in the order they were added.
template <class T>
class GameObjectSystem : public events::EventHandler
{
public:
    static constexpr float FREQUENCY = 60;

    GameObjectSystem() : events::EventHandler(FREQUENCY) {}
    virtual ~GameObjectSystem() = default;

    bool handle(float elapsed) override
    {
        // A copy: an update may add or remove objects.
        const utils::PointerList<T> current = objects;
        for (const boost::shared_ptr<T>& object : current)
            updateObject(object, elapsed);
        return true;
    }

    void add(boost::shared_ptr<T> object) { objects.add(object); }
    // For objects whose owner goes away before the system.
    void remove(boost::shared_ptr<T> object) { objects.remove(object); }
    const utils::PointerList<T>& getObjects() const { return objects; }

protected:
    virtual void updateObject(boost::shared_ptr<T> object, float elapsed) = 0;

private:
    utils::PointerList<T> objects;
};

} // namespace generic_game
