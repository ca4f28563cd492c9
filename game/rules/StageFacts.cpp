/*
 * Answers read-only questions about the current stage, its objects and the stage list. The stage
 * handler is held weakly and locked on each call. When the handler is gone, or no stage is loaded,
 * each answer falls back to a neutral value such as false, 0 or -1. Object questions go straight
 * to the entity system by id. Stage-list questions catch any exception thrown while the database
 * is being made.
 */
#include "game/rules/StageFacts.h"

#include <climits>
#include <exception>

#include "engine/world/old_entities/EntitySystem.h"
#include "game/rules/ItemDatabase.h"
#include "game/rules/StageDatabase.h"
#include "game/rules/StageHandler.h"

namespace tolvek
{

namespace
{

boost::shared_ptr<old_entities::Object> objectOf(int id)
{
    return old_entities::EntitySystem::getInstance()->getObject(id);
}

} // namespace

StageFacts::StageFacts(boost::shared_ptr<const StageHandler> stageHandler) : stageHandler(stageHandler) {}

bool StageFacts::stageLoaded() const
{
    // Locking yields null once the handler is gone, and that counts as no stage loaded.
    boost::shared_ptr<const StageHandler> handler = stageHandler.lock();
    return handler && handler->getStage();
}

bool StageFacts::stageEnding() const
{
    boost::shared_ptr<const StageHandler> handler = stageHandler.lock();
    return handler && handler->isStageEnding();
}

int StageFacts::stageLoadCount() const
{
    boost::shared_ptr<const StageHandler> handler = stageHandler.lock();
    return handler ? handler->getLoadCount() : 0;
}

// On false the mask argument is left untouched.
bool StageFacts::entityMask(int id, int& mask) const
{
    boost::shared_ptr<old_entities::Object> object = objectOf(id);
    if (!object)
        return false;
    mask = object->getMask();
    return true;
}

bool StageFacts::entityPosition(int id, algebra::Vector3d& position) const
{
    boost::shared_ptr<old_entities::Object> object = objectOf(id);
    if (!object)
        return false;
    position = object->getPosition();
    return true;
}

int StageFacts::entityCount() const
{
    // The full int range counts every live object whatever its mask.
    return static_cast<int>(
        old_entities::EntitySystem::getInstance()->getObjectsWithMaskInRange(INT_MIN, INT_MAX)->size());
}

int StageFacts::spawnPointCount() const
{
    boost::shared_ptr<const StageHandler> handler = stageHandler.lock();
    if (!handler || !handler->getStage())
        return 0;
    // This counts the scene's spawn points, not the stage's object spawn points.
    return static_cast<int>(handler->getStage()->getScene()->getSpawnPoints().size());
}

bool StageFacts::isScareTrap(int id) const
{
    boost::shared_ptr<const StageHandler> handler = stageHandler.lock();
    // The object must also still exist, so a trap that has been destroyed is no longer reported.
    return handler && handler->getStage() && handler->getStage()->isScareTrap(id) && objectOf(id);
}

// A stages folder that cannot be listed holds no stage a peer may name.
int StageFacts::stageId(const std::string& name) const
{
    try
    {
        return StageDatabase::getInstance()->getStageId(name);
    }
    catch (const std::exception&)
    {
        return -1;
    }
}

int StageFacts::stageCount() const
{
    try
    {
        return StageDatabase::getInstance()->getStageCount();
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

bool StageFacts::isItem(int id) const
{
    return ItemDatabase::getInstance()->isItem(id);
}

} // namespace tolvek
