/*
 * Holds one sheet opening's export choices and duration estimate, and hands running, saving and
 * cancelling to the shared ExportController. It relays the controller's stateChanged, so every
 * state-derived property refreshes together. Estimates and saves run as guarded coroutines that
 * hold a QPointer to the sheet and check it after each await before touching the sheet. A request
 * counter lets only the newest estimate land. open clears what an earlier opening left and starts
 * the first estimate.
 */
#include "features/export/export_sheet_controller.h"

#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "features/export/export_controller.h"

#include <cmath>

namespace orvanta {

namespace {
const Logger log("ExportSheet");
}

ExportSheetController::ExportSheetController(Services services, ExportSource source, QString title, QObject* parent)
    : QObject(parent), services_(std::move(services)), source_(std::move(source)), title_(std::move(title)) {
    connect(services_.controller.get(), &ExportController::stateChanged, this, &ExportSheetController::stateChanged);
}

const ExportState& ExportSheetController::state() const { return services_.controller->state(); }

QString ExportSheetController::formatDuration(std::chrono::microseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    // Microseconds are cut to whole seconds before the split: 125.9 s gives "Duration: 2m 5s".
    return QStringLiteral("Duration: %1m %2s").arg(seconds / 60).arg(seconds % 60);
}

QString ExportSheetController::formatPercent(double progress) {
    // Truncation rounds toward zero, so 0.999 shows "99%" and only 1.0 shows "100%".
    return QString::number(static_cast<long long>(std::trunc(progress * 100.0))) + QLatin1Char('%');
}

QString ExportSheetController::durationText() const {
    if (estimate_) return formatDuration(*estimate_);
    if (estimateFailed_) return QStringLiteral("Duration unavailable");
    return QStringLiteral("Estimating duration...");
}

QString ExportSheetController::percentText() const { return formatPercent(state().progress()); }

QString ExportSheetController::view() const {
    switch (state().kind()) {
    case ExportState::Kind::Idle: return QStringLiteral("options");
    case ExportState::Kind::Running: return QStringLiteral("progress");
    case ExportState::Kind::Complete: return QStringLiteral("complete");
    case ExportState::Kind::Failed: return QStringLiteral("failed");
    }
    // Falls back to the options view for a kind outside the four cases.
    return QStringLiteral("options");
}

void ExportSheetController::setClickTrack(bool on) {
    // std::exchange stores the new value and returns the old one, so the signal fires only on a
    // real change.
    if (std::exchange(clickTrack_, on) != on) emit choicesChanged();
}

void ExportSheetController::setSongAudio(bool on) {
    if (std::exchange(songAudio_, on) != on) emit choicesChanged();
}

void ExportSheetController::setAudioCues(bool on) {
    if (std::exchange(audioCues_, on) != on) emit choicesChanged();
}

void ExportSheetController::setCountIn(bool on) {
    // Count-in is the one choice passed to the estimate, so it is the one that reloads it.
    if (std::exchange(countIn_, on) == on) return;
    emit choicesChanged();
    loadEstimate();
}

void ExportSheetController::setSplitOnManual(bool on) {
    // For a song the layout stays singleFile whatever is asked, so nothing changes and no signal
    // fires.
    const ExportMp3Layout next = on && isSetlist() ? ExportMp3Layout::cutOnManual : ExportMp3Layout::singleFile;
    if (std::exchange(layout_, next) != next) emit choicesChanged();
}

void ExportSheetController::open() {
    QPointer<ExportSheetController> self(this);
    // The zero-delay timer runs the cancel on the next loop turn. The QPointer skips it if the
    // sheet has been destroyed by then.
    openTimer_ = services_.scheduler->schedule(std::chrono::milliseconds(0), [self] {
        if (self) self->services_.controller->cancelExport();
    });
    loadEstimate();
}

void ExportSheetController::loadEstimate() {
    // The counter is bumped before the request starts, so each answer carries its own number and
    // only the latest one is applied.
    spawnGuarded(runEstimate(QPointer<ExportSheetController>(this), ++estimateRequest_));
}

QCoro::Task<void> ExportSheetController::runEstimate(QPointer<ExportSheetController> self, std::uint64_t request) {
    // The controller is copied into a local shared_ptr so it stays alive across the await even if
    // the sheet goes away.
    const std::shared_ptr<ExportController> controller = self->services_.controller;
    try {
        auto estimating = controller->estimateDuration(self->source_, self->countIn_);
        const std::chrono::microseconds duration = co_await std::move(estimating);
        // The sheet may be gone, or count-in may have changed and issued a newer request; in
        // either case this answer is dropped.
        if (!self || request != self->estimateRequest_) co_return;
        self->estimate_ = duration;
        self->estimateFailed_ = false;
    } catch (const std::exception& error) {
        // The failure is logged before the staleness check, so it is recorded even when its answer
        // is then dropped.
        log.warning(QStringLiteral("Duration estimate failed."), error);
        if (!self || request != self->estimateRequest_) co_return;
        self->estimate_.reset();
        self->estimateFailed_ = true;
    }
    // Reached only for a current answer, whether it succeeded or failed.
    emit self->estimateChanged();
}

void ExportSheetController::exportMp3() {
    // Empty state functions fall back to default mixer and metronome states.
    const AudioMixerState mixer = services_.mixerState ? services_.mixerState() : AudioMixerState{};
    const MetronomeScreenState metronome = services_.metronomeState ? services_.metronomeState() : MetronomeScreenState{};
    ExportContentOptions options;
    options.includeClickTrack = clickTrack_;
    options.includeLinkedAudio = songAudio_;
    options.includeCues = audioCues_;
    options.includeCountIn = countIn_;
    options.clickSoundSet = metronome.clickSoundSet;
    options.clickVolumePercent = mixer.metronomeVolumePercent;
    options.cueVolumePercent = mixer.cueVolumePercent;
    spawnGuarded(services_.controller->startExport(source_, title_, options, layout_));
}

void ExportSheetController::save() {
    // A second save while one is in flight is ignored.
    if (saving_) return;
    spawnGuarded(runSave(QPointer<ExportSheetController>(this)));
}

QCoro::Task<void> ExportSheetController::runSave(QPointer<ExportSheetController> self) {
    const std::shared_ptr<ExportController> controller = self->services_.controller;
    self->saving_ = true;
    emit self->savingChanged();
    try {
        auto saving = controller->saveExportedFiles();
        co_await std::move(saving);
    } catch (const std::exception& error) {
        log.severe(QStringLiteral("Save failed."), error);
        if (self) {
            // A failed save cancels the export, so the state goes back to the options, and the
            // user is told why.
            controller->cancelExport();
            emit self->transientMessage(QStringLiteral("Save failed: ") + errorText(error));
        }
    }
    // The saving flag is cleared only if the sheet still exists after the await.
    if (!self) co_return;
    self->saving_ = false;
    emit self->savingChanged();
}

void ExportSheetController::cancelExport() { services_.controller->cancelExport(); }

}  // namespace orvanta
