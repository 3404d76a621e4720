/*
 * Owns the metronome page's settings record and is the only code that changes it. Each setter
 * clamps or validates its input and merges a Changes record through publish, which rebuilds the
 * view and emits stateChanged. save then queues the whole record on the shared save chain, and
 * saves that have not started yet share one PendingSave, so a run of changes costs one write. Tap
 * tempo uses the detector and a cancellable reset timer. Volume and click kit also go to an
 * initialized audio engine, and presets are built from, or applied to, the current record.
 */
#include "features/metronome/metronome_screen_controller.h"

#include "core/async/save_chain.h"
#include "core/audio/i_audio_engine.h"
#include "core/domain/enum_names.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "core/preferences/metronome_settings_repository.h"
#include "core/repositories/preset_repository.h"
#include "core/validation/validation_helpers.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <limits>

namespace orvanta {

namespace {

using H = ValidationHelpers;
using std::chrono::microseconds;
using std::chrono::seconds;

const Logger log(QStringLiteral("MetronomeScreenController"));

// Interval training needs at least a second; the setters never go below it.
constexpr microseconds minimumDuration = seconds(1);
// One cap for both the minutes and the seconds field of a duration, so a field pair never goes
// past 59:59.
constexpr int durationFieldMax = 59;

// The values interval mode starts from when it is switched on and no earlier interval settings
// exist.
IntervalSettings defaultIntervalSettings() { return IntervalSettings{seconds(60), false, 5, std::nullopt}; }
// Ten minutes, the cap used when a maximum duration is first switched on.
constexpr microseconds defaultMaximumDuration = seconds(600);

// Keeps the first entries, pads with normal, and never lets the bar start muted.
std::vector<AccentLevel> resizedAccents(std::vector<AccentLevel> accents, int count) {
    // A list that already has the right length comes back untouched, even with a muted first beat;
    // only a resized list gets the first-beat check.
    if (static_cast<int>(accents.size()) == count) return accents;
    accents.resize(static_cast<std::size_t>(count), AccentLevel::normal);
    // Example: [mute, normal, high] cut to 2 gives [mute, normal], whose first entry becomes high.
    // A count of 0 gives an empty list, which the guard skips.
    if (!accents.empty() && accents.front() == AccentLevel::mute) accents.front() = AccentLevel::high;
    return accents;
}

// Replaces the minutes and keeps the seconds. Example: 2:30 with minutes 75 gives 59:30, and 1:00
// with minutes 0 gives 0 s, which the floor raises to 1 s. Sub-second parts are dropped by the
// truncating cast.
microseconds withMinutes(microseconds duration, int minutes) {
    const auto secondsPart = std::chrono::duration_cast<seconds>(duration).count() % 60;
    return std::max<microseconds>(seconds(std::clamp(minutes, 0, durationFieldMax) * 60 + secondsPart), minimumDuration);
}

// Replaces the seconds and keeps the minutes. Example: 3:20 with 75 gives 3:59, and 0:40 with 0
// gives 0 s, which is raised to 1 s.
microseconds withSeconds(microseconds duration, int secondsValue) {
    const auto minutes = std::chrono::duration_cast<seconds>(duration).count() / 60;
    return std::max<microseconds>(seconds(minutes * 60 + std::clamp(secondsValue, 0, durationFieldMax)), minimumDuration);
}

QString enumMessage(const char* prefix, ClickSoundSet set) {
    return QString::fromLatin1(prefix) + enumText(set) + QLatin1Char('.');
}

// Adapts the UI scheduler's timer handle to the task interface; cancel goes straight to the timer.
class TimerTapTempoResetTask final : public TapTempoResetTask {
public:
    explicit TimerTapTempoResetTask(std::shared_ptr<UiTimer> timer) : timer_(std::move(timer)) {}
    void cancel() override { timer_->cancel(); }

private:
    std::shared_ptr<UiTimer> timer_;
};

}  // namespace

std::unique_ptr<TapTempoResetTask> SystemTapTempoResetScheduler::schedule(std::chrono::milliseconds delay,
                                                                          std::function<void()> callback) {
    return std::make_unique<TimerTapTempoResetTask>(scheduler_.schedule(delay, std::move(callback)));
}

MetronomeScreenController::MetronomeScreenController(IAudioEngine& engine, MetronomeSettingsRepository& settings,
                                                     PresetRepository& presets, TapTempoDetector& tapTempoDetector,
                                                     TapTempoResetScheduler& tapTempoReset, SaveChain& saves,
                                                     QObject* parent)
    : QObject(parent),
      engine_(engine),
      settings_(settings),
      presets_(presets),
      tapTempoDetector_(tapTempoDetector),
      tapTempoReset_(tapTempoReset),
      saves_(saves) {}

// Stops the timer so a reset cannot fire after destruction; the callback's QPointer check also
// covers this.
MetronomeScreenController::~MetronomeScreenController() { cancelPendingTapTempoReset(); }

// Works when no reset is pending, and leaves pendingTapReset_ empty in every case.
void MetronomeScreenController::cancelPendingTapTempoReset() {
    if (pendingTapReset_) pendingTapReset_->cancel();
    pendingTapReset_.reset();
}

// The view is rebuilt on every publish, so QML always reads values worked out from the current
// record.
void MetronomeScreenController::publish(MetronomeScreenState next) {
    state_ = std::move(next);
    view_ = MetronomeScreenView(state_);
    emit stateChanged();
}

void MetronomeScreenController::save() {
    // A save that waits for its turn takes the newest record when it starts, so a burst of changes
    // (a slider drag) queues one save rather than one per change; the record stored last is always
    // the last state.
    pendingSave_->snapshot = state_;
    // The save already waiting will read the snapshot just stored, so nothing more is queued.
    if (pendingSave_->queued) return;
    pendingSave_->queued = true;
    // The step captures only the repository and the shared PendingSave, not this, so it can still
    // run after the controller is gone.
    MetronomeSettingsRepository* repository = &settings_;
    saves_.enqueue(
        [repository, pending = pendingSave_]() {
            // Cleared as the step starts: a change made while this write is in flight queues a new
            // save rather than being lost.
            pending->queued = false;
            // A copy, because later changes overwrite pending->snapshot while this write is
            // running.
            MetronomeScreenState snapshot = pending->snapshot;
            return repository->save(std::move(snapshot));
        },
        [](std::exception_ptr error) { log.warning(QStringLiteral("Failed to persist metronome settings."), error); });
}

void MetronomeScreenController::publishAndSave(const MetronomeScreenState::Changes& changes) {
    publish(state_.copyWith(changes));
    save();
}

// QPointer is checked after each co_await, because the controller may be destroyed while a load is
// suspended.
QCoro::Task<void> MetronomeScreenController::loadPersistedSettings() {
    QPointer<MetronomeScreenController> self(this);
    try {
        MetronomeScreenState loaded = co_await settings_.load();
        if (!self) co_return;
        // A stored list that does not fit the bar is fitted before publishing, so view and engine
        // never see mismatched lengths.
        if (static_cast<int>(loaded.accentPattern.size()) != loaded.beatsPerBar) {
            log.warning(QStringLiteral("Stored accent pattern has %1 beats for %2 beats per bar; fitted to the bar.")
                            .arg(loaded.accentPattern.size())
                            .arg(loaded.beatsPerBar));
            loaded.accentPattern = resizedAccents(std::move(loaded.accentPattern), loaded.beatsPerBar);
        }
        // Publishes without saving: the record just loaded is the stored one.
        publish(loaded);
        if (!engine_.isInitialized()) co_return;
        engine_.setMasterVolume(loaded.masterVolumePercent / 100.0);
        const ClickSoundSet set = loaded.clickSoundSet;
        // A separate try, so a kit that fails to load is logged while the settings published above
        // stay in place.
        try {
            co_await engine_.loadClickSoundSet(set);
            if (!self) co_return;
            engine_.selectClickSoundSet(set);
        } catch (...) {
            log.severe(enumMessage("Failed to load persisted click sound set ", set), std::current_exception());
        }
    } catch (...) {
        // Any failure before publish leaves the initial record in place.
        log.warning(QStringLiteral("Failed to load persisted metronome settings. Using defaults."),
                    std::current_exception());
    }
}

// setBpm passes false because it sets the tap count to 0 in its own publish, which avoids a second
// publish.
void MetronomeScreenController::clearTapTempoProgress(bool publishReset) {
    cancelPendingTapTempoReset();
    tapTempoDetector_.reset();
    if (publishReset && state_.tapTempoTapCount != 0) publish(state_.copyWith({.tapTempoTapCount = 0}));
}

void MetronomeScreenController::setBpm(int bpm, bool clearTapTempoProgress) {
    const int clamped = std::clamp(bpm, H::minBpm, H::maxBpm);
    if (clearTapTempoProgress) {
        this->clearTapTempoProgress(false);
        // Clearing and the new tempo reach the view in one publish. Example: bpm 500 is clamped to
        // the maximum before the change is built.
        publishAndSave({.bpm = clamped, .tapTempoTapCount = 0});
    } else {
        publishAndSave({.bpm = clamped});
    }
}

// Each tap restarts the reset timer, so a series ends only after a full tapTempoResetDelay without
// taps. The tap count is published first; a detected tempo then goes through setBpm with clearing
// off, so the series goes on.
std::optional<TapTempoResult> MetronomeScreenController::tapTempo() {
    const auto result = tapTempoDetector_.registerTap();
    if (pendingTapReset_) pendingTapReset_->cancel();
    QPointer<MetronomeScreenController> self(this);
    pendingTapReset_ = tapTempoReset_.schedule(tapTempoResetDelay, [self] {
        if (self) self->clearTapTempoProgress(true);
    });
    publish(state_.copyWith({.tapTempoTapCount = tapTempoDetector_.tapCount()}));
    if (result) setBpm(result->bpm, false);
    return result;
}

void MetronomeScreenController::setBeatsPerBar(int beatsPerBar) {
    const int count = std::clamp(beatsPerBar, H::minBeatsPerBar, H::maxBeatsPerBar);
    // Beat count and accent list change in one record, so their lengths always match after this
    // call.
    publishAndSave({.beatsPerBar = count, .accentPattern = resizedAccents(state_.accentPattern, count)});
}

void MetronomeScreenController::setBeatUnit(int beatUnit) {
    // Throws before any change, so a refused unit leaves state and storage as they were.
    H::requireBeatUnit(beatUnit, QStringLiteral("beatUnit"));
    publishAndSave({.beatUnit = beatUnit});
}

void MetronomeScreenController::setSubdivision(Subdivision subdivision) { publishAndSave({.subdivision = subdivision}); }

void MetronomeScreenController::setAccentAt(int beatIndex, AccentLevel level) {
    const auto length = static_cast<int>(state_.accentPattern.size());
    if (beatIndex < 0 || beatIndex >= length)
        throw ArgumentError(QStringLiteral("beatIndex"), QStringLiteral("Index out of range (length %1)").arg(length),
                            beatIndex);
    auto accents = state_.accentPattern;
    accents[static_cast<std::size_t>(beatIndex)] = level;
    publishAndSave({.accentPattern = std::move(accents)});
}

void MetronomeScreenController::setMasterVolumePercent(int percent) {
    const int clamped = std::clamp(percent, H::minVolumePercent, H::maxVolumePercent);
    // The engine takes a fraction: for example 80 percent becomes 0.8. The value is clamped before
    // it is sent.
    if (engine_.isInitialized()) engine_.setMasterVolume(clamped / 100.0);
    publishAndSave({.masterVolumePercent = clamped});
}

QCoro::Task<void> MetronomeScreenController::setClickSoundSet(ClickSoundSet set) {
    // Each call takes a new number, even when the engine is not initialized, so every older load
    // still in flight is dropped. Example: calls A(1) then B(2); if A's load ends later, 1 != 2
    // and A neither selects nor saves.
    const int request = ++clickSoundSetRequests_;
    if (!engine_.isInitialized()) {
        publishAndSave({.clickSoundSet = set});
        co_return;
    }
    QPointer<MetronomeScreenController> self(this);
    try {
        co_await engine_.loadClickSoundSet(set);
        if (!self || request != clickSoundSetRequests_) co_return;
        engine_.selectClickSoundSet(set);
    } catch (...) {
        // Only the newest request logs a failure; in every failure case the record keeps the
        // previous kit.
        if (self && request == clickSoundSetRequests_)
            log.severe(enumMessage("Failed to load click sound set ", set), std::current_exception());
        co_return;
    }
    // Saved only after the engine has selected the kit, so the record never names a kit that
    // failed to load.
    publishAndSave({.clickSoundSet = set});
}

void MetronomeScreenController::setIntervalModeEnabled(bool enabled) {
    // Switching on again restores interval settings still in the record, or else the defaults;
    // switching off clears them through the flag.
    if (enabled)
        publishAndSave({.intervalSettings = state_.intervalSettings.value_or(defaultIntervalSettings())});
    else
        publishAndSave({.clearIntervalSettings = true});
}

void MetronomeScreenController::changeInterval(const std::function<IntervalSettings(IntervalSettings)>& change) {
    // With interval mode off, every interval setter returns here and nothing is published or
    // saved.
    if (!state_.intervalSettings) return;
    publishAndSave({.intervalSettings = change(*state_.intervalSettings)});
}

void MetronomeScreenController::setIntervalDurationMinutes(int minutes) {
    changeInterval([minutes](IntervalSettings s) {
        s.interval = withMinutes(s.interval, minutes);
        return s;
    });
}

void MetronomeScreenController::setIntervalDurationSeconds(int secondsValue) {
    changeInterval([secondsValue](IntervalSettings s) {
        s.interval = withSeconds(s.interval, secondsValue);
        return s;
    });
}

void MetronomeScreenController::setBpmStepEnabled(bool enabled) {
    changeInterval([enabled](IntervalSettings s) {
        s.bpmStepEnabled = enabled;
        return s;
    });
}

void MetronomeScreenController::incrementBpmStep() {
    changeInterval([](IntervalSettings s) {
        // Stops at INT_MAX, so the increment cannot overflow.
        if (s.bpmStep < std::numeric_limits<int>::max()) ++s.bpmStep;
        return s;
    });
}

void MetronomeScreenController::decrementBpmStep() {
    changeInterval([](IntervalSettings s) {
        // Never below 1: at 1 the step stays 1.
        s.bpmStep = std::max(s.bpmStep - 1, 1);
        return s;
    });
}

void MetronomeScreenController::setMaximumDurationEnabled(bool enabled) {
    changeInterval([enabled](IntervalSettings s) {
        // Turning the cap on keeps a cap that is already set; turning it off drops it.
        if (!enabled)
            s.maxDuration.reset();
        else if (!s.maxDuration)
            s.maxDuration = defaultMaximumDuration;
        return s;
    });
}

void MetronomeScreenController::setMaximumDurationMinutes(int minutes) {
    changeInterval([minutes](IntervalSettings s) {
        // Without a cap, the minutes and seconds setters leave the settings unchanged.
        if (s.maxDuration) s.maxDuration = withMinutes(*s.maxDuration, minutes);
        return s;
    });
}

void MetronomeScreenController::setMaximumDurationSeconds(int secondsValue) {
    changeInterval([secondsValue](IntervalSettings s) {
        if (s.maxDuration) s.maxDuration = withSeconds(*s.maxDuration, secondsValue);
        return s;
    });
}

namespace {

// Returns the name with outer whitespace removed; a name that is empty after trimming throws
// ArgumentError.
QString trimmedPresetName(const QString& name) {
    QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw ArgumentError(QStringLiteral("name"), QStringLiteral("Preset name must not be empty."), name);
    return trimmed;
}

}  // namespace

QCoro::Task<void> MetronomeScreenController::saveCurrentPreset(QString name) {
    MetronomePreset preset;
    preset.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A blank name throws here, before anything is stored.
    preset.name = trimmedPresetName(name);
    preset.bpm = state_.bpm;
    preset.beatsPerBar = state_.beatsPerBar;
    preset.beatUnit = state_.beatUnit;
    preset.subdivision = state_.subdivision;
    preset.accentPattern = state_.accentPattern;
    preset.clickSoundSet = state_.clickSoundSet;
    preset.masterVolumePercent = state_.masterVolumePercent;
    preset.intervalSettings = state_.intervalSettings;
    // The id is kept, because preset is moved into the repository call.
    const QString id = preset.id;
    QPointer<MetronomeScreenController> self(this);
    // If the repository throws, the exception leaves the coroutine and the applied preset id stays
    // as it was.
    co_await presets_.savePreset(std::move(preset));
    if (!self) co_return;
    publishAndSave({.appliedPresetId = id});
}

QCoro::Task<void> MetronomeScreenController::renamePreset(MetronomePreset preset, QString name) {
    // Only the name is replaced; the rest of the passed preset, id included, goes to the
    // repository unchanged. The screen record is not touched.
    preset.name = trimmedPresetName(name);
    co_await presets_.savePreset(std::move(preset));
}

QCoro::Task<void> MetronomeScreenController::deletePreset(QString id) {
    QPointer<MetronomeScreenController> self(this);
    co_await presets_.deletePreset(id);
    // Compared after the await with the record as it is then, so only a deletion of the currently
    // applied preset clears the id.
    if (!self || state_.appliedPresetId != id) co_return;
    publishAndSave({.clearAppliedPresetId = true});
}

void MetronomeScreenController::applyPreset(const MetronomePreset& preset) {
    // A preset restores what was saved, interval mode off included. A stored preset may hold fewer
    // accents than beats (the validator allows it): the bar is filled up as everywhere else.
    MetronomeScreenState::Changes changes{
        .bpm = preset.bpm,
        .beatsPerBar = preset.beatsPerBar,
        .beatUnit = preset.beatUnit,
        .subdivision = preset.subdivision,
        .clickSoundSet = preset.clickSoundSet,
        .masterVolumePercent = preset.masterVolumePercent,
        .accentPattern = resizedAccents(preset.accentPattern, preset.beatsPerBar),
        .intervalSettings = preset.intervalSettings,
        .appliedPresetId = preset.id,
        .clearIntervalSettings = !preset.intervalSettings,
    };
    // All preset fields arrive in one publish and one save.
    publishAndSave(changes);
}

}  // namespace orvanta
