#pragma once

#include "core/async/subscription.h"
#include "core/audio/soloud_client.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace orvanta {

class AudioFileDecoder;

namespace mixer {
class Mixer;
}

// The audio player over our own real-time mixer. The default constructor takes the
// process-wide mixer on the sound card (SDL2); tests and benchmarks hand in a mixer over
// a fake or capture backend. Files, assets and bytes decode off the UI loop through the
// one audio file decoder; while the player runs, a timer on the UI loop takes the mixer's
// reports (ended voices, a lost device) every few milliseconds.
class NativeSoLoudClient final : public SoLoudClient {
public:
    NativeSoLoudClient();
    explicit NativeSoLoudClient(std::shared_ptr<mixer::Mixer> mixer);
    ~NativeSoLoudClient() override;
    NativeSoLoudClient(const NativeSoLoudClient&) = delete;
    NativeSoLoudClient& operator=(const NativeSoLoudClient&) = delete;

    // The mixer on the sound card, shared by every default-made client alive.
    static std::shared_ptr<mixer::Mixer> processMixer();

    bool isInitialized() const override;
    QCoro::Task<void> init(AudioEngineConfig config = {}) override;
    void deinit() override;

    QCoro::Task<SoLoudSourceHandle> loadAsset(QString path) override;
    QCoro::Task<SoLoudSourceHandle> loadFile(QString path) override;
    QCoro::Task<SoLoudSourceHandle> loadBytes(QString key, QByteArray bytes) override;
    SoLoudSourceHandle loadClip(const ExportAudioClip& clip) override;
    void releaseSource(SoLoudSourceHandle source) override;
    std::chrono::microseconds sourceDuration(SoLoudSourceHandle source) const override;

    SoLoudVoiceHandle play(SoLoudSourceHandle source, double volume, SoLoudPlayOptions options = {}) override;
    void setPause(SoLoudVoiceHandle voice, bool paused, std::optional<AudioClockTime> at = std::nullopt) override;
    void seek(SoLoudVoiceHandle voice, std::chrono::microseconds position) override;
    void stopVoice(SoLoudVoiceHandle voice, std::optional<AudioClockTime> at = std::nullopt) override;
    QCoro::Task<void> stopSourceVoices(SoLoudSourceHandle source) override;

    void setGlobalVolume(double volume) override;
    void setLimiter(const AudioLimiterSettings& settings) override;

    std::vector<SoLoudPlaybackDevice> listPlaybackDevices() override;
    void changeDevice(const SoLoudPlaybackDevice& device) override;
    std::optional<int> currentDeviceId() const override;

    Stream<SoLoudVoiceHandle> voiceEnded() const override { return voiceEnded_.stream(); }
    Stream<SoLoudPlaybackDevice> playbackDeviceLost() const override { return deviceLost_.stream(); }

    AudioClockTime clockTime() const override;
    std::chrono::microseconds outputLatency() const override;
    std::uint64_t lateCommandCount() const override;

    // Takes the mixer's reports now (the timer does this while the player runs).
    void pumpEvents();
    mixer::Mixer& mixer() { return *mixer_; }

    // ":/assets/..." for "assets/...": where the application's assets live in its resources.
    static QString assetResourcePath(const QString& assetPath);

private:
    using DecodeWork = std::function<ExportAudioClip()>;
    class DecodeJob;
    QCoro::Task<SoLoudSourceHandle> startLoad(const QString& name, DecodeWork decode);
    QCoro::Task<SoLoudSourceHandle> finishLoad(QString name, std::uint64_t startedIn, std::unique_ptr<DecodeJob> job);

    std::shared_ptr<mixer::Mixer> mixer_;
    std::shared_ptr<const AudioFileDecoder> decoder_;
    StreamController<SoLoudVoiceHandle> voiceEnded_;
    Subscription voiceEndedSubscription_;  // this client's own, on the shared mixer
    StreamController<SoLoudPlaybackDevice> deviceLost_;
    QTimer pumpTimer_;
    // Counts lives of the player, so a load that outlives deinit() is dropped.
    std::shared_ptr<std::uint64_t> life_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace orvanta
