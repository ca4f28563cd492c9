/*
 * Tests SoundFactory over the AudioFilesTest folder, which holds a 0.1 s click.wav, a 3 s hum.wav,
 * a 3 s music.ogg and a broken.ogg that holds text. Buffered types come back as SfmlSoundAdapter
 * and streamed types as SfmlMusicAdapter. Files that are missing or don't decode give an empty
 * pointer, and an unknown type throws once its file is found. Later tests cover playback state,
 * shared decoded samples, settings made before play and volume scaling.
 */
#include <stdexcept>

#include <boost/pointer_cast.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/media/audio/SfmlMusicAdapter.h"
#include "engine/media/audio/SfmlSoundAdapter.h"
#include "engine/media/audio/SoundFactory.h"
#include "engine/media/audio/AudioFiles.h"

using audio::Sound;
using audio::SoundFactory;
using audio_test::waitFor;

namespace
{

class SoundFactoryTest : public audio_test::AudioFilesTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that the finder exists when the factory is built on it.
        AudioFilesTest::SetUp();
        factory.reset(new SoundFactory(finder));
    }

    boost::shared_ptr<SoundFactory> factory;
};

TEST_F(SoundFactoryTest, MissingOrUndecodableFileGivesNoSound)
{
    for (int type : {SoundFactory::BUFFERED, SoundFactory::STREAMED, 2})
    {
        // Type 2 is neither BUFFERED nor STREAMED, yet a missing file still gives an empty pointer
        // rather than the invalid-type exception.
        EXPECT_FALSE(factory->createSound("missing.ogg", true, type)) << "type " << type;
    }
    EXPECT_FALSE(factory->createSound("broken.ogg", true, SoundFactory::BUFFERED));
    // A file that is found but does not decode also gives an empty pointer, for both types.
    EXPECT_FALSE(factory->createSound("broken.ogg", false, SoundFactory::STREAMED));
}

TEST_F(SoundFactoryTest, ANameThatFindsAFolderGivesNoSound)
{
    // An empty sound name resolves to the folder "./".
    for (int type : {SoundFactory::BUFFERED, SoundFactory::STREAMED, 2})
        EXPECT_FALSE(factory->createSound("", true, type)) << "type " << type;
}

TEST_F(SoundFactoryTest, InvalidTypeThrowsOnceTheFileIsFound)
{
    try
    {
        // click.wav exists, so the type check is reached and throws.
        factory->createSound("click.wav", false, 2);
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ("Invalid Sound Type!", error.what());
    }
}

TEST_F(SoundFactoryTest, MakesBufferedAndStreamedSounds)
{
    boost::shared_ptr<Sound> buffered = factory->createSound("click.wav", true, SoundFactory::BUFFERED);
    boost::shared_ptr<Sound> streamed = factory->createSound("music.ogg", false, SoundFactory::STREAMED);
    ASSERT_TRUE(boost::dynamic_pointer_cast<audio::SfmlSoundAdapter>(buffered));
    ASSERT_TRUE(boost::dynamic_pointer_cast<audio::SfmlMusicAdapter>(streamed));
    EXPECT_FALSE(buffered->isStreamed());
    EXPECT_TRUE(streamed->isStreamed());
}

TEST_F(SoundFactoryTest, SoundsOfOneFilePlayIndependently)
{
    boost::shared_ptr<Sound> first = factory->createSound("hum.wav", true, SoundFactory::BUFFERED);
    boost::shared_ptr<Sound> second = factory->createSound("hum.wav", true, SoundFactory::BUFFERED);
    ASSERT_TRUE(first && second);
    // Two calls for one file give two separate sound objects.
    ASSERT_NE(first, second);
    first->play();
    second->play();
    second->stop();
    EXPECT_TRUE(first->isPlaying());
    // Stopping one sound leaves the other playing.
    EXPECT_FALSE(second->isPlaying());
    // The shared samples outlive the sound that loaded them.
    second.reset();
    first->stop();
    first->play();
    EXPECT_TRUE(first->isPlaying());
}

