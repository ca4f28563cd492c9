/*
 * Relays voice chat through the host. processSamples, on the capture thread, encodes each block
 * and either stores it in the host's own pending slot or sends it to the host. The host checks
 * incoming chunks, stores and plays them, and handle bundles every pending slot into one packet
 * for all clients, which check and play it, positionally in attenuated mode during a stage. The
 * capture thread reads main-thread state only through the view publishView stores under viewMutex;
 * streams, pending chunks and local playback each have their own mutex.
 */
#include "game/session/VoiceChatHandler.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include <boost/make_shared.hpp>

#include <SFML/System/Err.hpp>

#include "engine/media/audio/SoundDevice.h"
#include "game/protocol/CharacterType.h"
#include "game/protocol/GameSettingsModes.h"
#include "game/session/VoicePayload.h"

namespace tolvek
{

namespace
{

// Pitch limits a chunk must meet, matching the range the settings allow for voicePitch.
const float LOWEST_PITCH = 0.5f;
const float HIGHEST_PITCH = 4.0f;

class ClientVoiceOutbox : public VoiceChatOutbox
{
public:
    explicit ClientVoiceOutbox(boost::shared_ptr<tolvek_network::TolvekClient> client) : client(client) {}

    void sendToHost(boost::shared_ptr<VoiceChatChunk> chunk) override { client->sendToHost(chunk, false); }
    void sendToAll(boost::shared_ptr<VoiceChatChunkVector> chunks) override { client->sendToAll(chunks, false); }

private:
    boost::shared_ptr<tolvek_network::TolvekClient> client;
};

bool isPlayerId(int playerId)
{
    return playerId >= 0 && playerId < VoiceChatHandler::PLAYERS;
}

bool isUsableVoice(const VoiceChatChunk& chunk)
{
    // Requires a payload, a finite pitch within the limits and data that isPlayableVoice accepts;
    // a NaN pitch fails at isfinite.
    return chunk.chunk && std::isfinite(chunk.pitch) && chunk.pitch >= LOWEST_PITCH && chunk.pitch <= HIGHEST_PITCH &&
           isPlayableVoice(*chunk.chunk);
}

bool isSilent(const VoiceChatChunk& chunk)
{
    // A payload with neither data nor frame sizes: a bundle may carry it for a player who said
    // nothing.
    return chunk.chunk && chunk.chunk->data.empty() && chunk.chunk->frameSizes.empty();
}

} // namespace

VoiceChatHandler::VoiceChatHandler(boost::shared_ptr<const tolvek_network::SessionFacts> facts,
                                   boost::shared_ptr<const VoiceChatCharacters> characters,
                                   boost::shared_ptr<Controls> controls,
                                   boost::shared_ptr<tolvek_network::TolvekClient> client,
                                   boost::shared_ptr<VoiceChatOutbox> outbox)
    : events::EventHandler(FREQUENCY),
      tolvek_network::NetworkObserver(true),
      facts(facts),
      characters(characters),
      controls(controls),
      client(client),
      outbox(outbox ? outbox : boost::make_shared<ClientVoiceOutbox>(client)),
      encoder(boost::make_shared<audio::SoundEncoder>(SAMPLE_RATE, QUALITY)),
      pendingChunks(boost::make_shared<VoiceChatChunkVector>())
{
    level = ACTIVATION_LEVEL;
    voiceActivation = true;
    // One pending chunk per player in slot order, so chunks[id] has playerId id; keep, handle and
    // getPendingChunk rely on this layout.
    for (int id = 0; id < PLAYERS; ++id)
    {
        boost::shared_ptr<VoiceChatChunk> chunk = boost::make_shared<VoiceChatChunk>();
        chunk->playerId = id;
        pendingChunks->chunks.push_back(chunk);
        mutes[id] = false;
    }
    publishView();
}

VoiceChatHandler::~VoiceChatHandler()
{
    release();
}

void VoiceChatHandler::release()
{
    // Joins the capture thread before anything it reads goes away.
    stopCapture();
    stop();
    utils::PointerMap<int, VoiceChatStream> stopped;
    {
        std::lock_guard<std::mutex> lock(streamsMutex);
        // Streams are taken out under the lock and stopped after it is released.
        stopped.swap(streams);
    }
    for (auto& entry : stopped)
        entry.second->stop();
    stopLocalPlayback();
    std::lock_guard<std::mutex> lock(pendingMutex);
    for (auto& chunk : pendingChunks->chunks)
        chunk->chunk = boost::make_shared<PackedVoice>();
}

void VoiceChatHandler::addAttenuator(boost::shared_ptr<audio::SoundAttenuator> attenuator)
{
    attenuators.push_back(attenuator);
}

bool VoiceChatHandler::handle(float /*elapsed*/)
{
    publishView();
    if (!client->isHost())
        return true;
    boost::shared_ptr<VoiceChatChunkVector> bundle;
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        bool any = false;
        for (const auto& chunk : pendingChunks->chunks)
            any = any || !chunk->chunk->data.empty();
        if (!any)
            return true;
        // The bundle leaves with the data; the pending chunks keep their ids.
        bundle = boost::make_shared<VoiceChatChunkVector>();
        for (auto& chunk : pendingChunks->chunks)
        {
            // Every slot is copied, silent ones included, so the bundle always holds PLAYERS
            // chunks, which receiveBundle requires.
            boost::shared_ptr<VoiceChatChunk> sent = boost::make_shared<VoiceChatChunk>(*chunk);
            bundle->chunks.push_back(sent);
            chunk->chunk = boost::make_shared<PackedVoice>();
        }
    }
    outbox->sendToAll(bundle);
    return true;
}

