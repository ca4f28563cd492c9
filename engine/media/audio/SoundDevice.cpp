#include "engine/media/audio/SoundDevice.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <OgreLogManager.h>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

namespace audio
{

namespace
{

const char* const NO_DEVICE = "No sound device could be opened";
const char* const RUNS_SILENT = ": the game runs without sound, and voice chat is off.";

void reportNoDevice(const std::string& said)
{
    const std::string reason = said.substr(0, said.find('\n'));
    const std::string line = std::string(NO_DEVICE) + (reason.empty() ? "" : " (" + reason + ")") + RUNS_SILENT;
    std::cout << "\n" << line << std::flush;
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line);
}

// The library opens its device with its first object and closes it with its
// last. Without a device it would try again, and write its failure to the
// console again, whenever an object of its comes after all had gone: the
// probe's object is kept to the end, holding the one failed attempt.
bool probe()
{
    static std::unique_ptr<sf::SoundBuffer> failedAttempt;
    std::ostringstream said;
    std::streambuf* console = sf::err().rdbuf(said.rdbuf());
    std::unique_ptr<sf::SoundBuffer> first(new sf::SoundBuffer());
    sf::err().rdbuf(console);
    // The library tells of a device or context it could not open only in words.
    if (said.str().empty())
        return true;
    failedAttempt = std::move(first);
    reportNoDevice(said.str());
    return false;
}

} // namespace

bool soundDeviceOpen()
{
    static const bool open = probe();
    return open;
}

} // namespace audio
