#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <boost/thread/thread.hpp>

#include <SFML/Audio/OutputSoundFile.hpp>

#include <gtest/gtest.h>

#include "engine/core/utils/ResourceFinder.h"

namespace audio_test
{

// Writes a sine tone; SFML picks the format from the extension (".wav", ".ogg").
inline void writeTone(const boost::filesystem::path& path, float seconds, unsigned int sampleRate = 22050)
{
    std::vector<sf::Int16> samples(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>(8000 * std::sin(2 * M_PI * 440 * i / sampleRate));
    sf::OutputSoundFile file;
    ASSERT_TRUE(file.openFromFile(path.string(), sampleRate, 1));
    file.write(samples.data(), samples.size());
}

// Polls until the condition holds or about three seconds have passed.
template <class Condition>
bool waitFor(Condition condition)
{
    for (int i = 0; i < 600 && !condition(); ++i)
        boost::this_thread::sleep_for(boost::chrono::milliseconds(5));
    return condition();
}

// A folder of freshly made sound files behind a resource finder.
class AudioFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = boost::filesystem::temp_directory_path() /
                 boost::filesystem::unique_path("ombrix-audio-%%%%-%%%%-%%%%");
        boost::filesystem::create_directories(folder);
        writeTone(folder / "click.wav", 0.1f);
        writeTone(folder / "hum.wav", 3.0f);
        writeTone(folder / "music.ogg", 3.0f);
        boost::filesystem::ofstream(folder / "broken.ogg") << "not a sound";
        finder = boost::make_shared<utils::ResourceFinder>();
        finder->addPath(folder);
    }

    void TearDown() override { boost::filesystem::remove_all(folder); }

    boost::filesystem::path folder;
    boost::shared_ptr<utils::ResourceFinder> finder;
};

} // namespace audio_test