TEST_F(SoundFactoryTest, BufferedSoundsOfOneFileShareItsDecodedSamplesWhileAnyLives)
{
    boost::shared_ptr<Sound> first = factory->createSound("click.wav", true, SoundFactory::BUFFERED);
    ASSERT_TRUE(first);
    // The file no longer decodes, yet a second sound comes from the samples in memory.
    boost::filesystem::copy_file(folder / "broken.ogg", folder / "click.wav",
                                 boost::filesystem::copy_option::overwrite_if_exists);
    boost::shared_ptr<Sound> second = factory->createSound("click.wav", true, SoundFactory::BUFFERED);
    EXPECT_TRUE(second);
    // Once no sound holds them, the file is read again.
    first.reset();
    second.reset();
    // With both sounds gone the cached samples are released, so the now broken file is decoded
    // again and fails.
    EXPECT_FALSE(factory->createSound("click.wav", true, SoundFactory::BUFFERED));
}

TEST_F(SoundFactoryTest, FinishedOneShotReportsStoppedAndPlaysAgain)
{
    boost::shared_ptr<Sound> click = factory->createSound("click.wav", true, SoundFactory::BUFFERED);
    ASSERT_TRUE(click);
    // Looping holds the 0.1 s clip in play until the check has read it; let
    // go, it ends at the end of its pass like a one-shot.
    for (int round = 1; round <= 2; ++round)
    {
        // Each of the two rounds restarts the same sound, so the second round shows that a
        // finished one-shot plays again.
        click->setLoop(true);
        click->play();
        EXPECT_TRUE(click->isPlaying()) << "round " << round;
        click->setLoop(false);
        // waitFor polls for about three seconds, far longer than the 0.1 s clip.
        ASSERT_TRUE(waitFor([&] { return !click->isPlaying(); })) << "round " << round;
        click->setVolume(0.5f); // gives the finished player back
    }
}

TEST_F(SoundFactoryTest, SettingsMadeBeforePlayingTakeEffectWhenItPlays)
{
    boost::shared_ptr<Sound> click = factory->createSound("click.wav", true, SoundFactory::BUFFERED);
    click->setLoop(true);
    // At pitch 2 the 0.1 s clip lasts about 0.05 s, so only the loop set before play can keep it
    // going through the 400 ms wait.
    click->setPitch(2.0f);
    click->setPosition(algebra::Vector3d(1, 2, 3));
    click->play();
    // A 0.1 s sound that still plays after 0.4 s is looping.
    boost::this_thread::sleep_for(boost::chrono::milliseconds(400));
    EXPECT_TRUE(click->isPlaying());
    click->setLoop(false);
    EXPECT_TRUE(waitFor([&] { return !click->isPlaying(); }));
}

TEST_F(SoundFactoryTest, PauseThenPlayResumes)
{
    for (int type : {SoundFactory::BUFFERED, SoundFactory::STREAMED})
    {
        // Any nonzero type streams music.ogg and zero buffers hum.wav; both last 3 s, so neither
        // ends during the checks.
        boost::shared_ptr<Sound> sound = factory->createSound(type ? "music.ogg" : "hum.wav", false, type);
        ASSERT_TRUE(sound);
        sound->play();
        sound->play(); // already playing: not restarted
        EXPECT_TRUE(sound->isPlaying()) << "type " << type;
        sound->pause();
        // A paused sound counts as not playing, and play after pause makes it playing again.
        EXPECT_FALSE(sound->isPlaying()) << "type " << type;
        sound->play();
        EXPECT_TRUE(sound->isPlaying()) << "type " << type;
        sound->stop();
        EXPECT_FALSE(sound->isPlaying()) << "type " << type;
    }
}

TEST_F(SoundFactoryTest, VolumeIsScaledToTheLibrarysRange)
{
    boost::shared_ptr<Sound> buffered = factory->createSound("hum.wav", true, SoundFactory::BUFFERED);
    boost::shared_ptr<Sound> streamed = factory->createSound("music.ogg", false, SoundFactory::STREAMED);
    buffered->setVolume(0.25f);
    streamed->setVolume(0.25f);
    // 0.25 on the game's scale is 25 on SFML's 0 to 100 volume scale, for both adapters.
    EXPECT_FLOAT_EQ(25.0f, boost::dynamic_pointer_cast<audio::SfmlSoundAdapter>(buffered)->getVolume());
    EXPECT_FLOAT_EQ(25.0f, boost::dynamic_pointer_cast<audio::SfmlMusicAdapter>(streamed)->getVolume());
}

} // namespace
