#pragma once

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/unordered_map.hpp>

#include "engine/world/old_entities/ActorData.h"

namespace Ogre
{
class SceneManager;
}

namespace animations
{
class AnimationBuilder;
}

namespace old_entities
{

// Parses "actor" entries, each name once; the record is kept for the whole run.
class ActorBuilder
{
public:
    explicit ActorBuilder(Ogre::SceneManager* sceneManager);
    virtual ~ActorBuilder();

    boost::shared_ptr<ActorData> build(boost::shared_ptr<parser::Node> node);

private:
    boost::shared_ptr<ActorData> parse(boost::shared_ptr<parser::Node> node);

    Ogre::SceneManager* sceneManager;
    boost::shared_ptr<animations::AnimationBuilder> animationBuilder;
    boost::unordered_map<std::string, boost::shared_ptr<ActorData>> cache;
};

} // namespace old_entities
