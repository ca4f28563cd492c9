/*
 * Tests the streaming sound base through a subclass that serves queued sample blocks, with its
 * data hook called either directly or by the library's streaming thread. getNextChunk runs on
 * whichever thread asks for data, so the queue is guarded by a mutex and the request count is
 * atomic. The tests cover skipped null blocks, the silence served when nothing arrives, and chunk
 * copying.
 */
#include <atomic>
#include <deque>
#include <mutex>

#include <boost/make_shared.hpp>

#include "engine/media/audio/SoundStream.h"
#include "engine/media/audio/AudioFiles.h"

using audio::SoundChunk;

namespace
{

// Hands out the blocks it was given, then empty ones.
class ScriptedStream : public audio::SoundStream
{
public:
    ScriptedStream() : audio::SoundStream(16000, 1) {}
    // stop() ends the library's streaming thread before the queue and mutex that thread reads are
    // destroyed.
    ~ScriptedStream() override { stop(); }

    void push(boost::shared_ptr<SoundChunk> chunk)
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending.push_back(chunk);
    }

    // Calls the protected library hook directly, with no streaming thread, and expects it to
    // report that playback may go on.
    Chunk requestData()
    {
        Chunk data;
        EXPECT_TRUE(onGetData(data));
        return data;
    }

    std::atomic<int> requests{0};

protected:
    boost::shared_ptr<SoundChunk> getNextChunk() override
    {
        ++requests;
        std::lock_guard<std::mutex> lock(mutex);
        if (pending.empty())
            return boost::make_shared<SoundChunk>();
        boost::shared_ptr<SoundChunk> next = pending.front();
        pending.pop_front();
        return next;
    }

private:
    std::mutex mutex;
    std::deque<boost::shared_ptr<SoundChunk>> pending;
};

TEST(SoundStreamTest, PlaysTheProducersBlock)
{
    ScriptedStream stream;
    stream.push(boost::shared_ptr<SoundChunk>());
    stream.push(boost::make_shared<SoundChunk>(SoundChunk{1, -2, 3}));
    const sf::SoundStream::Chunk data = stream.requestData();
    ASSERT_EQ(3u, data.sampleCount);
    EXPECT_EQ(-2, data.samples[1]);
    // The null block is skipped and a second block requested, so two requests yield the queued
    // samples.
    EXPECT_EQ(2, stream.requests);
}

TEST(SoundStreamTest, PlaysTenthOfASecondOfSilenceWhenNothingArrives)
{
    ScriptedStream stream;
    const sf::SoundStream::Chunk data = stream.requestData();
    // With only empty blocks on offer, the test expects eleven requests and then 1600 zero
    // samples: a tenth of a second at the 16000 samples per second given to the base.
    EXPECT_EQ(11, stream.requests);
    ASSERT_EQ(1600u, data.sampleCount);
    for (std::size_t i = 0; i < data.sampleCount; ++i)
        ASSERT_EQ(0, data.samples[i]);
}

TEST(SoundStreamTest, StreamingThreadPullsBlocksWhilePlaying)
{
    ScriptedStream stream;
    stream.push(boost::make_shared<SoundChunk>(800, 1000));
    stream.play();
    EXPECT_TRUE(audio_test::waitFor([&] { return stream.requests >= 3; }));
    EXPECT_EQ(sf::SoundStream::Playing, stream.getStatus());
}

TEST(SoundChunkTest, CopyIsIndependent)
{
    EXPECT_FALSE(audio::copySoundChunk(boost::shared_ptr<SoundChunk>()));
    boost::shared_ptr<SoundChunk> original = boost::make_shared<SoundChunk>(SoundChunk{4, 5});
    boost::shared_ptr<SoundChunk> copy = audio::copySoundChunk(original);
    ASSERT_TRUE(copy);
    EXPECT_NE(original, copy);
    (*original)[0] = 9;
    EXPECT_EQ((SoundChunk{4, 5}), *copy);
}

} // namespace
