#pragma once

#include "core/async/ui_scheduler.h"
#include "core/domain/metronome_preset.h"
#include "core/preferences/metronome_screen_state.h"
#include "core/timing/tap_tempo_detector.h"
#include "features/metronome/metronome_screen_view.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class IAudioEngine;
class MetronomeSettingsRepository;
class PresetRepository;
class SaveChain;

// A pending tap-tempo reset.
class TapTempoResetTask {
public:
    virtual ~TapTempoResetTask() = default;
    virtual void cancel() = 0;
};

// Starts the one-shot timer that ends a tap series after a pause.
class TapTempoResetScheduler {
public:
    virtual ~TapTempoResetScheduler() = default;
    virtual std::unique_ptr<TapTempoResetTask> schedule(std::chrono::milliseconds delay,
                                                        std::function<void()> callback) = 0;
};

// The reset as a one-shot timer of the UI loop.
class SystemTapTempoResetScheduler final : public TapTempoResetScheduler {
public:
    explicit SystemTapTempoResetScheduler(UiScheduler& scheduler) : scheduler_(scheduler) {}
    std::unique_ptr<TapTempoResetTask> schedule(std::chrono::milliseconds delay,
                                                std::function<void()> callback) override;

private:
    UiScheduler& scheduler_;
};

// The practice metronome's settings: the only writer of its MetronomeScreenState after start-up.
// Every change publishes a new record and saves the whole record through the save chain (in change
// order, never waited for; changes made while a save waits for its turn join that save); volume and
// click kit also go to the audio engine at once when it runs.
//
// QML reads `state` and calls the invokable operations; the operations that can fail or wait
// (beat unit, accent, click kit, presets) are reached through MetronomeScreenViewModel.
class MetronomeScreenController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(orvanta::MetronomeScreenView state READ view NOTIFY stateChanged)

public:
    static constexpr std::chrono::milliseconds tapTempoResetDelay{4000};

    MetronomeScreenController(IAudioEngine& engine, MetronomeSettingsRepository& settings, PresetRepository& presets,
                              TapTempoDetector& tapTempoDetector, TapTempoResetScheduler& tapTempoReset,
                              SaveChain& saves, QObject* parent = nullptr);
    // Cancels a pending tap-tempo reset.
    ~MetronomeScreenController() override;
    void cancelPendingTapTempoReset();

    const MetronomeScreenState& state() const { return state_; }
    MetronomeScreenView view() const { return view_; }
    // The interval training the live screen runs; absent while interval mode is off.
    std::optional<IntervalSettings> effectiveIntervalSettings() const { return state_.intervalSettings; }

    // Publishes the stored settings and hands volume and kit to a running engine. Failures are
    // logged and leave the defaults; nothing is saved while loading.
    QCoro::Task<void> loadPersistedSettings();

    // Clamps to 20..320. By default also ends a tap series (tap count 0); tap tempo keeps it.
    Q_INVOKABLE void setBpm(int bpm, bool clearTapTempoProgress = true);
    // Registers a tap; the detected tempo, once four taps are held, is also set.
    std::optional<TapTempoResult> tapTempo();
    // Clamps to 1..32 and fits the accent list to the new count.
    Q_INVOKABLE void setBeatsPerBar(int beatsPerBar);
    // ArgumentError "beatUnit" unless 1, 2, 4, 8, 16 or 32; nothing changes then.
    void setBeatUnit(int beatUnit);
    void setSubdivision(Subdivision subdivision);
    // ArgumentError "beatIndex" for an index outside the accent list; nothing changes then.
    void setAccentAt(int beatIndex, AccentLevel level);
    Q_INVOKABLE void setMasterVolumePercent(int percent);
    // Loads and selects the kit in a running engine first; the last of overlapping requests wins,
    // a failed load keeps the previous kit.
    QCoro::Task<void> setClickSoundSet(ClickSoundSet set);

    Q_INVOKABLE void setIntervalModeEnabled(bool enabled);
    // The interval setters do nothing while interval mode is off. Durations never go below 1 s.
    Q_INVOKABLE void setIntervalDurationMinutes(int minutes);
    Q_INVOKABLE void setIntervalDurationSeconds(int seconds);
    Q_INVOKABLE void setBpmStepEnabled(bool enabled);
    Q_INVOKABLE void incrementBpmStep();
    Q_INVOKABLE void decrementBpmStep();
    Q_INVOKABLE void setMaximumDurationEnabled(bool enabled);
    Q_INVOKABLE void setMaximumDurationMinutes(int minutes);
    Q_INVOKABLE void setMaximumDurationSeconds(int seconds);

    // ArgumentError "name" for a blank name; the repository's validator error for a refused preset.
    QCoro::Task<void> saveCurrentPreset(QString name);
    QCoro::Task<void> renamePreset(MetronomePreset preset, QString name);
    QCoro::Task<void> deletePreset(QString id);
    void applyPreset(const MetronomePreset& preset);

signals:
    void stateChanged();

private:
    void publish(MetronomeScreenState next);  // the only writer of state_
    void save();
    void publishAndSave(const MetronomeScreenState::Changes& changes);
    void clearTapTempoProgress(bool publishReset);
    void changeInterval(const std::function<IntervalSettings(IntervalSettings)>& change);

    IAudioEngine& engine_;
    MetronomeSettingsRepository& settings_;
    PresetRepository& presets_;
    TapTempoDetector& tapTempoDetector_;
    TapTempoResetScheduler& tapTempoReset_;
    SaveChain& saves_;

    MetronomeScreenState state_ = MetronomeScreenState::initial();
    MetronomeScreenView view_{state_};
    std::unique_ptr<TapTempoResetTask> pendingTapReset_;
    int clickSoundSetRequests_ = 0;
    struct PendingSave {
        MetronomeScreenState snapshot;
        bool queued = false;  // a save is in the chain and has not started yet
    };
    std::shared_ptr<PendingSave> pendingSave_ = std::make_shared<PendingSave>();
};

}  // namespace orvanta
