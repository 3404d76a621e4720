/*
 * Drives the live screen's playback for a single song, a setlist, or the practice metronome.
 * togglePlayback moves a phase machine (idle, starting, running, manualWait). Each start takes a
 * Run tied to epoch_, and each await is followed by run.valid(), so a stop, which bumps epoch_,
 * makes stale coroutines return. Click ticks arrive in handleTick, which publishes a new
 * LiveScreenState per pulse and branches into count-in, practice-step or song-bar handling. Song
 * ends, segment advances and phase changes that leave a tick are posted to run after it. Stops
 * reset the playback fields through cleanupPlaybackState and stop engine audio in the background,
 * optionally after the last click has been heard.
 */
#include "features/live/live_screen_controller.h"

#include "core/async/async_guard.h"
#include "core/click/metronome_click_engine_config.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "features/live/live_metronome_event_resolver.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("LiveScreenController"));
    return logger;
}

// The longest sound of the click kits lasts about 150 ms.
constexpr std::chrono::milliseconds kLastClickSound{200};

QString failedToStartMessage() { return QStringLiteral("Failed to start live playback."); }

MetronomeClickEngineConfig configOf(const SongBeatmapEntry& entry) {
    return {entry.bpm, entry.beatsPerBar, entry.beatUnit, entry.subdivision, entry.accentPattern};
}

// Indices are 1-based. In 4/4 with two pulses per beat, the last pulse is beat 4, pulse 2.
bool isLastPulseOfBar(const MetronomeBeatTick& tick) {
    return tick.beatIndex == tick.beatsPerBar && tick.pulseIndex == tick.pulsesPerBeat;
}

// The coroutines below hold what they use, so they may outlive the controller.
QCoro::Task<void> stopAllAudio(std::shared_ptr<LiveMetronomeTransport> transport,
                               std::shared_ptr<CompletionSignal> done) {
    std::exception_ptr failure;
    try {
        co_await transport->stopAllAudio();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) log().warning(QStringLiteral("Failed to stop live audio."), failure);
    // The signal completes whether or not the engine's stop failed, so awaitPendingStop never
    // waits forever on a failed stop.
    done->complete();
}

QCoro::Task<void> releaseHandle(std::shared_ptr<IAudioEngine> engine, PreparedLinkedAudioHandle handle) {
    std::exception_ptr failure;
    try {
        co_await engine->releasePreparedLinkedAudio(handle);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) log().warning(QStringLiteral("Failed to release prepared linked audio."), failure);
}

QCoro::Task<void> playCueLogged(std::shared_ptr<IAudioEngine> engine, AudioCue cue, std::optional<AudioClockTime> at,
                                QString failureMessage) {
    std::exception_ptr failure;
    try {
        co_await engine->playCue(std::move(cue), at);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) log().warning(failureMessage, failure);
}

// A metronome context preloads nothing. A song preloads its backing audio and cues, and a setlist
// preloads its window.
QCoro::Task<void> preloadWith(std::shared_ptr<LiveAssetPreloader> preloader, LiveViewContext context) {
    if (const auto* song = std::get_if<SongViewContext>(&context)) {
        co_await preloader->preloadSongAssets(song->song, true);
    } else if (const auto* setlist = std::get_if<SetlistViewContext>(&context)) {
        co_await preloader->preloadSetlistWindow(setlist->setlist);
    }
}

}  // namespace

// ---- frame ---------------------------------------------------------------------------------------

