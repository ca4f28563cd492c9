#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/core/algebra/Quaternion.h"
#include "engine/core/algebra/Vector3d.h"
#include "engine/world/old_entities/Actor.h"
#include "engine/world/old_entities/ActorData.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/old_entities/ObjectData.h"

namespace scenes
{

// One object or actor a scene puts in the world from the start.
template <class Live, class Data>
struct SceneEntityData
{
    // Empty until the scene is created and again after it is unloaded.
    boost::shared_ptr<Live> entity;
    std::string instanceName;
    std::string initialAnimation = "none";
    algebra::Vector3d position;
    algebra::Quaternion orientation;
    boost::shared_ptr<Data> data;
};

typedef SceneEntityData<old_entities::Object, old_entities::ObjectData> SceneObjectData;
typedef SceneEntityData<old_entities::Actor, old_entities::ActorData> SceneActorData;

} // namespace scenes