void VoiceChatHandler::buttonPressed(int code, int /*device*/, unsigned char /*text*/)
{
    // Mute keys map by offset: FIRST_MUTE_KEY + 2 toggles player 2.
    if (code >= FIRST_MUTE_KEY && code < FIRST_MUTE_KEY + PLAYERS)
        mutes[code - FIRST_MUTE_KEY] = !mutes[code - FIRST_MUTE_KEY];
    // Only when pushToTalk is 1 does the bound key start and stop capture.
    if (pushToTalk == 1 && code == controls->pushToTalk)
        startCapture();
}

void VoiceChatHandler::buttonReleased(int code, int /*device*/)
{
    if (pushToTalk == 1 && code == controls->pushToTalk)
        stopCapture();
}

void VoiceChatHandler::onPeerPacket(boost::shared_ptr<network::UdpPacket> packet,
                                    const tolvek_network::Sender& sender)
{
    // Chunks are taken only on the host, bundles only on clients and only from the host; anything
    // else is dropped without counting as refused.
    if (packet->label() == VoiceChatChunk::LABEL && client->isHost())
        receiveChunk(*packet, sender);
    else if (packet->label() == VoiceChatChunkVector::LABEL && !client->isHost() && sender.fromHost)
        receiveBundle(*packet);
}

void VoiceChatHandler::receiveChunk(const network::UdpPacket& packet, const tolvek_network::Sender& sender)
{
    // The sender's own slot, whatever the chunk claims.
    const int speaker = sender.playerId;
    boost::shared_ptr<VoiceChatChunk> chunk = boost::make_shared<VoiceChatChunk>();
    // Refused when the sender's slot is out of range, the packet does not parse, the chunk names
    // another player, the voice fails its checks or the speaker may not talk now.
    if (!isPlayerId(speaker) || !packet.buildInto(chunk) || chunk->playerId != speaker || !isUsableVoice(*chunk) ||
        !mayTalk(speaker))
        return refuse();
    // An empty chunk stops here, so it cannot overwrite voice already pending for this speaker.
    if (chunk->chunk->data.empty())
        return;
    // Stored for the next bundle and also played on the host itself.
    keep(speaker, chunk->chunk, chunk->pitch);
    playChunk(chunk);
}

void VoiceChatHandler::receiveBundle(const network::UdpPacket& packet)
{
    boost::shared_ptr<VoiceChatChunkVector> bundle = boost::make_shared<VoiceChatChunkVector>();
    if (!packet.buildInto(bundle) || bundle->chunks.size() != static_cast<std::size_t>(PLAYERS))
        return refuse();
    // Every chunk is checked before any plays, so one bad chunk refuses the whole bundle.
    for (int id = 0; id < PLAYERS; ++id)
    {
        const boost::shared_ptr<VoiceChatChunk>& chunk = bundle->chunks[id];
        if (!chunk || chunk->playerId != id || !(isSilent(*chunk) || isUsableVoice(*chunk)))
            return refuse();
    }
    for (const auto& chunk : bundle->chunks)
        playChunk(chunk);
}

void VoiceChatHandler::refuse()
{
    ++refusedChunks;
}

void VoiceChatHandler::keep(int playerId, boost::shared_ptr<PackedVoice> packed, float pitch)
{
    std::lock_guard<std::mutex> lock(pendingMutex);
    // The newest chunk replaces what was pending: two chunks from one player between handle calls
    // send only the later one.
    VoiceChatChunk& pending = *pendingChunks->chunks[playerId];
    pending.chunk = packed;
    pending.pitch = pitch;
}

