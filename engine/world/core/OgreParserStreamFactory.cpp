/*
 * Opens a script through the renderer's resource groups and copies its whole text into a parser
 * stream that uses braces for blocks and // for line comments.
 */
#include "engine/world/core/OgreParserStreamFactory.h"

#include <sstream>

#include <boost/make_shared.hpp>
#include <OgreResourceGroupManager.h>

#include "engine/core/parser/BasicParserStream.h"

namespace core
{

boost::shared_ptr<parser::ParserStream> OgreParserStreamFactory::createStream(const std::string& fileName)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    Ogre::DataStreamPtr data =
        groups.openResource(fileName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, nullptr, false);
    // The first lookup passes false for throwing, so a miss in the default group gives an empty
    // pointer; the autodetect lookup then searches every group.
    if (!data)
        data = groups.openResource(fileName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    boost::shared_ptr<std::stringstream> text = boost::make_shared<std::stringstream>(data->getAsString());
    data->close();
    return boost::make_shared<parser::BasicParserStream>(text, "{", "}", "//");
}

} // namespace core
