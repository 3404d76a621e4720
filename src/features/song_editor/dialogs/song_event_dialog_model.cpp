/*
 * Runs the song event dialog. The model keeps the bar, label, bars-before and cue-type fields in
 * its own state and forwards the voice, custom-file and preview work to a CueEditor, re-emitting
 * that editor's signals as its own. Each field setter goes through change(), which replaces the
 * state and signals only when the new state differs. Save checks both states, stores the field
 * errors, builds the event and, on success, closes the cue part naming the file the event keeps,
 * then hands the event to onSaved. Cancel or destruction calls close with no path instead.
 */
#include "features/song_editor/dialogs/song_event_dialog_model.h"

#include <QCoro/QCoroTask>

#include <array>

namespace orvanta {

namespace {

// The order sets the combo indices: 0 is None and i+1 is cueTypes[i]. cueTypeIndex derives the
// index from the enum's value plus one, so this order has to follow the enum's.
constexpr std::array cueTypes{AudioCueType::intervalSignal, AudioCueType::maxSignal, AudioCueType::lowPulse,
                              AudioCueType::midPulse,       AudioCueType::highPulse, AudioCueType::voice,
                              AudioCueType::customFile};

CueEditor::Behaviour eventCueBehaviour() {
    return CueEditor::Behaviour{
        .loggerName = QStringLiteral("_SongEventDialogState"),
        .noVoicesMessage = std::nullopt,  // no voices: no menu, no text
        .previewFileAtCueVolume = true,   // a cue must sound as previewed
        .stopPreviewOnClose = true,
    };
}

}  // namespace

SongEventDialogModel::SongEventDialogModel(Services services, std::optional<SongEvent> initialValue, QObject* parent)
    : QObject(parent), services_(std::move(services)), initial_(std::move(initialValue)),
      state_(SongEventDialogState::start(initial_)),
      cue_({services_.engine, services_.picker, services_.importer, services_.storage, services_.previewVolume},
           eventCueBehaviour(), initial_ ? initial_->audioCue : std::nullopt) {
    // Forwarding both signals lets the view watch only this model; any cue state change
    // re-notifies every stateChanged property here.
    connect(&cue_, &CueEditor::stateChanged, this, &SongEventDialogModel::stateChanged);
    connect(&cue_, &CueEditor::transientMessage, this, &SongEventDialogModel::transientMessage);
}

// After Save or an earlier cancel, closed_ makes this call do nothing.
SongEventDialogModel::~SongEventDialogModel() { cancel(); }

QString SongEventDialogModel::title() const {
    return editing() ? QStringLiteral("Edit song event") : QStringLiteral("Add song event");
}

int SongEventDialogModel::cueTypeIndex() const {
    if (!state_.cueType) return 0;
    // For example, the type whose enum value is 0 gives index 1, the first entry after None.
    return static_cast<int>(*state_.cueType) + 1;
}

QStringList SongEventDialogModel::cueTypeLabels() {
    QStringList labels{QStringLiteral("None")};
    for (const auto type : cueTypes) labels.append(displayLabel(type));
    return labels;
}

void SongEventDialogModel::start() { cue_.startLoadingVoices(); }

void SongEventDialogModel::setBarIndexText(const QString& text) {
    change([&](SongEventDialogState& s) { s.barIndexText = text; });
}
void SongEventDialogModel::setLabelText(const QString& text) {
    change([&](SongEventDialogState& s) { s.labelText = text; });
}
void SongEventDialogModel::setBarsBeforeText(const QString& text) {
    change([&](SongEventDialogState& s) { s.barsBeforeText = text; });
}

void SongEventDialogModel::chooseCueType(int index) {
    // Valid indices are 0..7: None plus the seven cue types. Anything else is ignored without a
    // change.
    if (index < 0 || index > static_cast<int>(cueTypes.size())) return;
    change([&](SongEventDialogState& s) {
        if (index == 0) {
            s.cueType.reset();
        } else {
            s.cueType = cueTypes[static_cast<std::size_t>(index - 1)];
        }
    });
}

void SongEventDialogModel::setVoiceText(const QString& text) { cue_.setVoiceText(text); }
void SongEventDialogModel::chooseVoice(int index) { cue_.chooseVoice(index); }

void SongEventDialogModel::pickCustomFile() { cue_.pickCustomFile(); }
void SongEventDialogModel::previewVoice() { cue_.previewVoice(); }
void SongEventDialogModel::stopVoicePreview() { cue_.stopVoicePreview(); }
void SongEventDialogModel::previewCustomFile() { cue_.previewCustomFile(); }
void SongEventDialogModel::stopCustomFilePreview() { cue_.stopCustomFilePreview(); }

// These return the cue part's task so C++ callers can await the same work the invokable wrappers
// start without waiting.
QCoro::Task<void> SongEventDialogModel::loadAvailableVoices() { return cue_.loadAvailableVoices(); }
QCoro::Task<void> SongEventDialogModel::pickCustomFileNow() { return cue_.pickCustomFileNow(); }
QCoro::Task<void> SongEventDialogModel::previewVoiceNow() { return cue_.previewVoiceNow(); }
QCoro::Task<void> SongEventDialogModel::stopVoicePreviewNow() { return cue_.stopVoicePreviewNow(); }
QCoro::Task<void> SongEventDialogModel::previewCustomFileNow() { return cue_.previewCustomFileNow(); }
QCoro::Task<void> SongEventDialogModel::stopCustomFilePreviewNow() { return cue_.stopCustomFilePreviewNow(); }

std::optional<SongEvent> SongEventDialogModel::saveEvent() {
    // A second Save after success, or a Save after cancel, returns nothing and does not call
    // onSaved again.
    if (closed_) return std::nullopt;
    const SongEventFieldErrors errors = SongEventFormValidator::check(state_, cueState(), services_.maximumBarIndex);
    // Errors are stored even when build then succeeds, so a good Save clears earlier messages.
    change([&](SongEventDialogState& s) { s.errors = errors; });
    // build reruns the check and also fails on a custom-file cue with no file, which sets no field
    // error. A nullopt here can therefore leave every error empty.
    auto event = SongEventFormValidator::build(state_, cueState(), initial_, services_.maximumBarIndex,
                                               services_.createSongEvent);
    if (!event) return std::nullopt;
    // Marked closed before onSaved runs, so a save or cancel triggered from the callback does
    // nothing.
    closed_ = true;
    const auto& cue = event->audioCue;
    // Passes the saved cue's custom path, or an empty string when it names none. The returned
    // value is kept for an opener that may still need to delete that copy.
    keptImportedCopy_ = cue_.close(cue && cue->customFilePath ? *cue->customFilePath : QString());
    if (services_.onSaved) services_.onSaved(*event);
    return event;
}

bool SongEventDialogModel::save() { return saveEvent().has_value(); }

void SongEventDialogModel::cancel() {
    if (closed_) return;
    closed_ = true;
    cue_.close();
}

}  // namespace orvanta
