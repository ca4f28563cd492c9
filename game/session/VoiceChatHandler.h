#pragma once

#include <atomic>
#include <mutex>

#include <boost/shared_ptr.hpp>
#include <boost/unordered_map.hpp>

#include "engine/core/events/EventHandler.h"
#include "engine/core/utils/PointerList.h"
#include "engine/core/utils/PointerMap.h"
#include "engine/media/audio/SoundAttenuator.h"
#include "engine/media/audio/SoundEncoder.h"
#include "engine/media/audio/SoundRecorder.h"
#include "engine/media/input/InputHandler.h"
#include "game/protocol/VoiceChatChunk.h"
#include "game/protocol/VoiceChatChunkVector.h"
#include "game/session/Controls.h"
#include "game/session/NetworkObserver.h"
#include "game/session/SessionFacts.h"
#include "game/session/TolvekClient.h"
#include "game/session/VoiceChatCharacters.h"
#include "game/session/VoiceChatStream.h"

namespace tolvek
{

// Where voice leaves this copy: the game client, or a test's recorder.
class VoiceChatOutbox
{
public:
    virtual ~VoiceChatOutbox() = default;
    // From the capture thread.
    virtual void sendToHost(boost::shared_ptr<VoiceChatChunk> chunk) = 0;
    virtual void sendToAll(boost::shared_ptr<VoiceChatChunkVector> chunks) = 0;
};

// Voice chat: captures the microphone, sends it to the host (or, on the host,
// keeps it for the next bundle), bundles everybody's latest chunk 60 times a
// second on the host and plays every other player's voice, in the world or
// centred, as the lobby says.
//
// Threads: the capture thread reads only a view of the session that the main
// thread publishes under a lock at every tick and at every change it makes.
class VoiceChatHandler : public events::EventHandler,
                         public input::InputHandler,
                         public tolvek_network::NetworkObserver,
                         public audio::SoundRecorder
{
public:
    static constexpr float FREQUENCY = 60;
    static constexpr unsigned int SAMPLE_RATE = 16000;
    static constexpr int QUALITY = 5;
    static constexpr int ACTIVATION_LEVEL = 1000;
    static constexpr int PLAYERS = 5;
    // F6 to F10 mute players 0 to 4.
    static constexpr int FIRST_MUTE_KEY = 64;

    VoiceChatHandler(boost::shared_ptr<const tolvek_network::SessionFacts> facts,
                     boost::shared_ptr<const VoiceChatCharacters> characters, boost::shared_ptr<Controls> controls,
                     boost::shared_ptr<tolvek_network::TolvekClient> client,
                     boost::shared_ptr<VoiceChatOutbox> outbox = boost::shared_ptr<VoiceChatOutbox>());
    ~VoiceChatHandler() override;
    VoiceChatHandler(const VoiceChatHandler&) = delete;
    VoiceChatHandler& operator=(const VoiceChatHandler&) = delete;

    void addAttenuator(boost::shared_ptr<audio::SoundAttenuator> attenuator);
    // Stops capture and every stream and forgets the pending voice; the
    // destructor does it too, and the program's end does it while the game
    // client may still hold this handler.
    void release();

    // Main thread.
    bool handle(float elapsed) override;
    void buttonPressed(int code, int device, unsigned char text) override;
    void buttonReleased(int code, int device) override;
    void onPeerPacket(boost::shared_ptr<network::UdpPacket> packet, const tolvek_network::Sender& sender) override;
    void playChunk(boost::shared_ptr<VoiceChatChunk> chunk);
    void onStageLoaded();
    void onStageUnloaded();
    void startLocalPlayback();
    void stopLocalPlayback();

    // The sound options' settings, main thread.
    void setPushToTalk(int value);
    int getPushToTalk() const { return pushToTalk; }
    void setVoicePitch(float pitch);
    float getVoicePitch() const { return voicePitch; }
    // Capture at 16000 samples a second; false, silently, without a device.
    bool startCapture();
    void stopCapture();
    bool isCapturing() const { return capturing; }

    // A block of captured samples, on the capture thread (also fed by tests).
    bool processSamples(boost::shared_ptr<audio::SoundChunk> chunk) override;

    bool isMuted(int playerId) const;
    // Empty when that player was never heard.
    boost::shared_ptr<VoiceChatStream> getStream(int playerId) const;
    boost::shared_ptr<VoiceChatStream> getLocalPlaybackStream() const;
    // The host's pending chunk of that player: its data and pitch, copied.
    VoiceChatChunk getPendingChunk(int playerId) const;
    // Chunks that passed the message rules but were refused here.
    int getRefusedChunks() const { return refusedChunks; }

private:
    // What the capture thread may know of the session.
    struct CaptureView
    {
        bool host = false;
        int localPlayerId = -1;
        bool mayTalk = false;
        float sendPitch = 1.0f;
        float voicePitch = 1.0f;
    };

    void publishView();
    CaptureView currentView() const;
    // Step by step the rules of who may talk, for any player, on this copy's view.
    bool mayTalk(int playerId) const;
    bool characterPresent(int type) const;
    float pitchOf(int playerId) const;
    bool mayHearInWorld() const;

    void receiveChunk(const network::UdpPacket& packet, const tolvek_network::Sender& sender);
    void receiveBundle(const network::UdpPacket& packet);
    void refuse();
    boost::shared_ptr<VoiceChatStream> streamOf(int playerId);
    void playLocally(boost::shared_ptr<audio::PackedSoundChunk> packed, float pitch);
    void keep(int playerId, boost::shared_ptr<PackedVoice> packed, float pitch);

    boost::shared_ptr<const tolvek_network::SessionFacts> facts;
    boost::shared_ptr<const VoiceChatCharacters> characters;
    utils::PointerList<audio::SoundAttenuator> attenuators;
    boost::shared_ptr<Controls> controls;
    boost::shared_ptr<tolvek_network::TolvekClient> client;
    boost::shared_ptr<VoiceChatOutbox> outbox;
    // Only the capture thread encodes.
    boost::shared_ptr<audio::SoundEncoder> encoder;
    utils::PointerMap<int, VoiceChatStream> streams;
    mutable std::mutex streamsMutex;
    boost::shared_ptr<VoiceChatStream> localPlaybackStream;
    // Guards the local playback stream and its flag together, so a stream
    // never appears after local playback stopped.
    mutable std::mutex localPlaybackMutex;
    bool localPlayback = false;
    boost::shared_ptr<VoiceChatChunkVector> pendingChunks;
    mutable std::mutex pendingMutex;
    CaptureView view;
    mutable std::mutex viewMutex;

    // 1: capture only while the push-to-talk key is held.
    int pushToTalk = 1;
    float voicePitch = 1.0f;
    bool inGame = false;
    bool capturing = false;
    boost::unordered_map<int, bool> mutes;
    std::atomic<int> refusedChunks{0};
};

} // namespace tolvek
