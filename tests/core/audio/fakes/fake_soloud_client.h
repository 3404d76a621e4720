/*
 * A SoLoudClient fake for engine tests: it plays nothing and writes calls to a string log that can
 * be shared with the session and companion fakes. Each load appends a line, waits on loadLatch,
 * then either throws IoError for a path or key listed in failingLoads or hands out a new source id
 * named after that path or key. play records a PlayCall and returns growing voice ids. Public
 * fields let a test inject errors, hold loads, set the clock, and read back plays, loaded bytes,
 * volume and limiter.
 */
#pragma once

#include "core/audio/soloud_client.h"
#include "core/errors/orvanta_error.h"
#include "manual_latch.h"

#include <QMap>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace orvanta::testing {

// A SoLoudClient that plays nothing: it records every call (into a log it may share with other
// fakes), names each source after the path or key it was loaded from, and can fail or hold loads.
class FakeSoLoudClient final : public SoLoudClient {
public:
    // One play request as the fake saw it; source is the name the loading call gave the handle.
    struct PlayCall {
        QString source;  // the path or key the source was loaded from
        double volume = 0;
        bool paused = false;
        std::optional<AudioClockTime> at;
    };

    explicit FakeSoLoudClient(std::shared_ptr<QStringList> log = std::make_shared<QStringList>())
        : log_(std::move(log)) {}

    bool isInitialized() const override { return initialized_; }
    QCoro::Task<void> init(AudioEngineConfig config) override {
        log_->append(QStringLiteral("client.init %1/%2/%3").arg(config.sampleRate).arg(config.bufferSize).arg(config.channels));
        // The call is logged first, and a failing init leaves the client uninitialized.
        if (initError) throw IoError(*initError);
        initialized_ = true;
        co_return;
    }
    void deinit() override {
        log_->append(QStringLiteral("client.deinit"));
        initialized_ = false;
        // Only the live set is cleared; names survive, so nameOf still resolves handles from
        // before deinit.
        liveSources_.clear();
    }

    QCoro::Task<SoLoudSourceHandle> loadAsset(QString path) override {
        log_->append(QStringLiteral("loadAsset ") + path);
        // With the latch closed the load suspends here after its log line, so a test can see the
        // request and finish it later by opening the latch.
        co_await loadLatch;
        if (failingLoads.contains(path)) throw IoError(failingLoads.value(path));
        co_return newSource(path);
    }
    QCoro::Task<SoLoudSourceHandle> loadFile(QString path) override {
        log_->append(QStringLiteral("loadFile ") + path);
        co_await loadLatch;
        if (failingLoads.contains(path)) throw IoError(failingLoads.value(path));
        co_return newSource(path);
    }
    QCoro::Task<SoLoudSourceHandle> loadBytes(QString key, QByteArray bytes) override {
        log_->append(QStringLiteral("loadBytes ") + key);
        co_await loadLatch;
        if (failingLoads.contains(key)) throw IoError(failingLoads.value(key));
        // Bytes are kept by key; a second load under the same key replaces the first.
        loadedBytes[key] = bytes;
        co_return newSource(key);
    }
    // Clip loads are not logged and every one is named clip.
    SoLoudSourceHandle loadClip(const ExportAudioClip&) override { return newSource(QStringLiteral("clip")); }
    void releaseSource(SoLoudSourceHandle source) override {
        log_->append(QStringLiteral("releaseSource ") + nameOf(source));
        // Releasing an unknown or already released id only logs; an unknown id is logged as "?".
        liveSources_.erase(source.id);
    }
    std::chrono::microseconds sourceDuration(SoLoudSourceHandle) const override { return {}; }

