#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/core/utils/PointerList.h"
#include "engine/world/old_entities/Object.h"
#include "engine/world/scenes/Scene.h"
#include "game/protocol/StageState.h"
#include "game/rules/StageData.h"

class btRigidBody;
class btTypedConstraint;

namespace physics
{
class PhysicsSystem;
}

namespace tolvek
{

// The loaded level: its scene, the objects the population placed, the door
// hinges and drawer sliders it made, and the state a late joiner needs.
class Stage
{
public:
    Stage(boost::shared_ptr<StageData> data, boost::shared_ptr<scenes::Scene> scene,
          boost::shared_ptr<physics::PhysicsSystem> physicsSystem);
    // Clears what clear has not.
    virtual ~Stage();

    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The name inside the stage file, which the stage-tuned rules compare.
    std::string getName() const { return data->name; }
    // The forest, as its stage file says.
    bool isBlackLakeWoods() const { return data->blackLakeWoods; }
    boost::shared_ptr<StageData> getData() const { return data; }
    boost::shared_ptr<scenes::Scene> getScene() const { return scene; }
    const utils::PointerList<old_entities::Object>& getObjects() const { return objects; }

    // Takes the joints out of the world and frees them, then the objects and
    // the scene go. Only the first call acts.
    void clear();

    // The moved doors, drawers and barricades, and the ids destroyed so far.
    boost::shared_ptr<StageState> makeState();
    // An unknown id does nothing.
    void destroyObject(int id);
    void destroyObject(boost::shared_ptr<old_entities::Object> object);
    void lockSceneObject(const std::string& name, int unlockerMask);
    void removeSceneObject(const std::string& name);

    // Used by the population.
    void addObject(boost::shared_ptr<old_entities::Object> object, const std::string& entryName);
    // The stage owns the joint: the body keeps a reference to it, the world has it.
    void addJoint(boost::shared_ptr<btRigidBody> body, btTypedConstraint* joint);
    // The objects that carry the scare-trap mask once the stage is populated.
    void noteScareTraps();

    int getJointCount() const { return static_cast<int>(joints.size()); }
    bool isScareTrap(int id) const { return scareTraps.count(id) != 0; }
    // The entry a placed object was made from; empty for other ids.
    std::string getEntryName(int id) const;

private:
    struct Joint
    {
        // Kept so that the joint never outlives the body it refers to.
        boost::shared_ptr<btRigidBody> body;
        std::unique_ptr<btTypedConstraint> constraint;
    };

    void removeJoints();

    boost::shared_ptr<StageData> data;
    boost::shared_ptr<StageState> state;
    boost::shared_ptr<scenes::Scene> scene;
    boost::shared_ptr<physics::PhysicsSystem> physicsSystem;
    utils::PointerList<old_entities::Object> objects;
    std::map<int, std::string> entryNames;
    std::vector<Joint> joints;
    std::set<int> scareTraps;
    bool cleared = false;
};

} // namespace tolvek