LiveScreenController::LiveScreenController(Services services, LiveViewContext context, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      preloader_(std::make_shared<LiveAssetPreloader>(services_.audioEngine, services_.pathRepair, services_.songs,
                                                      services_.durations)),
      context_(std::move(context)) {
    // The initial state is set first. Preloading and the setlist's first-song values finish later
    // and publish on top of it.
    state_ = initialStateFor(context_);
    spawnGuarded(preloadWith(preloader_, context_));
    loadFirstPlayableStartValues(context_);
}

LiveScreenController::~LiveScreenController() {
    // Bumping epoch_ first invalidates any Run still held by a pending coroutine or posted
    // callback.
    ++epoch_;
    if (pauseTimer_) pauseTimer_->cancel();
    if (intervalTimer_) intervalTimer_->cancel();
    // Completing the pause signal resumes a countdown wait that would otherwise stay suspended.
    if (auto wait = std::exchange(pauseWait_, nullptr)) wait->complete();
    releasePreparedLinkedAudio();
    services_.transport->stop();
    // A fresh signal is passed because nothing waits on this final stop.
    spawnGuarded(stopAllAudio(services_.transport, std::make_shared<CompletionSignal>()));
}

void LiveScreenController::publish(LiveScreenState next) {
    state_ = std::move(next);
    emit stateChanged();
}

void LiveScreenController::setTransitionsEnabled(bool enabled) {
    // Emits only on a real change.
    if (enabled == transitionsEnabled_) return;
    transitionsEnabled_ = enabled;
    emit transitionsEnabledChanged();
}

const Song* LiveScreenController::songOf(const LiveViewContext& context) {
    const auto* song = std::get_if<SongViewContext>(&context);
    return song ? &song->song : nullptr;
}

const Setlist* LiveScreenController::setlistOf(const LiveViewContext& context) {
    const auto* setlist = std::get_if<SetlistViewContext>(&context);
    return setlist ? &setlist->setlist : nullptr;
}

LiveScreenState LiveScreenController::initialStateFor(const LiveViewContext& context) const {
    LiveScreenState initial = LiveScreenState::initial();
    // A song shows its own start values, and a setlist keeps the defaults until its first playable
    // song is loaded. Any other context shows the practice settings.
    if (const Song* song = songOf(context)) {
        initial.bpm = song->startBpm;
        initial.beatsPerBar = song->beatsPerBar;
        initial.beatUnit = song->beatUnit;
    } else if (!setlistOf(context)) {
        const MetronomeScreenState settings = services_.practiceSettings();
        initial.bpm = settings.bpm;
        initial.beatsPerBar = settings.beatsPerBar;
        initial.beatUnit = settings.beatUnit;
    }
    return initial;
}

void LiveScreenController::loadFirstPlayableStartValues(const LiveViewContext& context) {
    const Setlist* setlist = setlistOf(context);
    if (!setlist) return;
    // The current contextSerial_ is passed in, so the result is dropped if the context changes
    // before the song arrives.
    spawnGuarded(applyFirstPlayableStartValues(contextSerial_, *setlist));
}

QCoro::Task<void> LiveScreenController::applyFirstPlayableStartValues(std::uint64_t contextSerial, Setlist setlist) {
    const auto item = std::find_if(setlist.items.begin(), setlist.items.end(),
                                   [](const SetlistItem& i) { return i.playbackEnabled; });
    if (item == setlist.items.end()) co_return;
    // self detects the controller's deletion during the lookup. The repository pointer is copied
    // to a local so the call's owner outlives the await.
    const QPointer<LiveScreenController> self(this);
    const auto songs = services_.songs;
    const std::optional<Song> song = co_await songs->getSongById(item->songId);
    // Only for the context it was asked for, and never over a running playback's values.
    if (!self || !song || contextSerial_ != contextSerial || phase_ != Phase::idle) co_return;
    publishChanges({.bpm = song->startBpm, .beatsPerBar = song->beatsPerBar, .beatUnit = song->beatUnit});
}

void LiveScreenController::setLiveViewContext(LiveViewContext context) {
    // A metronome context replacing another changes nothing shown, so only the preload call runs;
    // for a metronome context it does nothing.
    const bool sameMetronome = std::holds_alternative<MetronomeViewContext>(context) &&
                               std::holds_alternative<MetronomeViewContext>(context_);
    if (!sameMetronome) {
        context_ = context;
        ++contextSerial_;
        // During a run the new context is only stored, and finishStop applies its state once the
        // run ends.
        if (phase_ == Phase::idle) {
            applyContextState();
        } else {
            contextChangedDuringRun_ = true;
        }
    }
    spawnGuarded(preloadWith(preloader_, std::move(context)));
}

void LiveScreenController::applyContextState() {
    contextChangedDuringRun_ = false;
    // The setlist plan and the chosen song number belong to the old context and are dropped before
    // the new state is published.
    setlistPlan_.reset();
    selectedSongNumber_.reset();
    publish(initialStateFor(context_));
    loadFirstPlayableStartValues(context_);
}

LiveScreenController::Run LiveScreenController::beginRun() {
    // Any Run from an earlier start becomes invalid here.
    ++epoch_;
    phase_ = Phase::starting;
    return currentRun();
}

void LiveScreenController::togglePlayback() { spawnGuarded(runTogglePlayback()); }

QCoro::Task<void> LiveScreenController::runTogglePlayback() {
    switch (phase_) {
        case Phase::starting: co_return;  // a start is under way: the press is ignored
        case Phase::manualWait: co_await continueAfterManualStep(); co_return;
        case Phase::running: stop(); co_return;
        case Phase::idle: break;
    }
    const Run run = beginRun();
    const LiveViewContext context = context_;  // the context may be replaced during the start
    if (const Song* song = songOf(context)) {
        co_await startSong(run, song->id);
    } else if (const Setlist* setlist = setlistOf(context)) {
        co_await startSetlist(run, *setlist);
    } else {
        co_await startPractice(run);
    }
}

void LiveScreenController::failStart(const Run& run, std::exception_ptr error) {
    if (!run.valid()) return;  // a stop came first; the failed start is no longer shown
    log().severe(failedToStartMessage(), error);
    stop();
}

// The shared_ptr is copied, so the signal stays alive even if a newer stop replaces pendingStop_
// during the wait.
QCoro::Task<void> LiveScreenController::awaitPendingStop() {
    const auto pending = pendingStop_;
    if (pending && !pending->isComplete()) co_await *pending;
}

void LiveScreenController::stopAllAudioInBackground(std::optional<AudioClockTime> after) {
    services_.transport->stop();  // no click after this, whatever the engine's stop waits for
    auto done = std::make_shared<CompletionSignal>();
    // pendingStop_ marks the latest stop. A start awaits it, and a scheduled stop that finds a
    // newer signal here only completes its own.
    pendingStop_ = done;
    // Example: a time 12.3 ms past now rounds up to a 13 ms delay. An absent time, or one already
    // past, stops at once.
    const auto wait = after ? std::chrono::ceil<std::chrono::milliseconds>(*after - services_.audioEngine->audioClockNow())
                            : std::chrono::milliseconds(0);
    if (wait <= std::chrono::milliseconds(0)) {
        spawnGuarded(stopAllAudio(services_.transport, std::move(done)));
        return;
    }
    const QPointer<LiveScreenController> self(this);
    services_.scheduler->schedule(wait, [self, transport = services_.transport, done] {
        // A later stop (or the controller's end) has already stopped everything.
        if (!self || self->pendingStop_ != done) {
            done->complete();
            return;
        }
        spawnGuarded(stopAllAudio(transport, done));
    });
}

// Without a foreground service nothing is told.
void LiveScreenController::tellForeground(bool playing) {
    if (!services_.foreground) return;
    spawnGuarded(playing ? services_.foreground->start() : services_.foreground->stop());
}

void LiveScreenController::stop(std::optional<AudioClockTime> soundsUntil) {
    // The current setlist song number is read before cleanupPlaybackState resets segmentIndex_, so
    // the next start resumes at that song.
    selectedSongNumber_ = currentSetlistSongNumber();
    ++epoch_;
    phase_ = Phase::idle;
    stopAllAudioInBackground(soundsUntil);
    tellForeground(false);
    cleanupPlaybackState();
    releasePreparedLinkedAudio();
    finishStop();
}

// Works like stop but leaves selectedSongNumber_ as it was.
void LiveScreenController::stopAfterSongEnd(std::optional<AudioClockTime> soundsUntil) {
    ++epoch_;
    phase_ = Phase::idle;
    stopAllAudioInBackground(soundsUntil);
    tellForeground(false);
    cleanupPlaybackState();
    releasePreparedLinkedAudio();
    finishStop();
}

// An idle controller ignores this. Otherwise the UI state is reset and the transport stopped, but
// no engine-wide stop is issued, since the audio has already stopped.
void LiveScreenController::handleExternalAudioStop() {
    if (phase_ == Phase::idle) return;
    log().info(QStringLiteral("External audio stop detected — resetting UI state."));
    ++epoch_;
    phase_ = Phase::idle;
    services_.transport->stop();
    tellForeground(false);
    cleanupPlaybackState();
    releasePreparedLinkedAudio();
    finishStop();
}

void LiveScreenController::finishStop() {
    publish(state_.stopped());
    // A context replaced during the run is applied only now, after the stopped state has been
    // published.
    if (contextChangedDuringRun_) applyContextState();
}

// setlistPlan_ and selectedSongNumber_ are kept, so a stopped setlist can still move between songs
// and restart at the chosen one.
void LiveScreenController::cleanupPlaybackState() {
    cancelWaitTimer();
    stopIntervalTimer();
    isCountInActive_ = false;
    firstSongPlaybackBar_.reset();
    songPhaseEntered_ = false;
    onSongPhaseEntered_ = SongPhaseAction::none;
    activeSetlist_.reset();
    segmentIndex_.reset();
    currentSong_.reset();
    currentBeatmap_.reset();
    beatmapIsSong_ = false;
    eventIndex_ = SongPlaybackEventIndex();
    currentLinkedAudioEnabled_ = false;
    playingLinkedAudio_.reset();  // every stop ends all audio, the backing with it
    landingSegment_.reset();
    barOffset_ = 0;
    steppedDownbeatBar_.reset();
}

// Example: 75 seconds gives "Pause: 01:15".
QString LiveScreenController::formatPauseCountdown(long long seconds) {
    return QStringLiteral("Pause: %1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString LiveScreenController::countInTransitionMessage(int bars) {
    return bars == 1 ? QStringLiteral("Count-in: 1 bar") : QStringLiteral("Count-in: %1 bars").arg(bars);
}

// Example: volume 75 with factor 0.5 gives 37.5, rounded to 38; the result is kept within 0..100.
AudioCue LiveScreenController::scaledAudioCue(AudioCue cue, double factor) {
    const double scaled = std::round(cue.volumePercent * factor);  // std::round: halves away from zero
    cue.volumePercent = static_cast<int>(std::clamp(scaled, 0.0, 100.0));
    return cue;
}

// ---- song playback -------------------------------------------------------------------------------

QCoro::Task<void> LiveScreenController::startSong(Run run, QString songId) {
    std::exception_ptr failure;
    try {
        // A start first waits for any background stop still running, so that stop's engine-wide
        // stop cannot land on the new audio.
        co_await awaitPendingStop();
        // After each await, a stop in the meantime makes the start return without touching state.
        if (!run.valid()) co_return;
        const auto loader = services_.planLoader;
        SongPlaybackPlan plan = co_await loader->loadSong(songId);
        if (!run.valid()) co_return;
        const SetlistPosition noPosition;
        co_await startSongPlaybackPlan(run, std::move(plan), noPosition);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) failStart(run, failure);
}

QCoro::Task<void> LiveScreenController::startSongPlaybackPlan(Run run, SongPlaybackPlan plan,
                                                              SetlistPosition position) {
    // The song and beatmap are set before preparation, so handleTick and reachedSongEnd see them
    // once the click runs.
    currentSong_ = plan.song;
    currentBeatmap_ = plan.beatmap;
    beatmapIsSong_ = true;
    currentLinkedAudioEnabled_ = plan.linkedAudioEnabled;
    songPhaseEntered_ = false;
    landingSegment_.reset();

    // False means the run was stopped while preloading or preparing.
    if (!co_await prepareSong(run, plan.song, plan.linkedAudioEnabled)) co_return;

    firstSongPlaybackBar_ = plan.beatmap.firstSongEntry().playbackBarIndex;
    // A stored beatmap with count-in bars starts in count-in mode. The backing audio then waits
    // for enterSongPlaybackPhase on the first song bar.
    isCountInActive_ = plan.beatmap.countInBarCount() > 0;
    onSongPhaseEntered_ = SongPhaseAction::startBackingAudio;
    // A single song has no setlist title, so its own title is shown.
    if (!position.title) position.title = plan.song.title;
    const std::optional<QString> message =
        isCountInActive_ ? std::optional(countInTransitionMessage(plan.beatmap.countInBarCount())) : std::nullopt;
    co_await startActualSongPlayback(run, position, message);
}

QCoro::Task<bool> LiveScreenController::prepareSong(Run run, Song song, bool linkedAudioEnabled) {
    const auto preloader = preloader_;
    co_await preloader->preloadSongAssets(song, linkedAudioEnabled);
    if (!run.valid()) co_return false;
    // A handle from an earlier preparation is released before a new one is taken.
    releasePreparedLinkedAudio();
    const auto handle = co_await prepareLinkedAudio(run, song, linkedAudioEnabled);
    if (!run.valid()) co_return false;
    preparedLinkedAudio_ = handle;
    co_return true;
}

// Example: a 5-bar beatmap with startBar 1 yields 5 configs, bar 1 first. A startBar past the end
// yields none, and the reserve size is held at 0.
std::vector<MetronomeClickEngineConfig> LiveScreenController::sequenceFrom(const SongBeatmap& beatmap,
                                                                           int startBar) const {
    std::vector<MetronomeClickEngineConfig> sequence;
    sequence.reserve(static_cast<std::size_t>(std::max(0, beatmap.size() - startBar + 1)));
    for (int bar = startBar; bar <= beatmap.size(); ++bar) sequence.push_back(configOf(beatmap.entryForPlaybackBar(bar)));
    return sequence;
}

QCoro::Task<void> LiveScreenController::startActualSongPlayback(Run run, SetlistPosition position,
                                                                std::optional<QString> message) {
    const auto transport = services_.transport;
    // A click still running is stopped before the new one starts on a fresh grid.
    if (transport->isRunning()) transport->stop();
    const SongBeatmap beatmap = *currentBeatmap_;
    // An empty beatmap throws, and the caller's handler turns it into a failed start.
    if (beatmap.isEmpty()) throw StateError(QStringLiteral("Beatmap has no song entries."));
    const int startBar = 1;
    const SongBeatmapEntry entry = beatmap.entryForPlaybackBar(std::clamp(startBar, 1, beatmap.size()));
    // The event index is rebuilt for this beatmap, so the bar events resolved here and in
    // handleTick match the playing bars.
    eventIndex_ = SongPlaybackEventIndex(beatmap);
    const LiveEventPair events = eventIndex_.resolve(entry.playbackBarIndex);
    const MetronomeScreenState settings = services_.practiceSettings();
    LiveMetronomeTransportConfig config{entry.bpm,        entry.beatsPerBar,      entry.beatUnit,
                                        entry.subdivision, entry.accentPattern,   settings.clickSoundSet,
                                        settings.masterVolumePercent};

    // The start bar is published with isStarting before the click runs, so the screen already
    // shows it while the engine prepares.
    publishChanges({.isStarting = true,
             .bpm = config.bpm,
             .beatsPerBar = config.beatsPerBar,
             .beatUnit = config.beatUnit,
             .barIndex = entry.notationBarIndex.value_or(entry.playbackBarIndex),
             .barLabel = entry.barLabel,
             .beatIndex = 0,
             .pulseIndex = 0,
             .pulseCount = pulseCount(config.subdivision),
             .currentEvents = events.current,
             .nextEvents = events.next,
             .currentSongTitle = position.title,
             .currentSongIndex = position.number,
             .totalSongs = position.total,
             .isTransitioning = isCountInActive_,
             .transitionMessage = message,
             .isWaitingForManualAdvance = false,
             .clearTransitionMessage = !message});

    // With startBar 1 the offset is 0, so the tick bars equal the playback bars until a landing or
    // a practice step changes it.
    barOffset_ = startBar - 1;
    lastTickBar_ = 1;  // the start bar is published: its first pulse is no bar change
    const QPointer<LiveScreenController> self(this);
    LiveMetronomeTransport::TickCallback onTick = [self](const MetronomeBeatTick& tick) {
        if (self) self->handleTick(tick);
    };
    // Arguments are named first: gcc 12 destroys a temporary inside a co_await expression twice.
    std::optional<std::vector<MetronomeClickEngineConfig>> sequence = sequenceFrom(beatmap, startBar);
    co_await transport->start(std::move(config), std::move(onTick), std::move(sequence));
    // A stop during the start, or a song that ended on its first pulse: nothing follows.
    if (!run.valid() || !transport->isRunning()) co_return;
    tellForeground(true);

    // The first pulse's output time anchors the backing audio and the first bar's cues to the
    // click.
    const std::optional<AudioClockTime> at = transport->currentPulseTime();
    // Without a count-in the backing audio starts on the first pulse. With one it waits for the
    // landing bar.
    if (!isCountInActive_) {
        co_await playPreparedLinkedAudio(run, at);
        if (!run.valid()) co_return;
        songPhaseEntered_ = true;
    }
    // The first bar's cues sound here because handleTick treats bar 1 as no bar change.
    triggerSongEventsForBar(entry, at);
    publishChanges({.isPlaying = true,
             .isStarting = false,
             .isTransitioning = isCountInActive_,
             .clearTransitionMessage = !isCountInActive_});
    // Only a start still in progress becomes running.
    if (phase_ == Phase::starting) phase_ = Phase::running;
}

void LiveScreenController::handleTick(const MetronomeBeatTick& tick) {
    // Each pulse builds the next state from a copy of the current one. pulseSerial grows on every
    // tick, so pulses with equal fields still differ.
    LiveScreenState next = state_;
    ++next.pulseSerial;
    next.isPlaying = true;
    // lastTickBar_ tracks the click engine's own bar count, so each run bar's first pulse is seen
    // exactly once.
    const bool barChanged = tick.barIndex != lastTickBar_;
    lastTickBar_ = tick.barIndex;
    // barOffset_ maps run bars to beatmap bars. After a landing on run bar 3 it is 2, so run bar 3
    // is playback bar 1.
    const int playbackBar = tick.barIndex - barOffset_;
    // The bar is clamped into the beatmap, so a tick past the last bar shows the last entry. The
    // practice metronome has no beatmap and shows the computed bar number.
    const SongBeatmapEntry* entry =
        currentBeatmap_ && !currentBeatmap_->isEmpty()
            ? &currentBeatmap_->entryForPlaybackBar(std::clamp(playbackBar, 1, currentBeatmap_->size()))
            : nullptr;
    next.barIndex = entry ? entry->notationBarIndex.value_or(entry->playbackBarIndex) : playbackBar;
    if (entry) next.barLabel = entry->barLabel;
    next.beatIndex = tick.beatIndex;
    next.pulseIndex = tick.pulseIndex;
    next.pulseCount = tick.pulsesPerBeat;
    next.accentLevel = tick.accentLevel;
    next.bpm = tick.bpm;
    next.beatsPerBar = tick.beatsPerBar;
    next.beatUnit = tick.beatUnit;

    if (isCountInActive_) {
        handleCountInTick(tick, entry, barChanged, std::move(next));
        return;
    }
    // In practice mode the step logic may ask for a stop, which runs only after this pulse's state
    // has been published.
    if (!currentBeatmap_) {
        bool stopNow = false;
        handlePracticeStep(tick, barChanged, next, stopNow);
        publish(std::move(next));
        if (stopNow) stop();
        return;
    }
    // Song bars trigger their cues and refresh the event pair only on their first pulse.
    if (barChanged && entry) {
        triggerSongEventsForBar(*entry, services_.transport->currentPulseTime());
        const LiveEventPair events = eventIndex_.resolve(entry->playbackBarIndex);
        next.currentEvents = events.current;
        next.nextEvents = events.next;
    }
    publish(std::move(next));
    // The end check comes after publishing, so the last pulse is still shown.
    if (reachedSongEnd(tick, playbackBar)) endSongInTick();
}

void LiveScreenController::handleCountInTick(const MetronomeBeatTick& tick, const SongBeatmapEntry* entry,
                                             bool barChanged, LiveScreenState next) {
    const std::optional<AudioClockTime> at = services_.transport->currentPulseTime();
    // The landing is the first pulse of the beatmap's first song bar, the downbeat right after the
    // last count-in bar.
    const bool landing = entry && firstSongPlaybackBar_ && entry->playbackBarIndex == *firstSongPlaybackBar_ &&
                         tick.beatIndex == 1 && tick.pulseIndex == 1;
    if (!landing) {
        // Until the landing, a bar's first pulse still plays any cues stored on count-in bars.
        if (barChanged && entry) triggerSongEventsForBar(*entry, at);  // a song's own count-in cues sound
        if (isLastPulseOfBar(tick) && entry && firstSongPlaybackBar_) {
            // On a bar's last pulse the message counts the count-in bars still to come. With the
            // song at bar 4, bar 2 leaves 4 − 2 − 1 = 1, giving "Count-in: 1 bar"; bar 3 leaves 0
            // and keeps the message.
            const int remaining = *firstSongPlaybackBar_ - entry->playbackBarIndex - 1;
            if (remaining >= 1) next.transitionMessage = countInTransitionMessage(remaining);
        }
        publish(std::move(next));
        return;
    }

    isCountInActive_ = false;
    // A setlist count-in whose song was prepared lands straight into that song on this pulse,
    // without a new start.
    if (onSongPhaseEntered_ == SongPhaseAction::endCountIn && landingSegment_) {
        landOnSong(tick, std::move(next));
        return;
    }
    // Otherwise the landing bar plays as a song bar: its cues, its events, and a possible end.
    triggerSongEventsForBar(*entry, at);
    const LiveEventPair events = eventIndex_.resolve(entry->playbackBarIndex);
    next.currentEvents = events.current;
    next.nextEvents = events.next;
    publish(std::move(next));
    if (reachedSongEnd(tick, tick.barIndex - barOffset_)) {
        endSongInTick();
        return;
    }
    // The count-in's end stops its click here, so nothing sounds after the landing bar's downbeat.
    if (onSongPhaseEntered_ == SongPhaseAction::endCountIn) services_.transport->stop();
    const Run run = currentRun();
    // Entering the song phase is posted out of the tick. The captured run drops it if a stop came
    // first.
    postTo(this, [this, run, at] {
        if (run.valid()) spawnGuarded(enterSongPlaybackPhase(run, at));
    });
}

// Only a song beatmap ends; a setlist count-in has beatmapIsSong_ false. The end is the last pulse
// of the last bar, or of any bar after it.
bool LiveScreenController::reachedSongEnd(const MetronomeBeatTick& tick, int playbackBar) const {
    return beatmapIsSong_ && currentSong_ && currentBeatmap_ && isLastPulseOfBar(tick) &&
           playbackBar >= currentBeatmap_->size();
}

void LiveScreenController::endSongInTick() {
    // The last click is only scheduled yet: it sounds at its pulse's time on the output (the output
    // latency after it), a little after this tick, and lasts its pulse's length, at most the longest
    // kit sound. Until then the song's backing audio plays on with it.
    const std::optional<AudioClockTime> lastPulse = services_.transport->currentPulseTime();
    // The click's end is its pulse time plus the shorter of the pulse length and kLastClickSound:
    // a 500 ms pulse gives 200 ms, a 150 ms pulse gives 150 ms.
    const auto lastPulseLength = pulseInterval(configOf(currentBeatmap_->entryForPlaybackBar(currentBeatmap_->size())));
    const std::optional<AudioClockTime> lastClickEnd =
        lastPulse ? std::optional(*lastPulse + std::min<std::chrono::microseconds>(lastPulseLength, kLastClickSound))
                  : std::nullopt;
    services_.transport->stop();  // no pulse after this one; the rest happens after the tick
    const Run run = currentRun();
    // In a setlist the next segment follows. A single song stops once its last click has been
    // heard, and playback ends there.
    if (activeSetlist_) {
        postTo(this, [this, run, lastClickEnd] {
            if (run.valid()) spawnGuarded(advanceSetlistSong(run, lastClickEnd));
        });
    } else {
        postTo(this, [this, run, lastClickEnd] {
            if (run.valid()) stopAfterSongEnd(heardUntil(lastClickEnd));
        });
    }
}

std::optional<AudioClockTime> LiveScreenController::heardUntil(std::optional<AudioClockTime> at) const {
    // Adding the engine's output latency turns an output-clock time into the time it is heard.
    return at ? std::optional(*at + services_.audioEngine->outputLatency()) : std::nullopt;
}

QCoro::Task<void> LiveScreenController::enterSongPlaybackPhase(Run run, std::optional<AudioClockTime> at) {
    isCountInActive_ = false;
    // songPhaseEntered_ lets this run once per song, and std::exchange clears the action in the
    // same step.
    if (songPhaseEntered_) co_return;
    songPhaseEntered_ = true;
    const SongPhaseAction action = std::exchange(onSongPhaseEntered_, SongPhaseAction::none);
    if (action == SongPhaseAction::startBackingAudio) {
        co_await playPreparedLinkedAudio(run, at);
        if (!run.valid()) co_return;
        // The count-in message is cleared only once the backing audio call has returned.
        publishChanges({.isTransitioning = false, .clearTransitionMessage = true});
    } else if (action == SongPhaseAction::endCountIn) {
        // A setlist count-in without a prepared song ends here and hands over to the next segment.
        co_await endCountInSegment(run);
    }
}

void LiveScreenController::triggerSongEventsForBar(const SongBeatmapEntry& entry, std::optional<AudioClockTime> at) {
    if (entry.audioCueTriggers.empty()) return;
    // Each cue of the bar is scaled by the cue factor and started on its own at the given output
    // time; none is awaited.
    const double factor = services_.volumeFactors().cue;
    for (const auto& trigger : entry.audioCueTriggers) {
        spawnGuarded(playCueLogged(services_.audioEngine, scaledAudioCue(trigger.audioCue, factor), at,
                                   QStringLiteral("Failed to play song event audio cue.")));
    }
}

QCoro::Task<std::optional<PreparedLinkedAudioHandle>> LiveScreenController::prepareLinkedAudio(Run run, Song song,
                                                                                                bool enabled) {
    std::optional<PreparedLinkedAudioHandle> handle;
    // Nothing is prepared when backing audio is off or absent. An empty handle means the song
    // plays with the click only.
    if (!enabled || !song.linkedAudio) co_return handle;
    const auto engine = services_.audioEngine;
    const auto repair = services_.pathRepair;
    const double songFactor = services_.volumeFactors().song;
    // A repair failure is thrown to the caller and fails the start, whereas a preparation failure
    // below is only logged.
    const LinkedAudioFile repaired = co_await repair->repairIfNeeded(*song.linkedAudio);
    if (!repaired.playInLiveMode) co_return handle;
    // Example: song factor 0.8 and file volume 75 give 0.8 × 75 / 100 = 0.6; the result is limited
    // to 0..1.
    const double volume = std::clamp(songFactor * repaired.volumePercent / 100.0, 0.0, 1.0);
    std::exception_ptr failure;
    try {
        handle = co_await engine->prepareLinkedAudioPlayback(
            repaired.filePath, std::chrono::milliseconds(repaired.offsetMilliseconds), volume);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().warning(QStringLiteral("Failed to prepare linked audio for live song playback."), failure);
        co_return handle;
    }
    // A handle prepared for a run that was stopped meanwhile is released at once instead of being
    // kept.
    if (!run.valid()) {
        spawnGuarded(releaseHandle(engine, *handle));
        handle.reset();
    }
    co_return handle;
}

QCoro::Task<void> LiveScreenController::playPreparedLinkedAudio(Run run, std::optional<AudioClockTime> at) {
    // Plays only when this song's backing is enabled and a handle is prepared.
    if (!currentLinkedAudioEnabled_ || !preparedLinkedAudio_) co_return;
    const PreparedLinkedAudioHandle handle = *preparedLinkedAudio_;
    const auto engine = services_.audioEngine;
    std::exception_ptr failure;
    try {
        co_await engine->playPreparedLinkedAudio(handle, at);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) log().warning(QStringLiteral("Failed to start linked audio for live song playback."), failure);
    if (!run.valid()) co_return;
    // The prepared slot is cleared only if it still holds this handle. A started handle moves to
    // playingLinkedAudio_, so a setlist can end it on the song's last click.
    if (preparedLinkedAudio_ == handle) preparedLinkedAudio_.reset();
    if (!failure) playingLinkedAudio_ = handle;
}

void LiveScreenController::releasePreparedLinkedAudio() {
    // Taking the handle out first means a repeated call releases nothing twice.
    if (auto handle = std::exchange(preparedLinkedAudio_, std::nullopt))
        spawnGuarded(releaseHandle(services_.audioEngine, *handle));
}

// ---- setlist playback ----------------------------------------------------------------------------

QCoro::Task<void> LiveScreenController::startSetlist(Run run, Setlist contextSetlist) {
    std::exception_ptr failure;
    try {
        co_await awaitPendingStop();
        if (!run.valid()) co_return;
        // The stored setlist, as the songs come from the database too, not the context's copy.
        const auto setlists = services_.setlists;
        Setlist setlist = co_await setlists->loadSetlist(contextSetlist.id);
        if (!run.valid()) co_return;
        // activeSetlist_ marks the run as a setlist for endSongInTick, advanceSetlistSong and the
        // pause wait.
        activeSetlist_ = setlist;
        const auto loader = services_.planLoader;
        SetlistPlaybackPlan plan = co_await loader->loadSetlist(std::move(setlist));
        if (!run.valid()) co_return;
        setlistPlan_ = plan;
        // An empty plan stops at once. The message appears only if the context was not replaced,
        // since finishStop then publishes the new context's state.
        if (plan.segments().empty()) {
            const bool replaced = contextChangedDuringRun_;
            stop();
            if (!replaced) publishChanges({.transitionMessage = QStringLiteral("No playable songs in setlist")});
            co_return;
        }
        std::size_t start = 0;
        // A song chosen while stopped, or remembered by the last stop, starts at that song
        // number's first segment, its transition steps included. A number not in the plan starts
        // at the beginning.
        if (selectedSongNumber_) {
            const auto& segments = plan.segments();
            const auto found = std::find_if(segments.begin(), segments.end(), [&](const SetlistPlaybackSegment& s) {
                return songNumberOf(s) == *selectedSongNumber_;
            });
            if (found != segments.end()) start = static_cast<std::size_t>(found - segments.begin());
            selectedSongNumber_.reset();
        }
        segmentIndex_ = start;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        failStart(run, failure);
        co_return;
    }
    co_await runSetlistSegments(run);
}

// Returns true with the index on the next segment. At the last segment it finishes the setlist,
// passes soundsUntil on, and returns false.
bool LiveScreenController::advanceSegmentIndex(std::optional<AudioClockTime> soundsUntil) {
    if (!setlistPlan_ || !segmentIndex_) return false;
    if (*segmentIndex_ + 1 < setlistPlan_->segments().size()) {
        ++*segmentIndex_;
        return true;
    }
    finishSetlist(soundsUntil);
    return false;
}

void LiveScreenController::finishSetlist(std::optional<AudioClockTime> soundsUntil) {
    // The flag is read before stop, because finishStop may apply the replaced context and clear
    // it.
    const bool replaced = contextChangedDuringRun_;
    stop(soundsUntil);  // remembers the last segment's song
    if (!replaced) {
        publishChanges({.transitionMessage = QStringLiteral("Setlist complete"),
                 .clearCurrentSongIndex = true,
                 .clearCurrentSongTitle = true});
    }
}

std::optional<int> LiveScreenController::currentSetlistSongNumber() const {
    // Absent when no setlist position is held or the index lies past the end.
    if (!setlistPlan_ || !segmentIndex_ || *segmentIndex_ >= setlistPlan_->segments().size()) return std::nullopt;
    return songNumberOf(setlistPlan_->segments()[*segmentIndex_]);
}

QCoro::Task<void> LiveScreenController::runSetlistSegments(Run run) {
    std::exception_ptr failure;
    try {
        // Loops over segments that finish on their own (cues, pauses, skipped steps). It returns
        // when a count-in or song takes over the click, or when a manual step waits.
        while (run.valid() && setlistPlan_ && segmentIndex_) {
            const auto segments = setlistPlan_->segmentList;  // stays alive across the awaits
            const SetlistPlaybackSegment& segment = (*segments)[*segmentIndex_];
            // With transitions off, each step segment is skipped and only songs play.
            if (!transitionsEnabled_ && !std::holds_alternative<SetlistSongSegment>(segment)) {
                if (!advanceSegmentIndex()) co_return;
                continue;
            }
            const SetlistPosition position{songTitleOf(segment), songNumberOf(segment), setlistPlan_->songCount};
            if (const auto* cue = std::get_if<SetlistAudioCueSegment>(&segment)) {
                // isPlaying: Play during the cue stops the setlist instead of starting a second run.
                publishChanges({.isPlaying = true,
                         .currentSongTitle = position.title,
                         .currentSongIndex = position.number,
                         .totalSongs = position.total,
                         .isTransitioning = true,
                         .transitionMessage = QStringLiteral("Playing audio cue")});
                if (phase_ == Phase::starting) phase_ = Phase::running;
                const auto engine = services_.audioEngine;
                AudioCue scaled = scaledAudioCue(cue->audioCue, services_.volumeFactors().transition);
                std::exception_ptr cueFailure;
                try {
                    // The next segment starts once playCue's task has completed, and a failure is
                    // logged without stopping the setlist.
                    co_await engine->playCue(std::move(scaled), std::nullopt);
                } catch (...) {
                    cueFailure = std::current_exception();
                }
                if (cueFailure) log().warning(QStringLiteral("Failed to play setlist transition audio cue."), cueFailure);
                if (!run.valid() || !advanceSegmentIndex()) co_return;
                continue;
            }
            if (std::holds_alternative<SetlistManualSegment>(segment)) {
                // A manual step silences the click and enters manualWait, so the next Play press
                // continues through continueAfterManualStep.
                services_.transport->stop();
                publishChanges({.isPlaying = false,
                         .currentSongTitle = position.title,
                         .currentSongIndex = position.number,
                         .totalSongs = position.total,
                         .isTransitioning = true,
                         .transitionMessage = QStringLiteral("Press Play to continue"),
                         .isWaitingForManualAdvance = true});
                phase_ = Phase::manualWait;
                co_return;
            }
            if (const auto* wait = std::get_if<SetlistWaitSegment>(&segment)) {
                publishChanges({.isPlaying = true,
                         .currentSongTitle = position.title,
                         .currentSongIndex = position.number,
                         .totalSongs = position.total,
                         .isTransitioning = true,
                         .transitionMessage = formatPauseCountdown(wait->seconds)});
                if (phase_ == Phase::starting) phase_ = Phase::running;
                // true from the wait means the setlist was stopped during it.
                const bool stopped = co_await waitWithCountdown(run, wait->seconds);
                if (stopped || !run.valid() || !advanceSegmentIndex()) co_return;
                continue;
            }
            if (const auto* countIn = std::get_if<SetlistCountInSegment>(&segment)) {
                co_await startCountInSegment(run, *countIn, position);
                co_return;
            }
            // Every other kind has been handled above, so what remains is a song segment.
            const auto& song = std::get<SetlistSongSegment>(segment);
            SongPlaybackPlan plan{song.song, song.beatmap, song.linkedAudioEnabled};
            co_await startSongPlaybackPlan(run, std::move(plan), position);
            co_return;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) failStart(run, failure);
}

QCoro::Task<void> LiveScreenController::startCountInSegment(Run run, SetlistCountInSegment segment,
                                                            SetlistPosition position) {
    currentBeatmap_ = segment.beatmap;
    // A count-in beatmap is not a song, so reachedSongEnd never ends it. Its landing goes through
    // handleCountInTick.
    beatmapIsSong_ = false;
    currentLinkedAudioEnabled_ = false;
    songPhaseEntered_ = false;
    firstSongPlaybackBar_ = segment.beatmap.firstSongEntry().playbackBarIndex;
    isCountInActive_ = true;
    onSongPhaseEntered_ = SongPhaseAction::endCountIn;
    landingSegment_.reset();

    // Its item's song right after: prepared now, so that it starts on the landing bar's downbeat.
    const auto segments = setlistPlan_->segmentList;
    const std::size_t songIndex = *segmentIndex_ + 1;
    const auto* song = songIndex < segments->size() ? std::get_if<SetlistSongSegment>(&(*segments)[songIndex]) : nullptr;
    // The song is prepared only if the very next segment is this item's song with bars. Otherwise
    // the count-in ends on its landing bar and the loop moves on.
    if (song && song->songNumber == segment.songNumber && !song->beatmap.isEmpty()) {
        if (!co_await prepareSong(run, song->song, song->linkedAudioEnabled)) co_return;
        landingSegment_ = songIndex;
    }
    std::optional<QString> message = countInTransitionMessage(segment.beatmap.countInBarCount());
    co_await startActualSongPlayback(run, position, std::move(message));
}

void LiveScreenController::landOnSong(const MetronomeBeatTick& tick, LiveScreenState next) {
    const std::size_t index = *std::exchange(landingSegment_, std::nullopt);
    const auto segments = setlistPlan_->segmentList;
    const auto& song = std::get<SetlistSongSegment>((*segments)[index]);

    // One run, one grid: run bar n + 1 plays the song's bar 1.
    const int countInBars = tick.barIndex - 1;
    std::vector<MetronomeClickEngineConfig> sequence;
    sequence.reserve(static_cast<std::size_t>(countInBars + song.beatmap.size()));
    for (int bar = 1; bar <= countInBars; ++bar) sequence.push_back(configOf(currentBeatmap_->entryForPlaybackBar(bar)));
    for (const auto& entry : song.beatmap.entries()) sequence.push_back(configOf(entry));
    const SongBeatmapEntry& first = song.beatmap.entryForPlaybackBar(1);
    // The landing bar was built from the song's first bar, so this pulse already sounds like it.
    // retune takes over from the next pulse on the same grid.
    services_.transport->retune(configOf(first), std::move(sequence));

    segmentIndex_ = index;
    currentSong_ = song.song;
    currentBeatmap_ = song.beatmap;
    beatmapIsSong_ = true;
    currentLinkedAudioEnabled_ = song.linkedAudioEnabled;
    firstSongPlaybackBar_ = first.playbackBarIndex;
    songPhaseEntered_ = true;
    onSongPhaseEntered_ = SongPhaseAction::none;
    // From here, run bar countInBars + 1 maps to the song's playback bar 1.
    barOffset_ = countInBars;
    eventIndex_ = SongPlaybackEventIndex(song.beatmap);

    const std::optional<AudioClockTime> at = services_.transport->currentPulseTime();
    triggerSongEventsForBar(first, at);
    const Run run = currentRun();
    // The backing audio starts from a posted call outside the tick, anchored to this pulse's
    // output time.
    postTo(this, [this, run, at] {
        if (run.valid()) spawnGuarded(playPreparedLinkedAudio(run, at));
    });

    const LiveEventPair events = eventIndex_.resolve(first.playbackBarIndex);
    next.barIndex = first.notationBarIndex.value_or(first.playbackBarIndex);
    next.barLabel = first.barLabel;
    next.currentEvents = events.current;
    next.nextEvents = events.next;
    next.currentSongTitle = song.songTitle;
    next.currentSongIndex = song.songNumber;
    next.totalSongs = setlistPlan_->songCount;
    next.isTransitioning = false;
    next.transitionMessage.reset();
    publish(std::move(next));
    if (reachedSongEnd(tick, tick.barIndex - barOffset_)) endSongInTick();
}

QCoro::Task<void> LiveScreenController::endCountInSegment(Run run) {
    // The count-in's click stops and the screen leaves playing before the next segment runs.
    services_.transport->stop();
    publishChanges({.isPlaying = false, .isTransitioning = false, .clearTransitionMessage = true});
    if (advanceSegmentIndex()) co_await runSetlistSegments(run);
}

QCoro::Task<void> LiveScreenController::advanceSetlistSong(Run run, std::optional<AudioClockTime> lastClickEnd) {
    if (!activeSetlist_) co_return;
    // The next segment starts at once; what still sounds (the last click, a cue, a spoken prompt)
    // rings out under it. Only the song's backing audio ends, on the frame its last click has sounded.
    if (auto backing = std::exchange(playingLinkedAudio_, std::nullopt))
        services_.audioEngine->stopLinkedAudioPlayback(*backing, lastClickEnd);
    // If this was the last segment, the setlist's final stop waits until the last click has been
    // heard.
    if (advanceSegmentIndex(heardUntil(lastClickEnd))) co_await runSetlistSegments(run);
}

QCoro::Task<void> LiveScreenController::continueAfterManualStep() {
    // Until the next segment runs, further presses are ignored: one press, one segment.
    phase_ = Phase::starting;
    publishChanges({.isWaitingForManualAdvance = false});
    co_await runAdvanceSetlistTransition();
}

void LiveScreenController::advanceSetlistTransition() { spawnGuarded(runAdvanceSetlistTransition()); }

QCoro::Task<void> LiveScreenController::runAdvanceSetlistTransition() {
    // Outside a setlist nothing happens. The current Run is reused rather than a new start taken.
    if (!setlistPlan_ || !segmentIndex_) co_return;
    const Run run = currentRun();
    if (advanceSegmentIndex()) co_await runSetlistSegments(run);
}

QCoro::Task<bool> LiveScreenController::waitWithCountdown(Run run, int seconds) {
    auto signal = std::make_shared<CompletionSignal>();
    // pauseWait_ names the current wait, and cancelWaitTimer completes it on a stop.
    pauseWait_ = signal;
    pauseRemaining_ = seconds;
    pauseStartedAt_ = services_.scheduler->now();
    pauseFirings_ = 0;
    schedulePauseFiring(signal);
    co_await *signal;
    // A stop during the wait invalidates the run, and true tells the segment loop to return.
    if (!run.valid()) co_return true;
    // Only this wait's own timer and signal are cleared, never those of a newer wait.
    if (pauseWait_ == signal) {
        if (pauseTimer_) std::exchange(pauseTimer_, nullptr)->cancel();
        pauseWait_.reset();
    }
    // A cleared activeSetlist_ also counts as stopped.
    co_return !activeSetlist_;
}

void LiveScreenController::schedulePauseFiring(const std::shared_ptr<CompletionSignal>& signal) {
    // Each firing is due a whole second after the pause began, so the countdown keeps time.
    ++pauseFirings_;
    // Example: a pause begins at t = 0. The third firing is due at 3 s even if the second ran
    // late, and a due time already past fires at once.
    const auto due = pauseStartedAt_ + std::chrono::seconds(pauseFirings_);
    const auto delay = std::max(std::chrono::milliseconds(0), due - services_.scheduler->now());
    const QPointer<LiveScreenController> self(this);
    pauseTimer_ = services_.scheduler->schedule(delay, [self, signal] {
        if (self) self->countdownFiring(signal);
    });
}

void LiveScreenController::countdownFiring(const std::shared_ptr<CompletionSignal>& signal) {
    // Firings from an older or finished wait are ignored.
    if (signal != pauseWait_ || signal->isComplete()) return;
    const long long r = pauseRemaining_;
    pauseRemaining_ = r - 1;
    // Example: 3 seconds shows "Pause: 00:02", then "00:01", and the third firing completes the
    // wait. A pause of 0 seconds completes on its first firing.
    if (r == 1 || r - 1 < 0) {
        pauseTimer_.reset();
        signal->complete();
        return;
    }
    publishChanges({.transitionMessage = formatPauseCountdown(r - 1)});
    schedulePauseFiring(signal);
}

void LiveScreenController::cancelWaitTimer() {
    if (auto timer = std::exchange(pauseTimer_, nullptr)) timer->cancel();
    if (auto wait = std::exchange(pauseWait_, nullptr)) wait->complete();
}

void LiveScreenController::jumpToNextSetlistSong() {
    // Only while fully stopped with a setlist plan loaded.
    if (phase_ != Phase::idle || state_.isPlaying || state_.isTransitioning || !setlistPlan_) return;
    // With no selection the first song is assumed, so next goes to song 2.
    const int n = selectedSongNumber_.value_or(1) + 1;
    if (n > setlistPlan_->songCount) return;
    selectedSongNumber_ = n;
    updateStoppedSongDisplay(n);
}

void LiveScreenController::jumpToPreviousSetlistSong() {
    if (phase_ != Phase::idle || state_.isPlaying || state_.isTransitioning || !setlistPlan_) return;
    const int n = selectedSongNumber_.value_or(1) - 1;
    if (n < 1) return;
    selectedSongNumber_ = n;
    updateStoppedSongDisplay(n);
}

// Shows the first song segment with that number. A number with no song segment leaves the display
// unchanged.
void LiveScreenController::updateStoppedSongDisplay(int songNumber) {
    for (const auto& segment : setlistPlan_->segments()) {
        const auto* song = std::get_if<SetlistSongSegment>(&segment);
        if (!song || song->songNumber != songNumber) continue;
        publishChanges({.bpm = song->song.startBpm,
                 .beatsPerBar = song->song.beatsPerBar,
                 .beatUnit = song->song.beatUnit,
                 .currentSongTitle = song->songTitle,
                 .currentSongIndex = songNumber,
                 .totalSongs = setlistPlan_->songCount});
        return;
    }
}

// ---- practice metronome --------------------------------------------------------------------------

QCoro::Task<void> LiveScreenController::startPractice(Run run) {
    std::exception_ptr failure;
    try {
        const MetronomeScreenState settings = services_.practiceSettings();
        intervalSettings_ = services_.effectiveIntervalSettings();
        publishChanges({.isStarting = true,
                 .bpm = settings.bpm,
                 .beatsPerBar = settings.beatsPerBar,
                 .beatUnit = settings.beatUnit,
                 .pulseCount = pulseCount(settings.subdivision),
                 .clearErrorMessage = true});
        // An interval below 1 ms fails the start, since updateIntervalCountdown divides by it.
        if (intervalSettings_ && intervalSettings_->interval < std::chrono::milliseconds(1)) {
            throw ArgumentError(QStringLiteral("interval"), QStringLiteral("must be above zero"),
                                static_cast<long long>(intervalSettings_->interval.count()));
        }
        co_await awaitPendingStop();
        if (!run.valid()) co_return;
        currentSong_.reset();
        currentBeatmap_.reset();
        barOffset_ = 0;
        lastTickBar_ = 0;  // the first pulse begins bar 1 and shows its events
        steppedDownbeatBar_.reset();
        const auto transport = services_.transport;
        const QPointer<LiveScreenController> self(this);
        LiveMetronomeTransport::TickCallback onTick = [self](const MetronomeBeatTick& tick) {
            if (self) self->handleTick(tick);
        };
        LiveMetronomeTransportConfig config{settings.bpm,           settings.beatsPerBar,   settings.beatUnit,
                                            settings.subdivision,   settings.accentPattern, settings.clickSoundSet,
                                            settings.masterVolumePercent};
        std::optional<std::vector<MetronomeClickEngineConfig>> everyBarTheSame;
        co_await transport->start(std::move(config), std::move(onTick), std::move(everyBarTheSame));
        if (!run.valid() || !transport->isRunning()) co_return;
        // The interval timer starts only once the click is running, so its countdown begins with
        // the first pulse.
        startIntervalTimerIfNeeded();
        tellForeground(true);
        publishChanges({.isPlaying = true,
                 .isStarting = false,
                 .intervalRemainingSeconds = intervalRemainingSeconds(),
                 .maxDurationRemainingSeconds = maxDurationRemainingSeconds()});
        phase_ = Phase::running;
    } catch (...) {
        failure = std::current_exception();
    }
    // A stop during the start shows nothing. Otherwise, unlike song starts, a practice failure
    // also shows an error message.
    if (!failure || !run.valid()) co_return;
    log().severe(failedToStartMessage(), failure);
    stop();
    publishChanges({.errorMessage = QStringLiteral("Audio unavailable. Please check your device audio settings.")});
}

std::chrono::milliseconds LiveScreenController::intervalElapsed() const {
    return intervalStartedAt_ ? services_.scheduler->now() - *intervalStartedAt_ : std::chrono::milliseconds(0);
}

bool LiveScreenController::maxDurationReached() const {
    return intervalSettings_ && intervalStartedAt_ && intervalSettings_->maxDuration &&
           intervalElapsed() >= *intervalSettings_->maxDuration;
}

void LiveScreenController::startIntervalTimerIfNeeded() {
    // Each start restarts the countdown from zero. Without interval settings no timer runs.
    stopIntervalTimer();
    if (!intervalSettings_) return;
    intervalStartedAt_ = services_.scheduler->now();
    completedIntervals_ = 0;
    intervalFirings_ = 0;
    scheduleIntervalFiring();
}

void LiveScreenController::scheduleIntervalFiring() {
    ++intervalFirings_;
    // Each firing is due a whole second after the interval began, like the pause countdown, so
    // late firings do not drift.
    const auto due = *intervalStartedAt_ + std::chrono::seconds(intervalFirings_);
    const auto delay = std::max(std::chrono::milliseconds(0), due - services_.scheduler->now());
    const QPointer<LiveScreenController> self(this);
    intervalTimer_ = services_.scheduler->schedule(delay, [self] {
        if (!self || !self->intervalStartedAt_) return;
        self->updateIntervalCountdown();
        // A firing that led to the timer being stopped schedules no more.
        if (self->intervalStartedAt_) self->scheduleIntervalFiring();
    });
}

void LiveScreenController::stopIntervalTimer() {
    if (auto timer = std::exchange(intervalTimer_, nullptr)) timer->cancel();
    // Clearing intervalStartedAt_ makes any firing already queued return without rescheduling.
    intervalStartedAt_.reset();
    completedIntervals_ = 0;
    intervalActionDue_ = false;
}

void LiveScreenController::updateIntervalCountdown() {
    if (!intervalSettings_ || !intervalStartedAt_) return;
    const long long elapsed = intervalElapsed().count();
    const long long interval = std::chrono::duration_cast<std::chrono::milliseconds>(intervalSettings_->interval).count();
    // Example: a 30 s interval with 65 s elapsed gives 2 passed intervals.
    const long long passed = elapsed / interval;
    if (passed > completedIntervals_) {
        // Several boundaries passed at once still give one signal.
        completedIntervals_ = passed;
        // handlePracticeStep acts on intervalActionDue_ at the next bar boundary.
        intervalActionDue_ = true;
        AudioCue signal{.type = AudioCueType::intervalSignal, .volumePercent = 100};
        spawnGuarded(playCueLogged(services_.audioEngine, scaledAudioCue(signal, services_.volumeFactors().cue),
                                   std::nullopt, QStringLiteral("Failed to play interval signal.")));
    }
    // Reaching the maximum duration also makes an action due, even without a new interval.
    if (maxDurationReached()) intervalActionDue_ = true;
    publishChanges({.intervalRemainingSeconds = intervalRemainingSeconds(),
             .maxDurationRemainingSeconds = maxDurationRemainingSeconds()});
}

std::optional<int> LiveScreenController::intervalRemainingSeconds() const {
    if (!intervalSettings_ || !intervalStartedAt_) return std::nullopt;
    const long long interval = std::chrono::duration_cast<std::chrono::milliseconds>(intervalSettings_->interval).count();
    if (interval < 1) return std::nullopt;
    // Example: a 30000 ms interval with 12500 ms elapsed gives (30000 − 12500) / 1000 = 17
    // seconds.
    return static_cast<int>((interval - intervalElapsed().count() % interval) / 1000);
}

std::optional<int> LiveScreenController::maxDurationRemainingSeconds() const {
    if (!intervalSettings_ || !intervalSettings_->maxDuration || !intervalStartedAt_) return std::nullopt;
    const long long left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*intervalSettings_->maxDuration).count() -
        intervalElapsed().count();
    // The value is held at 0 once the limit has passed.
    return left < 0 ? 0 : static_cast<int>(left / 1000);
}

MetronomeClickEngineConfig LiveScreenController::steppedPracticeConfig(int bpm) const {
    const MetronomeScreenState settings = services_.practiceSettings();
    // Keeps the screen's meter and the practice subdivision and accents; only the tempo changes.
    return {bpm, state_.beatsPerBar, state_.beatUnit, settings.subdivision, settings.accentPattern};
}

void LiveScreenController::handlePracticeStep(const MetronomeBeatTick& tick, bool barChanged, LiveScreenState& next,
                                              bool& stopNow) {
    const LiveMetronomeEventResolver resolver;
    if (steppedDownbeatBar_ && tick.barIndex == *steppedDownbeatBar_) {
        // The first pulse at the stepped tempo, retuned at the last pulse before it: bar 1 again.
        steppedDownbeatBar_.reset();
        barOffset_ = tick.barIndex - 1;
        next.barIndex = 1;
        const LiveEventPair events = resolver.resolve(next.bpm, intervalSettings_);
        next.currentEvents = events.current;
        next.nextEvents = events.next;
        return;
    }
    if (barChanged) {
        const LiveEventPair events = resolver.resolve(next.bpm, intervalSettings_);
        next.currentEvents = events.current;
        next.nextEvents = events.next;
    }
    // Nothing more happens unless an interval ended or the maximum duration was reached.
    if (!intervalActionDue_ || !intervalSettings_ || !intervalStartedAt_) return;
    if (barChanged) {
        // Due since the last pulse of the bar before: the step happens here, this beat keeps its length.
        intervalActionDue_ = false;
        // At the maximum duration the metronome stops on this downbeat instead of stepping.
        if (maxDurationReached()) {
            stopNow = true;
            return;
        }
        if (!intervalSettings_->bpmStepEnabled) return;
        // The step starts from the tempo shown before this pulse.
        const int bpm = steppedBpm(state_.bpm, intervalSettings_->bpmStep);
        services_.transport->retune(steppedPracticeConfig(bpm));
        barOffset_ = tick.barIndex - 1;
        next.barIndex = 1;
        next.bpm = bpm;
        const LiveEventPair events = resolver.resolve(bpm, intervalSettings_);
        next.currentEvents = events.current;
        next.nextEvents = events.next;
        return;
    }
    // Normally the step is prepared on the bar's last pulse, so the next downbeat already plays
    // the new tempo. The branch above handles an action first seen on a downbeat.
    if (isLastPulseOfBar(tick) && intervalSettings_->bpmStepEnabled && !maxDurationReached()) {
        // Retuned here, the next downbeat is the first pulse at the new tempo, on the old grid.
        intervalActionDue_ = false;
        services_.transport->retune(steppedPracticeConfig(steppedBpm(state_.bpm, intervalSettings_->bpmStep)));
        // The next bar is marked so that its downbeat is renumbered as bar 1 in the first branch.
        steppedDownbeatBar_ = tick.barIndex + 1;
    }
}

}  // namespace orvanta
