// The two kinds' generated sounds exist, play for a moment, and are mono:
// the positional ones must be, or they would not fade with distance.

#include <cctype>
#include <string>

#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

#include "harness/RenderHarness.h"

namespace
{

class SpectrumBerserkerSounds : public ::testing::TestWithParam<std::string>
{
};

TEST_P(SpectrumBerserkerSounds, IsAMonoSoundOfSomeLength)
{
    sf::SoundBuffer buffer;
    // ASSERT ends the case when loading fails, so the channel and duration checks never run on an
    // empty buffer.
    ASSERT_TRUE(buffer.loadFromFile(harness::gameDataFolder() + "/Resources/Sounds/" + GetParam()));
    EXPECT_EQ(buffer.getChannelCount(), 1u);
    EXPECT_GT(buffer.getDuration().asSeconds(), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Files, SpectrumBerserkerSounds,
                         ::testing::Values("monster_music.ogg", "ghost_music.ogg", "beserk_beserking.ogg",
                                           "beserk_music.ogg", "monster_spawn.ogg", "monster_spawn2.ogg",
                                           "monster_spawn3.ogg", "berserk_teleport.ogg", "monster_out.ogg",
                                           "berserk_scream.ogg", "berserk_cry.ogg"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Drops the extension and the underscores and capitalises the first
                             // letter and each letter after an underscore: "monster_spawn2.ogg"
                             // becomes "MonsterSpawn2", because gtest rejects the dot.
                             std::string name;
                             bool upper = true;
                             for (char c : info.param.substr(0, info.param.find('.')))
                             {
                                 if (c != '_')
                                     name += upper ? static_cast<char>(std::toupper(c)) : c;
                                 upper = c == '_';
                             }
                             return name;
                         });

} // namespace
