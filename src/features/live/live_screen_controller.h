#pragma once

#include "app/state/live_view_context.h"
#include "core/async/ui_scheduler.h"
#include "core/audio/foreground_playback_service.h"
#include "core/audio/i_audio_engine.h"
#include "core/click/metronome_beat_tick.h"
#include "core/domain/interval_settings.h"
#include "core/domain/setlist.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/preferences/metronome_screen_state.h"
#include "core/repositories/setlist_repository.h"
#include "core/repositories/song_repository.h"
#include "features/live/completion_signal.h"
#include "features/live/live_asset_preloader.h"
#include "features/live/live_metronome_transport.h"
#include "features/live/live_playback_plan.h"
#include "features/live/live_playback_plan_loader.h"
#include "features/live/live_screen_state.h"
#include "features/live/song_playback_event_index.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

// The mixer's volume factors (percent / 100) that live playback scales its sounds by.
struct LiveVolumeFactors {
    double song = 0.8;        // backing audio
    double cue = 0.8;         // song event cues and the interval signal
    double transition = 0.8;  // setlist transition cues
};

// The playback state machine of the live screen: plays a song, a setlist or the practice metronome,
// whichever the live view context names, and publishes a LiveScreenState on every pulse and change.
// Everything runs on the UI loop. Each start and stop begins a new run; work that waited on something
// goes on only while its run is still the current one.
class LiveScreenController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(orvanta::LiveScreenState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool transitionsEnabled READ transitionsEnabled WRITE setTransitionsEnabled NOTIFY
                   transitionsEnabledChanged)

public:
    struct Services {
        std::shared_ptr<IAudioEngine> audioEngine;
        std::shared_ptr<LiveMetronomeTransport> transport;
        std::shared_ptr<LivePlaybackPlanLoader> planLoader;
        std::shared_ptr<SongRepository> songs;
        std::shared_ptr<SetlistRepository> setlists;
        std::shared_ptr<UiScheduler> scheduler;
        std::shared_ptr<LinkedAudioPathRepairService> pathRepair;
        std::shared_ptr<ForegroundPlaybackService> foreground;
        std::function<LiveVolumeFactors()> volumeFactors;
        std::function<MetronomeScreenState()> practiceSettings;  // read at each use, never watched
        std::function<std::optional<IntervalSettings>()> effectiveIntervalSettings;
        AudioDurationReader durations;
    };

    // Starts preloading for the context without waiting; for a setlist also the first playable song's
    // start values.
    LiveScreenController(Services services, LiveViewContext context, QObject* parent = nullptr);
    // Releases the prepared backing audio and stops all audio, waiting for neither.
    ~LiveScreenController() override;

    const LiveScreenState& state() const { return state_; }
    bool transitionsEnabled() const { return transitionsEnabled_; }
    void setTransitionsEnabled(bool enabled);

    // Play/Stop (the Play button and Space). Ignored while a start is under way; continues a setlist
    // at a manual step; stops whatever runs; otherwise starts what the context names.
    Q_INVOKABLE void togglePlayback();
    QCoro::Task<void> runTogglePlayback();
    // Moves a running setlist to its next segment.
    Q_INVOKABLE void advanceSetlistTransition();
    // The song the next setlist start begins at, chosen while stopped.
    Q_INVOKABLE void jumpToNextSetlistSong();
    Q_INVOKABLE void jumpToPreviousSetlistSong();

    // The live view context was set. Each set is a new context, except the practice metronome's, which
    // is one value. A running playback goes on; a new context's state is published at once when
    // stopped, else at the stop.
    void setLiveViewContext(LiveViewContext context);
    // Audio was stopped from outside the application.
    void handleExternalAudioStop();

    // "Pause: <mm>:<ss>".
    static QString formatPauseCountdown(long long seconds);
    // "Count-in: <n> bars", "Count-in: <n> bar" for one.
    static QString countInTransitionMessage(int bars);
    // The cue at volume x factor, rounded half away from zero, limited to 0..100.
    static AudioCue scaledAudioCue(AudioCue cue, double factor);

signals:
    void stateChanged();
    void transitionsEnabledChanged();

