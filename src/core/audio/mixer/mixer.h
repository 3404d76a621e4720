#pragma once

#include "core/domain/export_audio_clip.h"
#include "core/audio/mixer/master_limiter.h"
#include "core/audio/mixer/mixer_renderer.h"
#include "core/audio/mixer/output_backend.h"
#include "core/audio/mixer/output_clock.h"
#include "core/async/subscription.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orvanta::mixer {

using SourceId = std::uint32_t;  // 0 is never a source
using VoiceId = std::uint32_t;   // 0 is never a voice

struct MixerOptions {
    int sampleRate = 44100;
    int bufferFrames = 512;
    // Added to every timed command's frame beyond one buffer and the backend's lead
    // allowance: room for the UI loop to run a little late (8.4 ms, so one buffer plus the
    // margin is 20 ms) without moving a click that carries its due time.
    int marginFrames = 370;
};

struct MixerDevice {
    int id = 0;  // stable for the mixer's life
    QString name;
    bool isDefault = false;
};

// The real-time mixer, UI side. Owns the sources (immutable PCM), hands out voice slots,
// sends commands through a ring to the audio thread (MixerRenderer, driven by the
// backend) and takes ended voices back from the event ring in pumpEvents(). Every method
// belongs to one thread (the UI loop), except clockFrames(), which any thread may call.
// Timed operations take a frame of the output clock; the voice changes on exactly that
// frame plus latencyFrames().
class Mixer {
public:
    explicit Mixer(std::unique_ptr<OutputBackend> backend, MixerOptions options = {});
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the device (absent: the system default). Throws IoError when it cannot.
    void start(std::optional<int> deviceId = std::nullopt);
    // Closes the device; every voice ends (reported before this returns). Sources stay.
    void stop();
    bool isRunning() const { return running_; }

    std::vector<MixerDevice> devices();
    // Moves the running output to another device (absent: the default); voices and the
    // clock carry on. On failure the previous device stays in use and IoError is thrown;
    // StateError when the output is not running.
    void switchDevice(std::optional<int> deviceId);
    std::optional<int> currentDevice() const { return currentDevice_; }
    // When the device in use went away: moves to the default device and returns the lost one.
    std::optional<MixerDevice> recoverLostDevice();

    // Takes decoded PCM at the mixer's rate with 1 or 2 channels. Throws ArgumentError otherwise.
    SourceId addSource(const ExportAudioClip& clip);
    // Stops the source's voices; its memory goes once the audio thread let go of them all.
    void releaseSource(SourceId source);
    void releaseAllSources();
    bool hasSource(SourceId source) const;
    std::int64_t sourceFrames(SourceId source) const;
    // Sources whose memory is still held (including released ones a voice still reads).
    std::size_t heldSourceCount() const { return sources_.size(); }

    // Throws StateError when not running, for an unknown or released source, when all
    // voices are busy or the command ring is full. Never allocates.
    VoiceId play(SourceId source, float volume, bool paused = false, std::optional<std::int64_t> atClockFrame = {},
                 bool ignoresMasterVolume = false);
    void setPaused(VoiceId voice, bool paused, std::optional<std::int64_t> atClockFrame = {});
    void seek(VoiceId voice, std::int64_t positionFrames);
    // Without a frame the voice is silent from the next buffer on.
    void stopVoice(VoiceId voice, std::optional<std::int64_t> atClockFrame = {});
    void stopSourceVoices(SourceId source);
    // Whether the voice has not been reported ended yet.
    bool isVoiceActive(VoiceId voice) const;

    void setGlobalVolume(float volume);
    void setLimiter(const LimiterCoefficients& coefficients);

    // The output clock in frames, interpolated between callbacks. Any thread.
    double clockFrames() const { return clock_.framesAt(backend_->nowNanos()); }
    std::int64_t latencyFrames() const;
    int sampleRate() const { return options_.sampleRate; }
    std::uint64_t lateCommandCount() const { return renderer_.lateCommands(); }
    std::int64_t largestCallbackLead() const { return renderer_.largestCallbackLead(); }

    // Takes the audio thread's reports: frees ended voices' slots and released sources,
    // then tells every voice-ended subscriber of each ended voice.
    void pumpEvents();
    // Every client over this mixer hears of every ended voice, in the order they subscribed;
    // destroying (or cancelling) the subscription removes that subscriber and no other.
    Subscription subscribeVoiceEnded(std::function<void(VoiceId)> handler);

    OutputBackend& backend() { return *backend_; }

private:
    struct Slot {
        std::uint32_t generation = 0;
        bool inUse = false;
        SourceId source = 0;
    };
    struct Source {
        ExportAudioClip clip;
        int voices = 0;
        bool released = false;
    };

    void send(const MixerCommand& command);
    const Slot* slotOf(VoiceId voice) const;
    void takeEvents();
    std::int64_t timedFrame(std::optional<std::int64_t> atClockFrame) const;
    std::optional<QString> deviceName(std::optional<int> deviceId);
    void openDevice(std::optional<int> deviceId);

    std::unique_ptr<OutputBackend> backend_;
    MixerOptions options_;
    CommandRing commands_;
    EventRing events_;
    OutputClock clock_;
    MixerRenderer renderer_;
    bool running_ = false;
    std::optional<int> currentDevice_;
    std::vector<QString> deviceNames_;  // index = device id

    std::vector<Slot> slots_;
    std::vector<std::uint16_t> freeSlots_;
    std::unordered_map<SourceId, Source> sources_;
    SourceId nextSource_ = 1;
    std::vector<VoiceId> endedVoices_;
    struct VoiceEndedSubscriber {
        std::function<void(VoiceId)> handler;
        bool active = true;
    };
    // Shared with the subscriptions, which may outlive the mixer.
    using VoiceEndedSubscribers = std::vector<std::shared_ptr<VoiceEndedSubscriber>>;
    std::shared_ptr<VoiceEndedSubscribers> voiceEndedSubscribers_ = std::make_shared<VoiceEndedSubscribers>();
};

}  // namespace orvanta::mixer
