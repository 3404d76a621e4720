/*
 * Drives the add/edit transition step dialog. It keeps the step's own fields in a
 * TransitionStepDialogState and hands everything about the audio cue to a CueEditor, whose state
 * and message signals it re-emits as its own. Submitting checks and builds the step through
 * TransitionStepFormValidator, then closes the cue editor, passing the file path the built step
 * names. After closing, submit returns nothing. A model destroyed while still open closes the
 * editor with an empty path.
 */
#include "features/setlists/transition_step_dialog_model.h"

#include <QCoro/QCoroTask>

#include <array>

namespace orvanta {

namespace {

// The order of these arrays sets both the order of the labels and the index that chooseType and
// chooseCueType accept. Reordering one array changes both.
constexpr std::array stepTypes{SetlistTransitionStepType::countInBars, SetlistTransitionStepType::pauseTimer,
                               SetlistTransitionStepType::manual, SetlistTransitionStepType::audio};
constexpr std::array cueTypes{AudioCueType::intervalSignal, AudioCueType::maxSignal, AudioCueType::lowPulse,
                              AudioCueType::midPulse,       AudioCueType::highPulse, AudioCueType::voice,
                              AudioCueType::customFile};

CueEditor::Behaviour stepCueBehaviour() {
    return CueEditor::Behaviour{
        .loggerName = QStringLiteral("_TransitionStepDialog"),
        .noVoicesMessage = QStringLiteral("No voices available. Install a TTS engine on this device."),
        .previewFileAtCueVolume = false,
        .stopPreviewOnClose = false,
    };
}

}  // namespace

// The edited step's cue, if any, seeds the cue editor; a new step starts with no cue.
TransitionStepDialogModel::TransitionStepDialogModel(Services services, std::optional<SetlistTransitionStep> initialStep,
                                                     QObject* parent)
    : QObject(parent), services_(std::move(services)), initial_(std::move(initialStep)),
      state_(TransitionStepDialogState::start(initial_)),
      cue_({services_.engine, services_.picker, services_.importer, services_.storage, services_.previewVolume},
           stepCueBehaviour(), initial_ ? initial_->audioCue : std::nullopt) {
    connect(&cue_, &CueEditor::stateChanged, this, &TransitionStepDialogModel::stateChanged);
    connect(&cue_, &CueEditor::transientMessage, this, &TransitionStepDialogModel::transientMessage);
}

TransitionStepDialogModel::~TransitionStepDialogModel() {
    if (!closed_) closeKeeping({});
}

// An equal state emits nothing, so a no-op change causes no update.
void TransitionStepDialogModel::replace(TransitionStepDialogState next) {
    if (next == state_) return;
    state_ = std::move(next);
    emit stateChanged();
}

QStringList TransitionStepDialogModel::typeLabels() {
    QStringList labels;
    for (const auto type : stepTypes) labels.append(displayLabel(type));
    return labels;
}

QStringList TransitionStepDialogModel::cueTypeLabels() {
    QStringList labels;
    for (const auto type : cueTypes) labels.append(displayLabel(type));
    return labels;
}

void TransitionStepDialogModel::start() { cue_.startLoadingVoices(); }

// An out-of-range index is ignored. Manual and audio steps reset the value text to "0", so
// switching from count-in with "4" to manual gives "0"; other types keep what was typed.
void TransitionStepDialogModel::chooseType(int index) {
    if (index < 0 || index >= static_cast<int>(stepTypes.size())) return;
    change([&](TransitionStepDialogState& s) {
        s.type = stepTypes[static_cast<std::size_t>(index)];
        if (s.type == SetlistTransitionStepType::manual || s.type == SetlistTransitionStepType::audio)
            s.valueText = QStringLiteral("0");
    });
}

void TransitionStepDialogModel::chooseCueType(int index) {
    if (index < 0 || index >= static_cast<int>(cueTypes.size())) return;
    change([&](TransitionStepDialogState& s) { s.audioCueType = cueTypes[static_cast<std::size_t>(index)]; });
}

void TransitionStepDialogModel::setValueText(const QString& text) {
    change([&](TransitionStepDialogState& s) { s.valueText = text; });
}
void TransitionStepDialogModel::setPauseMinutesText(const QString& text) {
    change([&](TransitionStepDialogState& s) { s.pauseMinutesText = text; });
}
void TransitionStepDialogModel::setPauseSecondsText(const QString& text) {
    change([&](TransitionStepDialogState& s) { s.pauseSecondsText = text; });
}
void TransitionStepDialogModel::setVoiceText(const QString& text) { cue_.setVoiceText(text); }
void TransitionStepDialogModel::chooseVoice(int index) { cue_.chooseVoice(index); }

QCoro::Task<void> TransitionStepDialogModel::loadAvailableVoices() { return cue_.loadAvailableVoices(); }

void TransitionStepDialogModel::pickCustomFile() { cue_.pickCustomFile(); }
QCoro::Task<void> TransitionStepDialogModel::pickCustomFileNow() { return cue_.pickCustomFileNow(); }

// Starts only when voicePreviewEnabled allows it; previewVoiceNow does no such check.
void TransitionStepDialogModel::previewVoice() {
    if (voicePreviewEnabled()) cue_.previewVoice();
}
QCoro::Task<void> TransitionStepDialogModel::previewVoiceNow() { return cue_.previewVoiceNow(); }
void TransitionStepDialogModel::stopVoicePreview() { cue_.stopVoicePreview(); }

void TransitionStepDialogModel::previewCustomFile() { cue_.previewCustomFile(); }
QCoro::Task<void> TransitionStepDialogModel::previewCustomFileNow() { return cue_.previewCustomFileNow(); }
void TransitionStepDialogModel::stopCustomFilePreview() { cue_.stopCustomFilePreview(); }

// The errors are stored in the state before building, so the dialog shows them even when build
// yields nothing and the dialog stays open. On success, close receives the step's custom file
// path, or an empty string when the step names none.
std::optional<SetlistTransitionStep> TransitionStepDialogModel::submitStep() {
    if (closed_) return std::nullopt;
    const TransitionStepFieldErrors errors = TransitionStepFormValidator::check(state_, cueState());
    change([&](TransitionStepDialogState& s) { s.errors = errors; });
    auto step = TransitionStepFormValidator::build(state_, cueState(), initial_, services_.createStep);
    if (!step) return std::nullopt;
    const bool namesFile = step->audioCue && step->audioCue->customFilePath;
    closeKeeping(namesFile ? *step->audioCue->customFilePath : QString());
    return step;
}

QVariant TransitionStepDialogModel::submit() {
    auto step = submitStep();
    // Returns an empty QVariant when no step was built; requestAddStep and requestUpdateStep
    // report that as a failed save.
    return step ? QVariant::fromValue(*step) : QVariant();
}

void TransitionStepDialogModel::cancel() {
    if (!closed_) closeKeeping({});
}

void TransitionStepDialogModel::closeKeeping(const QString& kept) {
    // closed_ is set first, so a later submit, cancel or the destructor does not close the cue
    // editor again.
    closed_ = true;
    cue_.close(kept);
}

}  // namespace orvanta
