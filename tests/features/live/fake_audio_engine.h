/*
 * Stands in for the audio engine in the live tests. Each recorded call appends one text line to
 * `calls`, which the rig merges with its state lines into a single trace, so a test can compare
 * what the controller asked for and in what order. The output clock and the latency are plain
 * fields that the test moves by hand. Failures are chosen per operation through the optional error
 * fields and `failingPaths`. The awaiting calls pause on their own latch before they fail or
 * finish.
 */
#pragma once

#include "core/audio/fakes/manual_latch.h"
#include "core/audio/i_audio_engine.h"
#include "core/errors/orvanta_error.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace orvanta::testing {

// An audio engine that records its calls as text lines; its output clock is set by the test.
class FakeAudioEngine final : public IAudioEngine {
public:
    QCoro::Task<void> initialize() override {
        calls.append("initialize");
        // The latch comes before the error check, so an error set for this call surfaces only once
        // the latch lets initialize go on. On a throw, `initialized` keeps its earlier value.
        co_await initializeLatch;
        if (initializeError) throw IoError(*initializeError);
        // With initializeStarts false, the call completes without error, yet isInitialized still
        // answers false.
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
        co_await stopLatch;
    }
    QCoro::Task<void> loadClickSoundSet(ClickSoundSet set) override {
        calls.append("loadClickSoundSet " + enumName(set));
        co_await loadLatch;
        if (loadError) throw IoError(*loadError);
    }
    void selectClickSoundSet(ClickSoundSet set) override { calls.append("selectClickSoundSet " + enumName(set)); }
    void setMasterVolume(double volume) override { calls.append(QStringLiteral("setMasterVolume %1").arg(volume)); }
    // Records nothing, so per-channel volume changes never show in the trace.
    void setClickChannelVolume(ClickSoundVariant, double) override {}
    void playClick(AccentLevel accent, std::optional<AudioClockTime> at) override {
        // Throws before recording, so a failing click leaves no trace line.
        if (clickError) throw StateError(*clickError);
        calls.append("playClick " + enumName(accent) + at_(at));
    }
    void playSubdivisionClick(std::optional<AudioClockTime> at) override { calls.append("playSubdivisionClick" + at_(at)); }
    QCoro::Task<void> playCue(AudioCue cue, std::optional<AudioClockTime> at) override {
        calls.append(QStringLiteral("playCue %1 %2").arg(enumName(cue.type)).arg(cue.volumePercent) + at_(at));
        co_await cueLatch;
        if (cueError) throw IoError(*cueError);
    }
    // Voice cues are neither recorded nor able to fail.
    QCoro::Task<void> speakCue(QString, std::optional<QString>) override { co_return; }
    QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() override { co_return {}; }
    QCoro::Task<void> preloadLinkedAudio(QString path) override {
        calls.append("preload " + path);
        co_await preloadLatch;
        if (failingPaths.contains(path)) throw IoError("Cannot decode " + path);
    }
    QCoro::Task<void> playLinkedAudio(QString, std::chrono::microseconds, double, std::optional<AudioClockTime>) override {
        co_return;
    }
    QCoro::Task<PreparedLinkedAudioHandle> prepareLinkedAudioPlayback(QString path, std::chrono::microseconds offset,
                                                                      double volume) override {
        // The offset is shown in whole milliseconds by integer division: 1500 µs gives "+1ms".
        calls.append(QStringLiteral("prepare %1 +%2ms %3").arg(path).arg(offset.count() / 1000).arg(volume));
        co_await prepareLatch;
        if (failingPaths.contains(path)) throw IoError("Cannot decode " + path);
        // The handle id is the path with a fixed prefix, so the later playPrepared, release and
        // stopPlayback lines name the same file.
        co_return PreparedLinkedAudioHandle{"linked-audio::" + path};
    }
    QCoro::Task<void> playPreparedLinkedAudio(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime> at) override {
        calls.append("playPrepared " + handle.id + at_(at));
        co_return;
    }
    QCoro::Task<void> releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) override {
        calls.append("release " + handle.id);
        co_return;
    }
    void stopLinkedAudioPlayback(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime> at) override {
        calls.append("stopPlayback " + handle.id + at_(at));
    }
    // Returns whatever the test last set; nothing advances it on its own.
    AudioClockTime audioClockNow() const override { return clock; }
    std::chrono::microseconds outputLatency() const override { return latency; }

    QStringList calls;
    AudioClockTime clock{0};
    std::chrono::microseconds latency{0};
    bool initialized = false;
    bool initializeStarts = true;  // false: initialize completes but leaves the engine down
    std::optional<QString> initializeError;
    std::optional<QString> loadError;
    std::optional<QString> clickError;
    std::optional<QString> cueError;
    QSet<QString> failingPaths;  // preload and prepare fail for these
    ManualLatch initializeLatch;
    ManualLatch loadLatch;
    ManualLatch stopLatch;
    ManualLatch cueLatch;
    ManualLatch preloadLatch;
    ManualLatch prepareLatch;

private:
    static QString at_(std::optional<AudioClockTime> at) {
        // A scheduled call ends in " @" and the clock's count, for example " @500"; an immediate
        // one ends in " @now".
        return at ? QStringLiteral(" @%1").arg(at->count()) : QStringLiteral(" @now");
    }
};

}  // namespace orvanta::testing
