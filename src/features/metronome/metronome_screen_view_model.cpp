/*
 * Turns the metronome page's QML calls into calls on a controller held through a QPointer, so a
 * destroyed controller reads as null and the call is dropped. Synchronous setters go through
 * guarded(), which hands the call to runGuarded. Preset operations that return a task go through
 * finish(), which spawns reportOutcome so the page's done callback gets either an empty text or
 * the error text. The option lists come from the validation limits and the Subdivision enum order.
 * The duration and tap-animation methods forward unchanged to MetronomeDurationField and
 * TapTempoButtonMotion.
 */
#include "features/metronome/metronome_screen_view_model.h"

#include "core/async/async_guard.h"
#include "core/domain/enum_names.h"
#include "core/errors/orvanta_error.h"
#include "core/validation/validation_helpers.h"
#include "features/metronome/metronome_duration_field.h"
#include "features/metronome/tap_tempo_button_motion.h"

#include <cmath>

namespace orvanta {

namespace {

// Awaits the task and reports its outcome to done, unless the page went away meanwhile.
QCoro::Task<void> reportOutcome(QCoro::Task<void> task, QPointer<MetronomeScreenViewModel> page, QJSValue done) {
    // Stays empty when the task succeeds, so done then receives an empty string.
    QString error;
    try {
        co_await std::move(task);
    } catch (...) {
        // The exception is logged and turned into text here and not rethrown, so the spawned
        // coroutine itself always ends normally.
        logUnhandledAsyncError(std::current_exception());
        error = errorText(std::current_exception());
    }
    // page was captured when the task was spawned. If the view model was destroyed while the task
    // was pending, done is skipped. A non-callable done, such as a missing QML argument, is
    // skipped as well.
    if (page && done.isCallable()) done.call({QJSValue(error)});
}

}  // namespace

MetronomeScreenViewModel::MetronomeScreenViewModel(QObject* parent) : QObject(parent) {}

// Emits only on a real change, so rebinding the same controller causes no notify loop.
void MetronomeScreenViewModel::setController(MetronomeScreenController* controller) {
    if (controller_ == controller) return;
    controller_ = controller;
    emit controllerChanged();
}

void MetronomeScreenViewModel::setPresets(MetronomePresetListModel* presets) {
    if (presets_ == presets) return;
    presets_ = presets;
    emit presetsChanged();
}

QVariantList MetronomeScreenViewModel::beatsPerBarOptions() {
    QVariantList options;
    // Lists every integer from the minimum to the maximum, both inclusive.
    for (int n = ValidationHelpers::minBeatsPerBar; n <= ValidationHelpers::maxBeatsPerBar; ++n) options << n;
    return options;
}

QVariantList MetronomeScreenViewModel::beatUnitOptions() {
    QVariantList options;
    for (const int unit : ValidationHelpers::allowedBeatUnits) options << unit;
    return options;
}

QStringList MetronomeScreenViewModel::subdivisionLabels() {
    QStringList labels;
    // Labels follow enumValues order, so the index QML picks here is the index chooseSubdivision
    // expects.
    for (const auto subdivision : enumValues<Subdivision>()) labels << displayLabel(subdivision);
    return labels;
}

int MetronomeScreenViewModel::tapPressMs() { return TapTempoButtonMotion::pressMs; }
int MetronomeScreenViewModel::tapFeedbackMs() { return TapTempoButtonMotion::feedbackMs; }

// With no controller the call is silently dropped. The inner lambda captures fn and controller_ by
// reference, so it relies on runGuarded running it before guarded returns.
template <typename Fn>
void MetronomeScreenViewModel::guarded(Fn&& fn) {
    if (!controller_) return;
    runGuarded([&] { fn(*controller_); });
}

void MetronomeScreenViewModel::changeTempo(double bpm) {
    // Rounded in double first: a slider never yields more than 320, but a caller might.
    const double rounded = std::clamp(std::round(bpm), -1e9, 1e9);
    // The clamp keeps the int cast inside int's range. For example, 119.6 becomes 120, and 5e12
    // becomes 1e9 before setBpm sees it.
    guarded([&](auto& c) { c.setBpm(static_cast<int>(rounded)); });
}

bool MetronomeScreenViewModel::tap() {
    bool detected = false;
    // detected stays false when there is no controller or when the guarded call does not complete.
    guarded([&](auto& c) { detected = c.tapTempo().has_value(); });
    return detected;
}

void MetronomeScreenViewModel::chooseBeatUnit(int beatUnit) {
    guarded([&](auto& c) { c.setBeatUnit(beatUnit); });
}

void MetronomeScreenViewModel::chooseSubdivision(int index) {
    const auto values = enumValues<Subdivision>();
    // An index equal to the enum's count, or a negative one, is ignored without calling the
    // controller.
    if (index < 0 || index >= static_cast<int>(values.size())) return;
    guarded([&](auto& c) { c.setSubdivision(values[static_cast<std::size_t>(index)]); });
}

void MetronomeScreenViewModel::chooseAccent(int beatIndex, int level) {
    const auto values = enumValues<AccentLevel>();
    // Only level is range-checked here; beatIndex reaches setAccentAt as given.
    if (level < 0 || level >= static_cast<int>(values.size())) return;
    guarded([&](auto& c) { c.setAccentAt(beatIndex, values[static_cast<std::size_t>(level)]); });
}

void MetronomeScreenViewModel::applyPreset(const QString& id) {
    if (!presets_) return;
    // An id unknown to the preset model, or a missing model, does nothing.
    if (const auto preset = presets_->presetWithId(id)) guarded([&](auto& c) { c.applyPreset(*preset); });
}

void MetronomeScreenViewModel::finish(QCoro::Task<void> task, QJSValue done) {
    // The QPointer is built now, so reportOutcome can tell later whether this object still exists.
    spawnGuarded(reportOutcome(std::move(task), QPointer<MetronomeScreenViewModel>(this), std::move(done)));
}

void MetronomeScreenViewModel::saveCurrentPreset(const QString& name, const QJSValue& done) {
    // Without a controller, done is never called, so the page waits with no answer.
    if (!controller_) return;
    finish(controller_->saveCurrentPreset(name), done);
}

void MetronomeScreenViewModel::renamePreset(const QString& id, const QString& name, const QJSValue& done) {
    if (!controller_ || !presets_) return;
    const auto preset = presets_->presetWithId(id);
    // An unknown id also returns without calling done.
    if (!preset) return;
    finish(controller_->renamePreset(*preset, name), done);
}

void MetronomeScreenViewModel::deletePreset(const QString& id, const QJSValue& done) {
    if (!controller_) return;
    finish(controller_->deletePreset(id), done);
}

// These stay instance Q_INVOKABLEs so QML reaches them through the page's view model. Each one
// forwards its arguments unchanged.
int MetronomeScreenViewModel::parseDuration(const QString& text) const { return MetronomeDurationField::parse(text); }
QString MetronomeScreenViewModel::minutesText(int minutes) const { return MetronomeDurationField::minutesText(minutes); }
QString MetronomeScreenViewModel::secondsText(int seconds) const { return MetronomeDurationField::secondsText(seconds); }

double MetronomeScreenViewModel::pressScale(double t) const { return TapTempoButtonMotion::pressScale(t); }
double MetronomeScreenViewModel::feedbackScale(double t, bool detected) const {
    return TapTempoButtonMotion::feedbackScale(t, detected);
}
double MetronomeScreenViewModel::feedbackOpacity(double t, bool detected) const {
    return TapTempoButtonMotion::feedbackOpacity(t, detected);
}
double MetronomeScreenViewModel::feedbackGlowBlur(bool detected) const {
    return TapTempoButtonMotion::feedbackGlowBlur(detected);
}
bool MetronomeScreenViewModel::feedbackVisible(double t) const { return TapTempoButtonMotion::feedbackVisible(t); }

}  // namespace orvanta
