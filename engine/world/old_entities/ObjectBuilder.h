#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/unordered_map.hpp>

#include "engine/world/old_entities/ObjectData.h"

namespace Ogre
{
class SceneManager;
}

namespace animations
{
class AnimationBuilder;
}

namespace core
{
class TriangleMeshShapeBuilder;
}

namespace physics
{
class BulletTriangleMeshFactory;
class CompoundShapeBuilder;
} // namespace physics

namespace old_entities
{

// Parses "object" entries, each name once; the record is kept for the whole run.
class ObjectBuilder
{
public:
    ObjectBuilder(Ogre::SceneManager* sceneManager, boost::shared_ptr<physics::BulletTriangleMeshFactory> meshFactory);
    virtual ~ObjectBuilder();

    // A name built before returns its record, whatever node is passed now.
    boost::shared_ptr<ObjectData> build(boost::shared_ptr<parser::Node> node);

private:
    boost::shared_ptr<ObjectData> parse(boost::shared_ptr<parser::Node> node);
    void parseBody(const parser::Node& node, ObjectData& data);

    Ogre::SceneManager* sceneManager;
    boost::shared_ptr<core::TriangleMeshShapeBuilder> triangleMeshShapeBuilder;
    boost::shared_ptr<physics::CompoundShapeBuilder> compoundShapeBuilder;
    boost::shared_ptr<animations::AnimationBuilder> animationBuilder;
    boost::unordered_map<std::string, boost::shared_ptr<ObjectData>> cache;
};

} // namespace old_entities
