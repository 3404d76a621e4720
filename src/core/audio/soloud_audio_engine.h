#pragma once

#include "core/async/async_serial_gate.h"
#include "core/audio/audio_engine_linked_audio.h"
#include "core/audio/audio_engine_voice_prompts.h"
#include "core/audio/audio_playback_session.h"
#include "core/audio/click_channel_volume_profile.h"
#include "core/audio/i_audio_engine.h"
#include "core/audio/soloud_client.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace orvanta {

// The audio engine over our mixer (through SoLoudClient): click kits and cue tones loaded once per
// life, clicks started at the click engine's due time, master volume and limiter, and the voice and
// file operations of its two companions.
class SoLoudAudioEngine final : public IAudioEngine {
public:
    struct Companions {
        std::unique_ptr<AudioEngineVoicePrompts> voicePrompts;
        std::unique_ptr<AudioEngineLinkedAudio> linkedAudio;
    };

    // Everything is required (ArgumentError naming what is missing): an engine that cannot speak
    // or play files is never made by accident. The application makes its engine with
    // makeDesktopAudioEngine; tests hand in fakes.
    SoLoudAudioEngine(std::shared_ptr<AudioPlaybackSession> session, std::shared_ptr<SoLoudClient> client,
                      Companions companions);
    ~SoLoudAudioEngine() override;

    QCoro::Task<void> initialize() override;
    bool isInitialized() const override;
    QCoro::Task<void> dispose() override;
    QCoro::Task<void> stop() override;

    QCoro::Task<void> loadClickSoundSet(ClickSoundSet set) override;
    void selectClickSoundSet(ClickSoundSet set) override;
    void setMasterVolume(double volume) override;
    void setClickChannelVolume(ClickSoundVariant variant, double volume) override;

    void playClick(AccentLevel accent, std::optional<AudioClockTime> startAt = std::nullopt) override;
    void playSubdivisionClick(std::optional<AudioClockTime> startAt = std::nullopt) override;

    QCoro::Task<void> playCue(AudioCue cue, std::optional<AudioClockTime> startAt = std::nullopt) override;
    QCoro::Task<void> speakCue(QString text, std::optional<QString> voiceIdentifier) override;
    QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() override;

    QCoro::Task<void> preloadLinkedAudio(QString path) override;
    QCoro::Task<void> playLinkedAudio(QString path, std::chrono::microseconds offset, double volume,
                                      std::optional<AudioClockTime> startAt = std::nullopt) override;
    QCoro::Task<PreparedLinkedAudioHandle> prepareLinkedAudioPlayback(QString path, std::chrono::microseconds offset,
                                                                      double volume) override;
    QCoro::Task<void> playPreparedLinkedAudio(PreparedLinkedAudioHandle handle,
                                              std::optional<AudioClockTime> startAt = std::nullopt) override;
    QCoro::Task<void> releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) override;
    void stopLinkedAudioPlayback(PreparedLinkedAudioHandle handle,
                                 std::optional<AudioClockTime> at = std::nullopt) override;

    AudioClockTime audioClockNow() const override;
    std::chrono::microseconds outputLatency() const override;

    // What the engine holds, for tests and diagnostics.
    ClickSoundSet currentClickSoundSet() const { return currentSet_; }
    const ClickChannelVolumeProfile& clickChannelVolumes() const { return clickChannelVolumes_; }
    double masterVolume() const { return masterVolume_; }
    bool isClickSoundSetLoaded(ClickSoundSet set) const;
    bool hasCueSource(AudioCueType type) const;

private:
    // One kit's sources in ClickSoundVariant order.
    using ClickKitSources = std::array<SoLoudSourceHandle, 4>;

    void applyVolumeAndLimiter();
    QCoro::Task<void> loadCueSources();
    static void releaseSources(SoLoudClient& client, std::span<const SoLoudSourceHandle> sources);
    const ClickKitSources* currentKit() const;

    std::shared_ptr<AudioPlaybackSession> session_;
    std::shared_ptr<SoLoudClient> client_;
    std::unique_ptr<AudioEngineVoicePrompts> voicePrompts_;
    std::unique_ptr<AudioEngineLinkedAudio> linkedAudio_;

    std::array<std::optional<ClickKitSources>, 6> clickSets_;  // by ClickSoundSet
    std::array<std::optional<SoLoudSourceHandle>, 7> cueSources_;  // by AudioCueType; tones only
    ClickSoundSet currentSet_ = ClickSoundSet::tock;
    ClickChannelVolumeProfile clickChannelVolumes_;
    double masterVolume_ = 1.0;

    // initialize and dispose run one at a time; each dispose starts a new life, and a load that
    // finishes in a later life than it began is dropped. Their frames hold the gate and the
    // counter themselves, so one that comes back after the engine is gone sees that (the
    // destructor sets kEngineGone) and ends touching nothing of it.
    std::shared_ptr<AsyncSerialGate> lifecycle_ = std::make_shared<AsyncSerialGate>();
    std::shared_ptr<std::uint64_t> life_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace orvanta