void VoiceChatHandler::playChunk(boost::shared_ptr<VoiceChatChunk> chunk)
{
    if (!chunk || !chunk->chunk || chunk->chunk->data.empty())
        return;
    const int speaker = chunk->playerId;
    const int mode = facts->voiceChatMode();
    // The listener's own voice echoed back, a muted speaker, disabled chat, a bad chunk or a
    // closed sound device all end here.
    if (!isPlayerId(speaker) || speaker == client->localPlayerId() || isMuted(speaker) || mode == VOICE_CHAT_DISABLED ||
        !isUsableVoice(*chunk) || !audio::soundDeviceOpen())
        return;
    // Only during a stage in attenuated mode does the voice come from the speaker's character
    // position; otherwise it plays without position.
    if (inGame && mode == ATTENUATED_VOICE_CHAT)
    {
        algebra::Vector3d position;
        const int type = facts->rowCharacter(speaker);
        // Nothing plays when the listener cannot hear in the world, the speaker's character is
        // absent or its position is unknown.
        if (!mayHearInWorld() || !characterPresent(type) || !facts->characterPosition(type, position))
            return;
        boost::shared_ptr<VoiceChatStream> stream = streamOf(speaker);
        stream->setPositional(position);
        stream->setPitch(chunk->pitch);
        stream->push(fromWire(*chunk->chunk));
        return;
    }
    boost::shared_ptr<VoiceChatStream> stream = streamOf(speaker);
    stream->setNonPositional();
    stream->setPitch(chunk->pitch);
    stream->push(fromWire(*chunk->chunk));
}

boost::shared_ptr<VoiceChatStream> VoiceChatHandler::streamOf(int playerId)
{
    std::lock_guard<std::mutex> lock(streamsMutex);
    boost::shared_ptr<VoiceChatStream>& stream = streams[playerId];
    if (!stream)
        stream = boost::make_shared<VoiceChatStream>();
    return stream;
}

bool VoiceChatHandler::mayTalk(int playerId) const
{
    const int type = facts->rowCharacter(playerId);
    // A row without a character (negative type) never talks; outside a stage any other may, during
    // one only a present character.
    if (facts->voiceChatMode() == VOICE_CHAT_DISABLED || type < 0)
        return false;
    return !inGame || characterPresent(type);
}

bool VoiceChatHandler::characterPresent(int type) const
{
    // A survivor is present while alive; a monster only when it is the kind in play, and the
    // Spectrum only in its physical form.
    if (isSurvivorType(type))
        return facts->survivorAlive(type);
    if (!isMonsterType(type) || facts->monsterKind() != type)
        return false;
    return type != SPECTRUM || characters->spectrumInPhysicalForm();
}

float VoiceChatHandler::pitchOf(int playerId) const
{
    // During a stage monsters send with the configured pitch; survivors, and everyone between
    // stages, send at 1.
    return inGame && isMonsterType(facts->rowCharacter(playerId)) ? voicePitch : 1.0f;
}

bool VoiceChatHandler::mayHearInWorld() const
{
    const int type = facts->rowCharacter(client->localPlayerId());
    // Survivors always hear in the world; of the monsters only a present Spectrum does, so other
    // monster players hear nothing in attenuated mode.
    if (isSurvivorType(type))
        return true;
    return type == SPECTRUM && characterPresent(type);
}

void VoiceChatHandler::onStageLoaded()
{
    inGame = true;
    publishView();
}

void VoiceChatHandler::onStageUnloaded()
{
    inGame = false;
    // Mutes last one stage: unloading clears every one.
    for (int id = 0; id < PLAYERS; ++id)
        mutes[id] = false;
    publishView();
}

void VoiceChatHandler::startLocalPlayback()
{
    std::lock_guard<std::mutex> lock(localPlaybackMutex);
    localPlayback = true;
}

void VoiceChatHandler::stopLocalPlayback()
{
    boost::shared_ptr<VoiceChatStream> stream;
    {
        std::lock_guard<std::mutex> lock(localPlaybackMutex);
        localPlayback = false;
        stream.swap(localPlaybackStream);
    }
    // The capture thread may still hold it for a moment; the last holder frees it.
    if (stream)
        stream->stop();
}

void VoiceChatHandler::setPushToTalk(int value)
{
    pushToTalk = value;
}

void VoiceChatHandler::setVoicePitch(float pitch)
{
    voicePitch = pitch;
    publishView();
}

