#pragma once

#include "core/async/ui_scheduler.h"
#include "core/audio/i_audio_engine.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

namespace orvanta::testing {

// An audio engine that records every call as a line ("initialize", "setClickChannelVolume
// accentHigh 0.4", "playCue voice Ready"), can be told to fail an operation (IoError, or an
// exception from outside our hierarchy) and to take time over it on a UI scheduler (virtual time in
// tests). QML reaches it as Fakes.engine.
class RecordingAudioEngine final : public QObject, public IAudioEngine {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)
    Q_PROPERTY(bool initialized READ isInitialized NOTIFY callsChanged)

public:
    // Without a scheduler, delays are not available.
    explicit RecordingAudioEngine(std::shared_ptr<UiScheduler> scheduler = nullptr, QObject* parent = nullptr);

    QStringList calls() const { return calls_; }
    Q_INVOKABLE int count(const QString& operation) const;
    Q_INVOKABLE void clearCalls();

    // The operation (its first word in calls) raises IoError(message) from now on; clearFailure ends it.
    Q_INVOKABLE void fail(const QString& operation, const QString& message);
    // The same with an exception that is not one of ours (std::runtime_error).
    Q_INVOKABLE void failForeign(const QString& operation, const QString& message);
    Q_INVOKABLE void clearFailure(const QString& operation);
    // The asynchronous operation completes that long after it was called.
    Q_INVOKABLE void delay(const QString& operation, int milliseconds);
    // getAvailableVoices answers these from now on (none at first).
    Q_INVOKABLE void addVoice(const QString& name, const QString& locale, const QString& identifier);

    QCoro::Task<void> initialize() override;
    bool isInitialized() const override { return initialized_; }
    QCoro::Task<void> dispose() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> loadClickSoundSet(ClickSoundSet set) override;
    void selectClickSoundSet(ClickSoundSet set) override;
    void setMasterVolume(double volume) override;
    void setClickChannelVolume(ClickSoundVariant variant, double volume) override;
    void playClick(AccentLevel accent, std::optional<AudioClockTime> startAt) override;
    void playSubdivisionClick(std::optional<AudioClockTime> startAt) override;
    QCoro::Task<void> playCue(AudioCue cue, std::optional<AudioClockTime> startAt) override;
    QCoro::Task<void> speakCue(QString text, std::optional<QString> voiceIdentifier) override;
    QCoro::Task<std::vector<TextToSpeechVoice>> getAvailableVoices() override;
    QCoro::Task<void> preloadLinkedAudio(QString path) override;
    QCoro::Task<void> playLinkedAudio(QString path, std::chrono::microseconds offset, double volume,
                                      std::optional<AudioClockTime> startAt) override;
    QCoro::Task<PreparedLinkedAudioHandle> prepareLinkedAudioPlayback(QString path, std::chrono::microseconds offset,
                                                                      double volume) override;
    QCoro::Task<void> playPreparedLinkedAudio(PreparedLinkedAudioHandle handle,
                                              std::optional<AudioClockTime> startAt) override;
    QCoro::Task<void> releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) override;
    void stopLinkedAudioPlayback(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime> at) override;
    AudioClockTime audioClockNow() const override { return AudioClockTime{0}; }

    // The click volume last set for a sound (1.0 until set).
    double clickVolume(ClickSoundVariant variant) const;

signals:
    void callsChanged();

private:
    struct Failure {
        QString message;
        bool foreign = false;
    };
    // Records the call, then raises a scripted failure of its operation.
    void record(const QString& operation, const QString& details = {});
    void raiseIfScripted(const QString& operation) const;
    // Records, waits for a scripted delay, then raises a scripted failure.
    QCoro::Task<void> enter(QString operation, QString details);

    std::shared_ptr<UiScheduler> scheduler_;
    QStringList calls_;
    QHash<QString, Failure> failures_;
    QHash<QString, int> delays_;
    QHash<int, double> clickVolumes_;
    std::vector<TextToSpeechVoice> voices_;
    bool initialized_ = false;
};

}  // namespace orvanta::testing
