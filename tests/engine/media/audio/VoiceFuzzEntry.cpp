/*
 * Builds fuzz inputs for the voice decoder and runs them. An input's first byte selects how the
 * rest becomes a packed chunk: through the binary archive, or through a plain byte layout. The
 * seeds hold encoded chunks, plus chunks that the decoder or the archive must refuse. Each is
 * written in every form it fits, behind its selector byte.
 */
#include "VoiceFuzzEntry.h"

#include <cmath>
#include <cstring>
#include <exception>

#include <boost/make_shared.hpp>

#include "engine/core/boost_wrapper/BinaryIArchive.h"
#include "engine/core/boost_wrapper/BinaryOArchive.h"
#include "engine/media/audio/SoundDecoder.h"
#include "engine/media/audio/SoundEncoder.h"

namespace voice_test
{

namespace
{

using audio::PackedSoundChunk;
using audio::SoundChunk;

// These are the values of the leading selector byte; fuzzVoice looks only at its bit 0.
const char ARCHIVED = 0;
const char PLAIN = 1;

boost::shared_ptr<PackedSoundChunk> fromArchive(const std::string& bytes)
{
    auto packed = boost::make_shared<PackedSoundChunk>();
    try
    {
        boost_wrapper::BinaryIArchive archive(bytes);
        // Any exception while reading means the input yields no chunk.
        archive >> *packed;
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
    return packed;
}

boost::shared_ptr<PackedSoundChunk> fromPlain(const std::string& bytes)
{
    if (bytes.empty())
        return nullptr;
    const std::size_t frames = static_cast<std::uint8_t>(bytes[0]);
    // The count byte allows up to 255 frames. Each size is a single byte from 0 to 255, and the
    // remaining bytes are the data.
    if (bytes.size() < 1 + frames)
        return nullptr;
    auto packed = boost::make_shared<PackedSoundChunk>();
    for (std::size_t i = 0; i < frames; ++i)
        packed->frameSizes.push_back(static_cast<std::uint8_t>(bytes[1 + i]));
    packed->data = bytes.substr(1 + frames);
    return packed;
}

std::string archived(const PackedSoundChunk& packed)
{
    std::string out;
    boost_wrapper::BinaryOArchive archive(out);
    archive << packed;
    return out;
}

std::string plain(const PackedSoundChunk& packed)
{
    // Reverses fromPlain; the count and each size are truncated to a byte.
    std::string out(1, static_cast<char>(packed.frameSizes.size()));
    for (int size : packed.frameSizes)
        out += static_cast<char>(size);
    return out + packed.data;
}

void addSeeds(std::vector<std::string>& seeds, const PackedSoundChunk& packed)
{
    // Adding a char to a string puts the selector byte in front.
    seeds.push_back(ARCHIVED + archived(packed));
    // The plain form holds the frame count in one byte, so longer lists are written only as
    // archives.
    if (packed.frameSizes.size() < 256)
        seeds.push_back(PLAIN + plain(packed));
}

boost::shared_ptr<SoundChunk> tone(std::size_t samples, double amplitude)
{
    auto chunk = boost::make_shared<SoundChunk>(samples);
    for (std::size_t i = 0; i < samples; ++i)
        (*chunk)[i] = static_cast<short>(amplitude * std::sin(i * 0.07) * std::sin(i * 0.003));
    return chunk;
}

boost::shared_ptr<SoundChunk> noise(std::size_t samples)
{
    auto chunk = boost::make_shared<SoundChunk>(samples);
    unsigned seed = 12345;
    for (short& sample : *chunk)
    {
        seed = seed * 1103515245u + 12345u;
        sample = static_cast<short>(seed >> 16);
    }
    return chunk;
}

} // namespace

int fuzzVoice(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Drops the selector byte; the chunk is read from the bytes that follow.
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    boost::shared_ptr<PackedSoundChunk> packed = (data[0] & 1) ? fromPlain(bytes) : fromArchive(bytes);
    if (!packed)
        return 0;
    audio::SoundDecoder decoder;
    // Decoding the same chunk twice lets the second pass run on the state the first one left
    // behind.
    decoder.decode(packed);
    decoder.decode(packed);
    return 0;
}

std::vector<std::string> voiceSeeds()
{
    std::vector<std::string> seeds;
    audio::SoundEncoder encoder(16000, 5);
    addSeeds(seeds, *encoder.encode(tone(400, 8000)));
    addSeeds(seeds, *encoder.encode(tone(1600, 0)));
    audio::SoundEncoder loud(16000, 10);
    addSeeds(seeds, *loud.encode(noise(800)));

    // Refused by the decoder: a frame past the data, and more than a second of frames.
    PackedSoundChunk past;
    past.data = "short";
    // Two frames of 3 bytes need 6, but the data holds only 5.
    past.frameSizes = {3, 3};
    addSeeds(seeds, past);
    PackedSoundChunk long_;
    long_.data.assign(101, '\x5a');
    long_.frameSizes.assign(101, 1);
    addSeeds(seeds, long_);

    // Refused by the archive: a count of frame sizes that the bytes left cannot hold.
    std::string lying = archived(PackedSoundChunk());
    const std::uint32_t count = 64;
    std::memcpy(&lying[lying.size() - 8], &count, sizeof count);
    seeds.push_back(ARCHIVED + lying + std::string(64, '\0'));
    return seeds;
}

} // namespace voice_test