bool VoiceChatHandler::startCapture()
{
    if (capturing)
        return true;
    // Without a sound device voice chat is off, as the sound system said at start.
    if (!audio::soundDeviceOpen())
        return false;
    // Without a capture device the game plays on without voice, and says nothing.
    std::streambuf* console = sf::err().rdbuf(nullptr);
    capturing = isAvailable() && start(SAMPLE_RATE);
    // The error stream's buffer is put back whether or not capture started.
    sf::err().rdbuf(console);
    return capturing;
}

void VoiceChatHandler::stopCapture()
{
    if (!capturing)
        return;
    stop();
    capturing = false;
}

bool VoiceChatHandler::processSamples(boost::shared_ptr<audio::SoundChunk> chunk)
{
    try
    {
        // One snapshot of the main thread's state, so the decisions below agree with each other.
        const CaptureView current = currentView();
        bool playback = false;
        {
            std::lock_guard<std::mutex> lock(localPlaybackMutex);
            playback = localPlayback;
        }
        // Nothing to encode when the player neither hears themselves nor may talk.
        if (!playback && !current.mayTalk)
            return true;
        boost::shared_ptr<audio::PackedSoundChunk> packed = encoder->encode(chunk);
        if (!packed || packed->data.empty())
            return true;
        // Local playback uses the configured pitch while the sent chunk uses sendPitch, which is 1
        // for survivors.
        if (playback)
            playLocally(packed, current.voicePitch);
        if (!current.mayTalk)
            return true;
        // The host's own voice goes straight into its pending slot instead of over the network.
        if (current.host)
        {
            keep(current.localPlayerId, toWire(*packed), current.sendPitch);
            return true;
        }
        boost::shared_ptr<VoiceChatChunk> sent = boost::make_shared<VoiceChatChunk>();
        sent->chunk = toWire(*packed);
        sent->pitch = current.sendPitch;
        sent->playerId = current.localPlayerId;
        outbox->sendToHost(sent);
    }
    catch (const std::exception&)
    {
        // A block lost; capture goes on.
    }
    return true;
}

void VoiceChatHandler::playLocally(boost::shared_ptr<audio::PackedSoundChunk> packed, float pitch)
{
    boost::shared_ptr<VoiceChatStream> stream;
    {
        std::lock_guard<std::mutex> lock(localPlaybackMutex);
        // Re-checked under the lock, so a block arriving after stopLocalPlayback does not create a
        // new stream.
        if (!localPlayback || !audio::soundDeviceOpen())
            return;
        if (!localPlaybackStream)
        {
            localPlaybackStream = boost::make_shared<VoiceChatStream>();
            localPlaybackStream->setNonPositional();
        }
        stream = localPlaybackStream;
    }
    stream->setPitch(pitch);
    stream->push(packed);
}

void VoiceChatHandler::publishView()
{
    // Built outside the lock and stored whole, so the capture thread sees either the old view or
    // the new one.
    CaptureView next;
    next.host = client->isHost();
    next.localPlayerId = client->localPlayerId();
    next.mayTalk = isPlayerId(next.localPlayerId) && mayTalk(next.localPlayerId);
    // A local id outside the player range gives a view that may not talk and sends at pitch 1.
    next.sendPitch = isPlayerId(next.localPlayerId) ? pitchOf(next.localPlayerId) : 1.0f;
    next.voicePitch = voicePitch;
    std::lock_guard<std::mutex> lock(viewMutex);
    view = next;
}

VoiceChatHandler::CaptureView VoiceChatHandler::currentView() const
{
    std::lock_guard<std::mutex> lock(viewMutex);
    return view;
}

bool VoiceChatHandler::isMuted(int playerId) const
{
    auto found = mutes.find(playerId);
    return found != mutes.end() && found->second;
}

boost::shared_ptr<VoiceChatStream> VoiceChatHandler::getStream(int playerId) const
{
    std::lock_guard<std::mutex> lock(streamsMutex);
    auto found = streams.find(playerId);
    return found == streams.end() ? boost::shared_ptr<VoiceChatStream>() : found->second;
}

boost::shared_ptr<VoiceChatStream> VoiceChatHandler::getLocalPlaybackStream() const
{
    std::lock_guard<std::mutex> lock(localPlaybackMutex);
    return localPlaybackStream;
}

VoiceChatChunk VoiceChatHandler::getPendingChunk(int playerId) const
{
    std::lock_guard<std::mutex> lock(pendingMutex);
    VoiceChatChunk copy;
    // Copies the payload itself, so the result does not follow later changes to the slot; at
    // throws for an id outside the slots.
    copy.chunk = boost::make_shared<PackedVoice>(*pendingChunks->chunks.at(playerId)->chunk);
    copy.pitch = pendingChunks->chunks.at(playerId)->pitch;
    copy.playerId = playerId;
    return copy;
}

} // namespace tolvek
