#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

namespace sf
{
class SoundBuffer;
}

namespace utils
{
class ResourceFinder;
}

namespace audio
{

class Sound;

// Turns a file name into a playable sound over SFML.
class SoundFactory
{
public:
    // Kinds of sound createSound makes.
    static const int BUFFERED = 0;
    static const int STREAMED = 1;

    explicit SoundFactory(boost::shared_ptr<utils::ResourceFinder> resourceFinder);
    virtual ~SoundFactory();

    // Empty when the file is in no search folder or cannot be decoded; a type
    // other than BUFFERED or STREAMED throws once the file is found.
    boost::shared_ptr<Sound> createSound(const std::string& fileName, bool positional, int type);
    // Every sound made here that is still held lets go of the library.
    void releaseAll();

private:
    boost::shared_ptr<sf::SoundBuffer> loadBuffer(const std::string& path);
    boost::shared_ptr<Sound> keep(boost::shared_ptr<Sound> sound);

    boost::shared_ptr<utils::ResourceFinder> resourceFinder;
    // Sounds of one file share its decoded samples: a footstep on every actor
    // would otherwise hold the whole file once per actor.
    std::map<std::string, boost::weak_ptr<sf::SoundBuffer>> buffers;
    // What releaseAll reaches; the sounds gone meanwhile are dropped as it grows.
    std::vector<boost::weak_ptr<Sound>> made;
};

} // namespace audio
