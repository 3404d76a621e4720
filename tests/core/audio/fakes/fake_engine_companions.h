#pragma once

#include "core/audio/audio_engine_linked_audio.h"
#include "core/audio/audio_engine_voice_prompts.h"
#include "core/audio/soloud_audio_engine.h"

#include <QStringList>

#include <memory>

namespace orvanta::testing {

// Voice prompts that record what the engine asks of them.
class RecordingVoicePrompts final : public AudioEngineVoicePrompts {
public:
    explicit RecordingVoicePrompts(std::shared_ptr<QStringList> log) : log_(std::move(log)) {}
    QCoro::Task<void> speakCue(QString text, std::optional<QString> voiceIdentifier) override {
        // A missing voice is written as none, e.g. speakCue("One", nullopt) logs "speak One
        // voice=none".
        log_->append(QStringLiteral("speak %1 voice=%2").arg(text, voiceIdentifier.value_or(QStringLiteral("none"))));
        co_return;
    }
    QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() override {
        log_->append(QStringLiteral("getAvailableVoices"));
        // Always answers with the same single voice, so tests that look up a voice have one to
        // find.
        co_return std::vector<TextToSpeechVoice>{{QStringLiteral("Samantha"), QStringLiteral("en-US"), QStringLiteral("s")}};
    }
    QCoro::Task<void> stopSpeaking() override {
        log_->append(QStringLiteral("stopSpeaking"));
        co_return;
    }
    void forget() override { log_->append(QStringLiteral("voices.forget")); }

private:
    std::shared_ptr<QStringList> log_;
};

// File playback that records what the engine asks of it.
class RecordingLinkedAudio final : public AudioEngineLinkedAudio {
public:
    explicit RecordingLinkedAudio(std::shared_ptr<QStringList> log) : log_(std::move(log)) {}
    QCoro::Task<void> preload(QString path) override {
        log_->append(QStringLiteral("preload ") + path);
        co_return;
    }
    QCoro::Task<void> play(QString path, std::chrono::microseconds offset, double volume,
                           std::optional<AudioClockTime> startAt) override {
        // Offset is logged as a microsecond count, and a missing start time is written as at=now
        // rather than a clock count.
        log_->append(QStringLiteral("playFile %1 offset=%2 volume=%3 at=%4")
                         .arg(path)
                         .arg(offset.count())
                         .arg(volume)
                         .arg(startAt ? QString::number(startAt->count()) : QStringLiteral("now")));
        co_return;
    }
    QCoro::Task<PreparedLinkedAudioHandle> prepare(QString path, std::chrono::microseconds offset,
                                                   double volume) override {
        log_->append(QStringLiteral("prepare %1 offset=%2 volume=%3").arg(path).arg(offset.count()).arg(volume));
        // The handle id is "linked-audio::" plus the path, so a later "release
        // linked-audio::<path>" line ties back to this prepare.
        co_return PreparedLinkedAudioHandle{QStringLiteral("linked-audio::") + path};
    }
    // The start time is ignored; only the handle id reaches the log.
    QCoro::Task<void> playPrepared(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime>) override {
        log_->append(QStringLiteral("playPrepared ") + handle.id);
        co_return;
    }
    QCoro::Task<void> release(PreparedLinkedAudioHandle handle) override {
        log_->append(QStringLiteral("release ") + handle.id);
        co_return;
    }
    void stopStarted(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime> at) override {
        // The " @<count>" suffix is added only when a stop time is given, e.g. "stopStarted
        // linked-audio::a.mp3 @1500".
        log_->append(QStringLiteral("stopStarted ") + handle.id + (at ? QStringLiteral(" @%1").arg(at->count()) : QString()));
    }
    QCoro::Task<void> stopAll() override {
        log_->append(QStringLiteral("files.stopAll"));
        co_return;
    }
    void forget() override { log_->append(QStringLiteral("files.forget")); }

private:
    std::shared_ptr<QStringList> log_;
};

// Companions for tests of the engine's own sounds: speech and files only record what is asked.
inline SoLoudAudioEngine::Companions recordingCompanions(std::shared_ptr<QStringList> log = std::make_shared<QStringList>()) {
    // Both companions write into the one log; pass your own list to read the lines, since with the
    // default nobody else holds it.
    SoLoudAudioEngine::Companions companions;
    companions.voicePrompts = std::make_unique<RecordingVoicePrompts>(log);
    companions.linkedAudio = std::make_unique<RecordingLinkedAudio>(log);
    return companions;
}

}  // namespace orvanta::testing
