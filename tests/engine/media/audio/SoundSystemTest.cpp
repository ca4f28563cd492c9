/*
 * Tests the sound system: named sounds looked up through a file finder, sound sources whose sounds
 * are scaled by attenuators when the listener moves, the system and process-wide master volumes,
 * pause and resume, and the release of sources and of the whole system. The fixture's base writes
 * the audio files, and each test gets a fresh system. The master volume is static, so teardown
 * resets it. Volumes are read back from the library objects behind each sound, on the library's 0
 * to 100 scale.
 */
#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/weak_ptr.hpp>

#include <SFML/Audio/Listener.hpp>

#include "engine/core/algebra/Vector3d.h"
#include "engine/media/audio/DefaultSoundAttenuator.h"
#include "engine/media/audio/SfmlMusicAdapter.h"
#include "engine/media/audio/SfmlSoundAdapter.h"
#include "engine/media/audio/SoundSource.h"
#include "engine/media/audio/SoundSystem.h"
#include "engine/media/audio/AudioFiles.h"

using algebra::Vector3d;
using audio::DefaultSoundAttenuator;
using audio::Sound;
using audio::SoundSource;
using audio::SoundSystem;

namespace
{

// Reads the library's own volume by trying the buffered sound adapter first, then the music
// adapter.
float libraryVolume(const boost::shared_ptr<Sound>& sound)
{
    if (auto buffered = boost::dynamic_pointer_cast<audio::SfmlSoundAdapter>(sound))
        return buffered->getVolume();
    return boost::dynamic_pointer_cast<audio::SfmlMusicAdapter>(sound)->getVolume();
}

// Returns one gain for any pair of positions, so a test can see how it combines with the other
// attenuators.
class FixedAttenuator : public audio::SoundAttenuator
{
public:
    explicit FixedAttenuator(float gain) : gain(gain) {}
    float getGain(const Vector3d&, const Vector3d&) override { return gain; }

private:
    float gain;
};

TEST(DefaultSoundAttenuatorTest, GainFallsWithDistance)
{
    struct Case
    {
        float distance;
        float gain;
    };
    // The expected gains fit 1 up to distance 2, then 2 / (2 + 0.1 * (d - 2)) up to 100, then 0:
    // at 12 that gives 2 / 3, at 100 it gives 2 / 11.8.
    const Case cases[] = {
        {0.0f, 1.0f}, {1.9f, 1.0f},           {2.0f, 1.0f},   {12.0f, 2.0f / 3.0f},
        {100.0f, 2.0f / 11.8f}, {100.5f, 0.0f}, {150.0f, 0.0f},
    };
    DefaultSoundAttenuator attenuator(2, 100, 0.1f);
    const Vector3d listener(5, 1, -3);
    for (const Case& c : cases)
    {
        // The components 0.6 and 0.8 form a unit direction, so the source lies exactly c.distance
        // away and off every axis.
        const Vector3d source = listener + Vector3d(0, 0.6f * c.distance, 0.8f * c.distance);
        EXPECT_NEAR(c.gain, attenuator.getGain(listener, source), 1e-5f) << "distance " << c.distance;
    }
}

class SoundSystemTest : public audio_test::AudioFilesTest
{
protected:
    void SetUp() override
    {
        AudioFilesTest::SetUp();
        system.reset(new SoundSystem(finder));
    }

    void TearDown() override
    {
        // Every system shares the master volume, so it goes back to 1 before the next test.
        SoundSystem::setMasterVolume(1.0f);
        system.reset();
        AudioFilesTest::TearDown();
    }

    boost::shared_ptr<SoundSystem> system;
};

TEST_F(SoundSystemTest, NamedSoundIsSharedAndMissingOnesAreNotRemembered)
{
    // A failed lookup is not cached: once the file exists, the same name finds it.
    EXPECT_FALSE(system->getSound("late.ogg"));
    EXPECT_FALSE(system->getSound("late.ogg"));
    audio_test::writeTone(folder / "late.ogg", 0.5f);
    boost::shared_ptr<Sound> late = system->getSound("late.ogg");
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->isStreamed());
    EXPECT_EQ(late, system->getSound("late.ogg"));
}

TEST_F(SoundSystemTest, VolumesScaleNamedSoundsAtOnceAndSourcesAtTheNextListenerUpdate)
{
    boost::shared_ptr<Sound> music = system->getSound("music.ogg");
    boost::shared_ptr<SoundSource> source = system->createSoundSource();
    boost::shared_ptr<Sound> hum = source->createSound("hum.wav");
    ASSERT_TRUE(music && hum);
    EXPECT_FLOAT_EQ(100.0f, libraryVolume(music));
    EXPECT_FLOAT_EQ(0.0f, libraryVolume(hum)); // silent until the listener moves

    // Named sounds take the new product at once: 100 * 0.8 * 0.5 gives 40.
    system->setVolume(0.8f);
    SoundSystem::setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(0.5f, SoundSystem::getMasterVolume());
    EXPECT_FLOAT_EQ(40.0f, libraryVolume(music));
    EXPECT_FLOAT_EQ(0.0f, libraryVolume(hum));

    // No attenuators are added and the source sits at the listener, so its sound gets the full 40,
    // but only at this update.
    system->setListenerPosition(Vector3d(0, 0, 0));
    EXPECT_FLOAT_EQ(40.0f, libraryVolume(hum));
}