    SoLoudVoiceHandle play(SoLoudSourceHandle source, double volume, SoLoudPlayOptions options) override {
        // Initialization is checked before playError, so an uninitialized client always reports
        // that it is not running.
        if (!initialized_) throw StateError(QStringLiteral("The player is not running."));
        if (playError) throw StateError(*playError);
        plays.push_back(PlayCall{nameOf(source), volume, options.paused, options.at});
        // Voice ids start at 1 and keep growing; deinit does not reset the counter.
        return SoLoudVoiceHandle{++lastVoice_};
    }
    void setPause(SoLoudVoiceHandle, bool paused, std::optional<AudioClockTime>) override {
        log_->append(paused ? QStringLiteral("pause") : QStringLiteral("resume"));
    }
    void seek(SoLoudVoiceHandle, std::chrono::microseconds) override { log_->append(QStringLiteral("seek")); }
    void stopVoice(SoLoudVoiceHandle voice, std::optional<AudioClockTime> at) override {
        // A timed stop appends the clock count, e.g. "stopVoice 3 @1500".
        log_->append(QStringLiteral("stopVoice %1").arg(voice.id) + (at ? QStringLiteral(" @%1").arg(at->count()) : QString()));
    }
    QCoro::Task<void> stopSourceVoices(SoLoudSourceHandle source) override {
        log_->append(QStringLiteral("stopSourceVoices ") + nameOf(source));
        co_return;
    }

    void setGlobalVolume(double volume) override {
        globalVolume = volume;
        log_->append(QStringLiteral("setGlobalVolume %1").arg(volume));
    }
    void setLimiter(const AudioLimiterSettings& settings) override {
        limiter = settings;
        log_->append(QStringLiteral("setLimiter"));
    }

    std::vector<SoLoudPlaybackDevice> listPlaybackDevices() override { return {}; }
    void changeDevice(const SoLoudPlaybackDevice&) override {}
    std::optional<int> currentDeviceId() const override { return std::nullopt; }

    // The fake never pushes voice-end or device-lost events itself.
    Stream<SoLoudVoiceHandle> voiceEnded() const override { return {}; }
    Stream<SoLoudPlaybackDevice> playbackDeviceLost() const override { return {}; }

    // Returns whatever the test last put in clock.
    AudioClockTime clockTime() const override { return clock; }
    std::chrono::microseconds outputLatency() const override { return {}; }
    std::uint64_t lateCommandCount() const override { return 0; }

    QString nameOf(SoLoudSourceHandle source) const { return names_.value(source.id, QStringLiteral("?")); }
    // Sources loaded in this life and neither released nor freed by deinit.
    std::size_t liveSourceCount() const { return liveSources_.size(); }
    QStringList lines(const QString& prefix) const {
        // Filters the shared log, so matching lines written by other fakes on the same list are
        // returned too.
        QStringList matching;
        for (const QString& line : *log_)
            if (line.startsWith(prefix)) matching.append(line);
        return matching;
    }
    const QStringList& log() const { return *log_; }

    std::optional<QString> initError;
    std::optional<QString> playError;
    QMap<QString, QString> failingLoads;  // path or key -> error text
    ManualLatch loadLatch;                // close() to hold every load until open()
    std::vector<PlayCall> plays;
    std::map<QString, QByteArray> loadedBytes;
    std::optional<double> globalVolume;
    std::optional<AudioLimiterSettings> limiter;
    AudioClockTime clock{0};

private:
    SoLoudSourceHandle newSource(const QString& name) {
        // Source ids start at 1 and the counter survives deinit, so an old handle's id is never
        // handed out again.
        const SoLoudSourceHandle source{++lastSource_};
        names_[source.id] = name;
        // Only loads made while initialized count as live, so liveSourceCount measures what the
        // current life leaves unreleased.
        if (initialized_) liveSources_.insert(source.id);
        return source;
    }

    std::shared_ptr<QStringList> log_;
    bool initialized_ = false;
    std::uint32_t lastSource_ = 0;
    std::uint32_t lastVoice_ = 0;
    QMap<std::uint32_t, QString> names_;
    std::set<std::uint32_t> liveSources_;
};

}  // namespace orvanta::testing
