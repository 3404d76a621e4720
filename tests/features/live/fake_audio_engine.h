#pragma once

#include "core/audio/fakes/manual_latch.h"
#include "core/audio/i_audio_engine.h"
#include "core/errors/orvanta_error.h"

#include <QStringList>

#include <optional>

namespace orvanta::testing {

// An audio engine that records its calls as text lines; its output clock is set by the test.
class FakeAudioEngine final : public IAudioEngine {
public:
    QCoro::Task<void> initialize() override {
        calls.append("initialize");
        co_await initializeLatch;
        if (initializeError) throw IoError(*initializeError);
        initialized = initializeStarts;
    }
    bool isInitialized() const override { return initialized; }
    QCoro::Task<void> dispose() override {
        calls.append("dispose");
        initialized = false;
        co_return;
    }
    QCoro::Task<void> stop() override {
        calls.append("stop");
        co_return;
    }
    QCoro::Task<void> loadClickSoundSet(ClickSoundSet set) override {
        calls.append("loadClickSoundSet " + enumName(set));
        co_await loadLatch;
        if (loadError) throw IoError(*loadError);
    }
    void selectClickSoundSet(ClickSoundSet set) override { calls.append("selectClickSoundSet " + enumName(set)); }
    void setMasterVolume(double volume) override { calls.append(QStringLiteral("setMasterVolume %1").arg(volume)); }
    void setClickChannelVolume(ClickSoundVariant, double) override {}
    void playClick(AccentLevel accent, std::optional<AudioClockTime> at) override {
        if (clickError) throw StateError(*clickError);
        calls.append("playClick " + enumName(accent) + at_(at));
    }
    void playSubdivisionClick(std::optional<AudioClockTime> at) override { calls.append("playSubdivisionClick" + at_(at)); }
    QCoro::Task<void> playCue(AudioCue, std::optional<AudioClockTime>) override { co_return; }
    QCoro::Task<void> speakCue(QString, std::optional<QString>) override { co_return; }
    QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() override { co_return {}; }
    QCoro::Task<void> preloadLinkedAudio(QString) override { co_return; }
    QCoro::Task<void> playLinkedAudio(QString, std::chrono::microseconds, double, std::optional<AudioClockTime>) override {
        co_return;
    }
    QCoro::Task<PreparedLinkedAudioHandle> prepareLinkedAudioPlayback(QString, std::chrono::microseconds, double) override {
        co_return {};
    }
    QCoro::Task<void> playPreparedLinkedAudio(PreparedLinkedAudioHandle, std::optional<AudioClockTime>) override {
        co_return;
    }
    QCoro::Task<void> releasePreparedLinkedAudio(PreparedLinkedAudioHandle) override { co_return; }
    AudioClockTime audioClockNow() const override { return clock; }

    QStringList calls;
    AudioClockTime clock{0};
    bool initialized = false;
    bool initializeStarts = true;  // false: initialize completes but leaves the engine down
    std::optional<QString> initializeError;
    std::optional<QString> loadError;
    std::optional<QString> clickError;
    ManualLatch initializeLatch;
    ManualLatch loadLatch;

private:
    static QString at_(std::optional<AudioClockTime> at) {
        return at ? QStringLiteral(" @%1").arg(at->count()) : QStringLiteral(" @now");
    }
};

}  // namespace orvanta::testing