private:
    enum class Phase { idle, starting, running, manualWait };
    enum class SongPhaseAction { none, startBackingAudio, endCountIn };
    struct SetlistPosition {
        std::optional<QString> title;
        std::optional<int> number;
        std::optional<int> total;
    };
    // The run a piece of asynchronous work belongs to; it goes on only while valid().
    struct Run {
        QPointer<LiveScreenController> self;
        std::uint64_t epoch = 0;
        bool valid() const { return self && self->epoch_ == epoch; }
    };

    Run beginRun();
    Run currentRun() { return Run{this, epoch_}; }
    void publish(LiveScreenState next);
    void publishChanges(const LiveScreenState::Changes& changes) { publish(state_.copyWith(changes)); }
    LiveScreenState initialStateFor(const LiveViewContext& context) const;
    static const Song* songOf(const LiveViewContext& context);
    static const Setlist* setlistOf(const LiveViewContext& context);
    void applyContextState();
    void loadFirstPlayableStartValues(const LiveViewContext& context);
    QCoro::Task<void> applyFirstPlayableStartValues(std::uint64_t contextSerial, Setlist setlist);
    void failStart(const Run& run, std::exception_ptr error);

    // Song playback.
    QCoro::Task<void> startSong(Run run, QString songId);
    QCoro::Task<void> startSongPlaybackPlan(Run run, SongPlaybackPlan plan, SetlistPosition position);
    QCoro::Task<void> startActualSongPlayback(Run run, SetlistPosition position, std::optional<QString> message);
    void handleTick(const MetronomeBeatTick& tick);
    void handleCountInTick(const MetronomeBeatTick& tick, const SongBeatmapEntry* entry, bool barChanged,
                           LiveScreenState next);
    bool reachedSongEnd(const MetronomeBeatTick& tick, int playbackBar) const;
    void endSongInTick();
    // An output-clock time plus the output latency: when a sound placed at it has been heard.
    std::optional<AudioClockTime> heardUntil(std::optional<AudioClockTime> at) const;
    QCoro::Task<void> enterSongPlaybackPhase(Run run, std::optional<AudioClockTime> at);
    void triggerSongEventsForBar(const SongBeatmapEntry& entry, std::optional<AudioClockTime> at);
    // Preloads the song's assets and prepares its backing audio; false when the run ended meanwhile.
    QCoro::Task<bool> prepareSong(Run run, Song song, bool linkedAudioEnabled);
    QCoro::Task<std::optional<PreparedLinkedAudioHandle>> prepareLinkedAudio(Run run, Song song, bool enabled);
    QCoro::Task<void> playPreparedLinkedAudio(Run run, std::optional<AudioClockTime> at);
    void releasePreparedLinkedAudio();
    std::vector<MetronomeClickEngineConfig> sequenceFrom(const SongBeatmap& beatmap, int startBar) const;
    // soundsUntil: as for stopAfterSongEnd, when the stop ends a setlist at its last song's end.
    void stop(std::optional<AudioClockTime> soundsUntil = std::nullopt);
    // soundsUntil: the output-clock time until which the song's last click may still sound.
    void stopAfterSongEnd(std::optional<AudioClockTime> soundsUntil);
    void finishStop();
    void cleanupPlaybackState();
    // With `after`, the engine's stop waits until the output clock has passed it; a later stop
    // takes over a waiting one.
    void stopAllAudioInBackground(std::optional<AudioClockTime> after = std::nullopt);
    QCoro::Task<void> awaitPendingStop();
    void tellForeground(bool playing);

    // Setlist playback.
    QCoro::Task<void> startSetlist(Run run, Setlist setlist);
    QCoro::Task<void> runSetlistSegments(Run run);
    QCoro::Task<void> startCountInSegment(Run run, SetlistCountInSegment segment, SetlistPosition position);
    void landOnSong(const MetronomeBeatTick& tick, LiveScreenState next);
    QCoro::Task<void> endCountInSegment(Run run);
    // lastClickEnd: the output-clock time at which the song's last click has sounded.
    QCoro::Task<void> advanceSetlistSong(Run run, std::optional<AudioClockTime> lastClickEnd);
    QCoro::Task<void> continueAfterManualStep();
    QCoro::Task<void> runAdvanceSetlistTransition();
    QCoro::Task<bool> waitWithCountdown(Run run, int seconds);
    void schedulePauseFiring(const std::shared_ptr<CompletionSignal>& signal);
    void countdownFiring(const std::shared_ptr<CompletionSignal>& signal);
    void cancelWaitTimer();
    void finishSetlist(std::optional<AudioClockTime> soundsUntil = std::nullopt);
    // Moves to the next segment; at the last one ends the setlist (its audio stopped once
    // soundsUntil has passed) and returns false.
    bool advanceSegmentIndex(std::optional<AudioClockTime> soundsUntil = std::nullopt);
    std::optional<int> currentSetlistSongNumber() const;
    void updateStoppedSongDisplay(int songNumber);

    // Practice metronome and interval training.
    QCoro::Task<void> startPractice(Run run);
    void startIntervalTimerIfNeeded();
    void scheduleIntervalFiring();
    void stopIntervalTimer();
    void updateIntervalCountdown();
    std::optional<int> intervalRemainingSeconds() const;
    std::optional<int> maxDurationRemainingSeconds() const;
    std::chrono::milliseconds intervalElapsed() const;
    bool maxDurationReached() const;
    void handlePracticeStep(const MetronomeBeatTick& tick, bool barChanged, LiveScreenState& next, bool& stopNow);
    MetronomeClickEngineConfig steppedPracticeConfig(int bpm) const;

    Services services_;
    std::shared_ptr<LiveAssetPreloader> preloader_;
    LiveViewContext context_;
    std::uint64_t contextSerial_ = 0;  // raised by every new context
    bool contextChangedDuringRun_ = false;
    LiveScreenState state_;
    bool transitionsEnabled_ = true;

    Phase phase_ = Phase::idle;
    std::uint64_t epoch_ = 0;
    std::shared_ptr<CompletionSignal> pendingStop_;  // the last stop's stopAllAudio

    // The run being played.
    std::optional<Setlist> activeSetlist_;
    std::optional<SetlistPlaybackPlan> setlistPlan_;  // kept after a stop for the song selection
    std::optional<std::size_t> segmentIndex_;
    std::optional<Song> currentSong_;
    std::optional<SongBeatmap> currentBeatmap_;
    bool beatmapIsSong_ = false;  // false for a setlist count-in segment's beatmap
    SongPlaybackEventIndex eventIndex_;
    bool isCountInActive_ = false;
    std::optional<int> firstSongPlaybackBar_;
    bool songPhaseEntered_ = false;
    SongPhaseAction onSongPhaseEntered_ = SongPhaseAction::none;
    bool currentLinkedAudioEnabled_ = false;
    std::optional<PreparedLinkedAudioHandle> preparedLinkedAudio_;
    std::optional<PreparedLinkedAudioHandle> playingLinkedAudio_;  // the current song's started backing
    std::optional<std::size_t> landingSegment_;  // a count-in's song, prepared to start on its landing bar
    std::optional<int> selectedSongNumber_;
    int barOffset_ = 0;    // run bar - playback bar (landing bars and tempo steps keep one run)
    int lastTickBar_ = 0;  // the click's bar of the last pulse, to see a new bar
    std::shared_ptr<CompletionSignal> pauseWait_;
    std::shared_ptr<UiTimer> pauseTimer_;
    long long pauseRemaining_ = 0;
    std::chrono::milliseconds pauseStartedAt_{0};
    long long pauseFirings_ = 0;

    std::optional<IntervalSettings> intervalSettings_;  // read once at a practice start
    std::optional<std::chrono::milliseconds> intervalStartedAt_;
    std::shared_ptr<UiTimer> intervalTimer_;
    long long completedIntervals_ = 0;
    long long intervalFirings_ = 0;
    bool intervalActionDue_ = false;
    std::optional<int> steppedDownbeatBar_;  // the click's bar whose downbeat begins a tempo step
};

}  // namespace orvanta
