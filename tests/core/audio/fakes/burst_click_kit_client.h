#pragma once

#include "core/audio/soloud_client.h"

#include <memory>

namespace orvanta::testing {

// A click kit whose sounds are rectangular bursts, easy to find in recorded output: every sample of a
// burst is `amplitude`, and its length tells which sound it is.
struct BurstClickKit {
    static constexpr float amplitude = 0.4f;
    static constexpr int accentHighFrames = 96;
    static constexpr int normalFrames = 64;
    static constexpr int accentLowFrames = 48;
    static constexpr int subdivisionFrames = 32;

    // The sound a burst of this length is: H, N, L or S (high, normal, low, subdivision), else '?'.
    static constexpr char kindOf(int length) {
        switch (length) {
            case accentHighFrames: return 'H';
            case normalFrames: return 'N';
            case accentLowFrames: return 'L';
            case subdivisionFrames: return 'S';
            default: return '?';
        }
    }
};

// Forwards everything to a real client, but answers the loads of click kit assets with bursts (every
// kit sounds the same), so timing tests and benchmarks can find each click's first frame and kind.
class BurstClickKitClient final : public SoLoudClient {
public:
    explicit BurstClickKitClient(std::shared_ptr<SoLoudClient> inner) : inner_(std::move(inner)) {}

    SoLoudClient& inner() { return *inner_; }

    bool isInitialized() const override { return inner_->isInitialized(); }
    QCoro::Task<void> init(AudioEngineConfig config) override { return inner_->init(config); }
    void deinit() override { inner_->deinit(); }

    QCoro::Task<SoLoudSourceHandle> loadAsset(QString path) override {
        const int frames = burstFrames(path);
        if (frames == 0) return inner_->loadAsset(std::move(path));
        return ready(inner_->loadClip(ExportAudioClip(std::vector<float>(frames, BurstClickKit::amplitude), 44100, 1)));
    }
    QCoro::Task<SoLoudSourceHandle> loadFile(QString path) override { return inner_->loadFile(std::move(path)); }
    QCoro::Task<SoLoudSourceHandle> loadBytes(QString key, QByteArray bytes) override {
        return inner_->loadBytes(std::move(key), std::move(bytes));
    }
    SoLoudSourceHandle loadClip(const ExportAudioClip& clip) override { return inner_->loadClip(clip); }
    void releaseSource(SoLoudSourceHandle source) override { inner_->releaseSource(source); }
    std::chrono::microseconds sourceDuration(SoLoudSourceHandle source) const override {
        return inner_->sourceDuration(source);
    }

    SoLoudVoiceHandle play(SoLoudSourceHandle source, double volume, SoLoudPlayOptions options) override {
        return inner_->play(source, volume, options);
    }
    void setPause(SoLoudVoiceHandle voice, bool paused, std::optional<AudioClockTime> at) override {
        inner_->setPause(voice, paused, at);
    }
    void seek(SoLoudVoiceHandle voice, std::chrono::microseconds position) override { inner_->seek(voice, position); }
    void stopVoice(SoLoudVoiceHandle voice, std::optional<AudioClockTime> at) override { inner_->stopVoice(voice, at); }
    QCoro::Task<void> stopSourceVoices(SoLoudSourceHandle source) override { return inner_->stopSourceVoices(source); }

    void setGlobalVolume(double volume) override { inner_->setGlobalVolume(volume); }
    void setLimiter(const AudioLimiterSettings& settings) override { inner_->setLimiter(settings); }

    std::vector<SoLoudPlaybackDevice> listPlaybackDevices() override { return inner_->listPlaybackDevices(); }
    void changeDevice(const SoLoudPlaybackDevice& device) override { inner_->changeDevice(device); }
    std::optional<int> currentDeviceId() const override { return inner_->currentDeviceId(); }

    Stream<SoLoudVoiceHandle> voiceEnded() const override { return inner_->voiceEnded(); }
    Stream<SoLoudPlaybackDevice> playbackDeviceLost() const override { return inner_->playbackDeviceLost(); }

    AudioClockTime clockTime() const override { return inner_->clockTime(); }
    std::chrono::microseconds outputLatency() const override { return inner_->outputLatency(); }
    std::uint64_t lateCommandCount() const override { return inner_->lateCommandCount(); }

    // The burst length of a kit asset path, 0 for any other path.
    static int burstFrames(const QString& path) {
        if (!path.contains(QLatin1String("/click_kits/"))) return 0;
        if (path.endsWith(QLatin1String("_accent_high.wav"))) return BurstClickKit::accentHighFrames;
        if (path.endsWith(QLatin1String("_accent_low.wav"))) return BurstClickKit::accentLowFrames;
        if (path.endsWith(QLatin1String("_normal.wav"))) return BurstClickKit::normalFrames;
        if (path.endsWith(QLatin1String("_subdivision.wav"))) return BurstClickKit::subdivisionFrames;
        return 0;
    }

private:
    static QCoro::Task<SoLoudSourceHandle> ready(SoLoudSourceHandle source) { co_return source; }

    std::shared_ptr<SoLoudClient> inner_;
};

}  // namespace orvanta::testing
