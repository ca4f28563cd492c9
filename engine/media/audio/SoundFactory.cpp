/*
 * Turns a file name into a playable sound: the resource finder resolves it, only a regular file
 * goes on, and then it becomes either a buffered or streamed SFML sound or, without a sound
 * device, a silent sound. Buffered sounds of one path share a decoded buffer through a
 * weak-pointer cache, so the samples go once no sound holds them. Every sound made is recorded
 * weakly in made, so releaseAll reaches only those still held and then empties both lists.
 */
#include "engine/media/audio/SoundFactory.h"

#include <algorithm>
#include <stdexcept>

#include <boost/filesystem/operations.hpp>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include "engine/core/utils/ResourceFinder.h"
#include "engine/media/audio/SfmlMusicAdapter.h"
#include "engine/media/audio/SfmlSoundAdapter.h"
#include "engine/media/audio/SilentSound.h"
#include "engine/media/audio/SoundDevice.h"

namespace audio
{

namespace
{
const char* const INVALID_SOUND_TYPE = "Invalid Sound Type!";

// Without a sound device only the file's header is read: a file that would not
// decode gives no sound here either, and nothing of the audio library's output
// is made.
boost::shared_ptr<Sound> createSilentSound(const std::string& path, bool streamed)
{
    sf::InputSoundFile file;
    if (!file.openFromFile(path))
        return boost::shared_ptr<Sound>();
    return boost::shared_ptr<Sound>(new SilentSound(streamed));
}
} // namespace

SoundFactory::SoundFactory(boost::shared_ptr<utils::ResourceFinder> resourceFinder)
    : resourceFinder(resourceFinder)
{
}

SoundFactory::~SoundFactory() = default;

boost::shared_ptr<Sound> SoundFactory::createSound(const std::string& fileName, bool positional, int type)
{
    std::string path;
    try
    {
        path = resourceFinder->find(fileName);
    }
    catch (const std::exception&)
    {
        // A name the finder cannot resolve throws; here that becomes an empty sound rather than an
        // error for the caller.
        return boost::shared_ptr<Sound>();
    }
    // The finder also finds folders (an empty name finds "./"); the decoders
    // can hang on one, so only a file makes a sound.
    boost::system::error_code error;
    if (!boost::filesystem::is_regular_file(path, error))
        return boost::shared_ptr<Sound>();

    // The type is checked only after the file is found, so a missing file with a bad type still
    // returns empty instead of throwing.
    if (type != BUFFERED && type != STREAMED)
        throw std::runtime_error(INVALID_SOUND_TYPE);
    if (!soundDeviceOpen())
        return createSilentSound(path, type == STREAMED);

    if (type == BUFFERED)
    {
        boost::shared_ptr<sf::SoundBuffer> buffer = loadBuffer(path);
        if (!buffer)
            return boost::shared_ptr<Sound>();
        return keep(boost::shared_ptr<Sound>(new SfmlSoundAdapter(buffer, positional)));
    }
    boost::shared_ptr<sf::Music> stream(new sf::Music());
    if (!stream->openFromFile(path))
        return boost::shared_ptr<Sound>();
    return keep(boost::shared_ptr<Sound>(new SfmlMusicAdapter(stream, positional)));
}

void SoundFactory::releaseAll()
{
    for (const boost::weak_ptr<Sound>& sound : made)
        if (const boost::shared_ptr<Sound> held = sound.lock())
            held->release();
    // Emptied after releasing, so a second releaseAll finds nothing to release again.
    made.clear();
    buffers.clear();
}

boost::shared_ptr<Sound> SoundFactory::keep(boost::shared_ptr<Sound> sound)
{
    // Dead entries are purged only when the vector is full: with capacity 8 and three sounds gone,
    // the ninth sound takes a freed slot without the vector growing.
    if (made.size() == made.capacity())
        made.erase(std::remove_if(made.begin(), made.end(), [](const boost::weak_ptr<Sound>& old) { return old.expired(); }),
                   made.end());
    made.push_back(sound);
    return sound;
}

boost::shared_ptr<sf::SoundBuffer> SoundFactory::loadBuffer(const std::string& path)
{
    // For an unseen path, operator[] inserts an empty entry whose lock gives null, so the file is
    // loaded below.
    boost::shared_ptr<sf::SoundBuffer> buffer = buffers[path].lock();
    if (buffer)
        return buffer;
    buffer.reset(new sf::SoundBuffer());
    if (!buffer->loadFromFile(path))
    {
        // Removes the entry operator[] just added, so a path that fails to load leaves nothing in
        // the cache.
        buffers.erase(path);
        return boost::shared_ptr<sf::SoundBuffer>();
    }
    buffers[path] = buffer;
    return buffer;
}

} // namespace audio