TEST_F(SoundSystemTest, ListenerUpdateAppliesTheAttenuatorsInOrder)
{
    boost::shared_ptr<SoundSource> near = system->createSoundSource();
    boost::shared_ptr<SoundSource> far = system->createSoundSource();
    boost::shared_ptr<Sound> nearSound = near->createSound("hum.wav");
    boost::shared_ptr<Sound> farSound = far->createSound("click.wav");
    ASSERT_TRUE(nearSound && farSound);
    near->setPosition(Vector3d(12, 0, 0));
    far->setPosition(Vector3d(0, 0, 150));
    EXPECT_EQ(Vector3d(12, 0, 0), near->getPosition());

    system->addAttenuator(boost::make_shared<DefaultSoundAttenuator>(2, 100, 0.1f));
    system->addAttenuator(boost::make_shared<FixedAttenuator>(0.5f));
    system->setListenerPosition(Vector3d(0, 0, 0));
    // The near source is 12 away: the default attenuator gives 2 / 3 and the fixed one halves
    // that, about 33.3. The far one, at 150, is past the limit of 100.
    EXPECT_NEAR(100.0f * 2.0f / 3.0f * 0.5f, libraryVolume(nearSound), 1e-3f);
    EXPECT_FLOAT_EQ(0.0f, libraryVolume(farSound));

    // The far source is now 1 away, within the full-gain distance, so only the fixed 0.5 applies
    // and the volume is 50.
    system->setListenerPosition(Vector3d(0, 0, 149));
    EXPECT_FLOAT_EQ(50.0f, libraryVolume(farSound));
}

TEST_F(SoundSystemTest, MovesTheProcessWideListener)
{
    system->setListenerPosition(Vector3d(1, 2, 3));
    system->setListenerDirection(Vector3d(0, 0, -1));
    // sf::Listener is library-wide state, so the values set through the system are read straight
    // back from it.
    EXPECT_EQ(sf::Vector3f(1, 2, 3), sf::Listener::getPosition());
    EXPECT_EQ(sf::Vector3f(0, 0, -1), sf::Listener::getDirection());
}

TEST_F(SoundSystemTest, PauseTwiceThenResumeOncePlaysAgain)
{
    boost::shared_ptr<Sound> music = system->getSound("music.ogg");
    boost::shared_ptr<Sound> idle = system->getSound("click.wav");
    boost::shared_ptr<SoundSource> source = system->createSoundSource();
    boost::shared_ptr<Sound> hum = source->createSound("hum.wav");
    boost::shared_ptr<Sound> quiet = source->createSound("click.wav");
    ASSERT_TRUE(music && idle && hum && quiet);
    music->play();
    hum->play();
    system->setListenerPosition(Vector3d(0, 0, 0));

    // The second pause is not counted: a single resume undoes both.
    system->pause();
    system->pause();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(hum->isPlaying());
    // Pausing also sets the library volume to zero, for named sounds and source sounds alike.
    EXPECT_FLOAT_EQ(0.0f, libraryVolume(music));
    EXPECT_FLOAT_EQ(0.0f, libraryVolume(hum));

    system->resume();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(hum->isPlaying());
    EXPECT_FALSE(idle->isPlaying()); // was not playing when paused
    EXPECT_FALSE(quiet->isPlaying());
    // Resume restores a named sound's volume at once.
    EXPECT_FLOAT_EQ(100.0f, libraryVolume(music));
    EXPECT_FLOAT_EQ(0.0f, libraryVolume(hum)); // back at the next listener update

    music->pause();
    system->resume(); // not paused: nothing happens
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundSystemTest, ReleasedSourceIsForgottenAndItsSoundsStop)
{
    boost::shared_ptr<SoundSource> source = system->createSoundSource();
    boost::shared_ptr<Sound> hum = source->createSound("hum.wav");
    EXPECT_FALSE(source->createSound("missing.wav"));
    EXPECT_EQ(1u, source->getSoundCount());
    hum->play();

    // The weak pointer shows whether anything besides the test still holds the source after its
    // release.
    boost::weak_ptr<SoundSource> watch = source;
    source->release();
    EXPECT_EQ(0u, source->getSoundCount());
    EXPECT_FALSE(hum->isPlaying());
    source.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(SoundSystemTest, SourceHeldOnlyByItsSystemSurvivesItsOwnRelease)
{
    boost::weak_ptr<SoundSource> watch = system->createSoundSource();
    SoundSource* source = watch.lock().get();
    // The system held the only reference, so this call ends the source's life. The raw pointer
    // must not be used afterwards.
    source->release();
    EXPECT_TRUE(watch.expired());
}

// At shutdown the sounds something still holds go silent for good, named
// ones and those of sources alike: the audio library closes after them.
TEST_F(SoundSystemTest, ReleaseSilencesTheSoundsStillHeld)
{
    boost::shared_ptr<Sound> music = system->getSound("music.ogg");
    boost::shared_ptr<SoundSource> source = system->createSoundSource();
    boost::shared_ptr<Sound> hum = source->createSound("hum.wav");
    ASSERT_TRUE(music && hum);
    music->play();
    hum->play();

    system->release();
    for (const boost::shared_ptr<Sound>& sound : {music, hum})
    {
        EXPECT_FALSE(sound->isPlaying());
        sound->setVolume(0.5f);
        sound->play();
        EXPECT_FALSE(sound->isPlaying());
    }
}

TEST_F(SoundSystemTest, SourceMayOutliveItsSystem)
{
    boost::shared_ptr<SoundSource> source = system->createSoundSource();
    ASSERT_TRUE(source->createSound("click.wav"));
    // The system is destroyed while the test still holds a source, and releasing that source must
    // still empty it.
    system.reset();
    source->release();
    EXPECT_EQ(0u, source->getSoundCount());
}

} // namespace
