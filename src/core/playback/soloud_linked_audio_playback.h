#pragma once

#include "core/async/subscription.h"
#include "core/audio/audio_engine_linked_audio.h"
#include "core/audio/soloud_client.h"

#include <QFuture>
#include <QHash>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <set>

namespace orvanta {

// The engine's users' audio files (custom cues and backing audio) over the audio client.
// One load per path at a time; decoded sources stay within a memory budget, evicting the
// least recently used idle source (no voice, not prepared, not loading), which simply
// loads again on its next use.
class SoLoudLinkedAudioPlayback final : public AudioEngineLinkedAudio {
public:
    static constexpr std::int64_t defaultMemoryBudgetBytes = 1536LL * 1024 * 1024;

    explicit SoLoudLinkedAudioPlayback(std::shared_ptr<SoLoudClient> client,
                                       std::int64_t memoryBudgetBytes = defaultMemoryBudgetBytes);

    QCoro::Task<void> preload(QString path) override;
    QCoro::Task<void> play(QString path, std::chrono::microseconds offset, double volume,
                           std::optional<AudioClockTime> startAt) override;
    QCoro::Task<PreparedLinkedAudioHandle> prepare(QString path, std::chrono::microseconds offset,
                                                   double volume) override;
    QCoro::Task<void> playPrepared(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime> startAt) override;
    QCoro::Task<void> release(PreparedLinkedAudioHandle handle) override;
    void stopStarted(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime> at) override;
    QCoro::Task<void> stopAll() override;
    void forget() override;

    std::int64_t residentBytes() const { return residentBytes_; }
    bool isLoaded(const QString& path) const { return sources_.contains(path); }

private:
    struct FileSource {
        SoLoudSourceHandle handle;
        std::int64_t bytes = 0;
        std::set<std::uint32_t> voices;  // voices that have not ended
    };
    struct PreparedPlayback {
        QString path;
        SoLoudVoiceHandle voice;
    };

    QCoro::Task<SoLoudSourceHandle> loadSource(QString path);
    SoLoudVoiceHandle startVoice(const QString& path, double volume, SoLoudPlayOptions options);
    void touch(const QString& path);
    void evictIdleSources(std::int64_t incomingBytes);
    bool isIdle(const QString& path) const;
    void onVoiceEnded(SoLoudVoiceHandle voice);

    std::shared_ptr<SoLoudClient> client_;
    std::int64_t budgetBytes_;
    std::int64_t residentBytes_ = 0;
    quint64 life_ = 0;  // bumped by forget(): a load finishing afterwards is dropped
    QHash<QString, FileSource> sources_;
    QHash<QString, QFuture<SoLoudSourceHandle>> loading_;
    QHash<QString, PreparedPlayback> prepared_;  // by handle id
    QHash<QString, SoLoudVoiceHandle> started_;  // the voice each handle id started last, until it ends
    QHash<std::uint32_t, QString> voiceSources_;
    std::list<QString> recency_;  // least recently used first
    Subscription voiceEndedSubscription_;
};

}  // namespace orvanta
