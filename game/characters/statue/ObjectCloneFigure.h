#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/entities/Entity.h"
#include "game/characters/statue/CloneFigure.h"

namespace core
{
class Core;
}

namespace old_entities
{
class Object;
}

namespace tolvek
{

// A clone's figure as a world object of the stage.
class ObjectCloneFigure : public CloneFigure
{
public:
    ObjectCloneFigure(boost::shared_ptr<old_entities::Object> object, boost::shared_ptr<core::Core> core);

    void ownMaterials(int serial) override;
    void rise(float seconds) override;
    void setDiffuse(float brightness, float alpha) override;
    void showThroughWalls() override;
    void restoreMaterials() override;
    void destroy() override;
    algebra::Vector3d getPosition() const override;
    const btCollisionObject* getBody() const override;

    const std::vector<std::string>& getMaterialCopies() const { return copies; }
    boost::shared_ptr<old_entities::Object> getObject() const { return object; }

private:
    boost::shared_ptr<old_entities::Object> object;
    boost::shared_ptr<core::Core> core;
    std::vector<std::string> copies;
    bool destroyed = false;
};

// The world object "statue_clone" at the place, frozen in the frame of its
// "poses" clip at the pose, rising to "statue_creation.ogg", with the clone's
// first six parts, initialised. Throws std::runtime_error naming what the
// object lacks.
boost::shared_ptr<entities::Entity> buildStatueCloneEntity(const algebra::Vector3d& position,
                                                           const algebra::Quaternion& orientation, float pose,
                                                           boost::shared_ptr<core::Core> core);

} // namespace tolvek
