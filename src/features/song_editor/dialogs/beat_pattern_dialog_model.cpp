/*
 * Holds the beat-pattern dialog's form state and turns it into a pattern on Save. Each setter
 * copies state_, changes it and hands it to replace(), which emits stateChanged only when
 * something differs. Typed texts are kept as typed. Their errors are set only by submitPattern,
 * which also closes the model, so a second Save, or a Save after Cancel, gives nothing.
 */
#include "features/song_editor/dialogs/beat_pattern_dialog_model.h"

#include "core/validation/int_field_check.h"
#include "core/validation/whole_number.h"
#include "features/song_editor/dialogs/beat_pattern_accents.h"

#include <QVariantMap>

#include <algorithm>
#include <climits>

namespace orvanta {

namespace {

// The song editor's limit for the pass a pattern applies to (as for End bar and Count-in bars).
constexpr int maxRepeatPass = 10000;

}  // namespace

BeatPatternDialogModel::BeatPatternDialogModel(Inputs inputs, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)),
      state_(BeatPatternDialogState::start(inputs_.initialValue,
                                           inputs_.initialValue ? 0 : beatsAt(initialBarIndex()))) {}

QString BeatPatternDialogModel::title() const {
    return editing() ? QStringLiteral("Edit beat pattern") : QStringLiteral("Add beat pattern");
}

int BeatPatternDialogModel::beatsAt(int bar) const {
    // Without a look-up, every bar has one beat.
    return inputs_.beatsPerBarAtBar ? inputs_.beatsPerBarAtBar(bar) : 1;
}

QStringList BeatPatternDialogModel::subdivisionLabels() {
    QStringList labels;
    // There is one label per enum name, in index order. chooseSubdivision uses the same count as
    // its bound.
    for (int index = 0; index < static_cast<int>(EnumNames<Subdivision>::names.size()); ++index)
        labels.append(displayLabel(static_cast<Subdivision>(index)));
    return labels;
}

QStringList BeatPatternDialogModel::chipLabels() const {
    QStringList labels;
    for (std::size_t beat = 0; beat < state_.accents.size(); ++beat)
        labels.append(QStringLiteral("Beat %1: %2").arg(beat + 1).arg(displayLabel(state_.accents[beat])));
    return labels;
}

QVariantList BeatPatternDialogModel::chips() const {
    QVariantList chips;
    const QStringList labels = chipLabels();
    for (qsizetype beat = 0; beat < labels.size(); ++beat) {
        chips.append(QVariantMap{{QStringLiteral("label"), labels[beat]},
                                 {QStringLiteral("selected"), state_.accents[beat] != AccentLevel::mute}});
    }
    return chips;
}

void BeatPatternDialogModel::replace(BeatPatternDialogState next) {
    if (next == state_) return;
    state_ = std::move(next);
    emit stateChanged();
}

void BeatPatternDialogModel::setBarIndexText(const QString& text) {
    const auto number = parseWholeNumber(text);
    // A bar beyond the int range asks for the last bar there is; the opener limits it to its bars.
    const int bar = number ? static_cast<int>(std::clamp<long long>(*number, INT_MIN, INT_MAX)) : initialBarIndex();
    auto next = state_;
    next.barIndexText = text;
    // Accents follow the bar's beat count and keep the beats already set: 4 accents and a 3-beat
    // bar keep the first three. Unreadable text falls back to the initial bar.
    next.accents = beat_pattern_accents::resized(state_.accents, beatsAt(bar));
    replace(std::move(next));
}

void BeatPatternDialogModel::setRepeatPassText(const QString& text) {
    auto next = state_;
    // Nothing is checked here. The pass text is read only on submit.
    next.repeatPassText = text;
    replace(std::move(next));
}

void BeatPatternDialogModel::chooseSubdivision(int index) {
    if (index < 0 || index >= static_cast<int>(EnumNames<Subdivision>::names.size())) return;
    auto next = state_;
    next.subdivision = static_cast<Subdivision>(index);
    replace(std::move(next));
}

void BeatPatternDialogModel::cycleAccent(int position) {
    auto next = state_;
    next.accents = beat_pattern_accents::cycled(state_.accents, position);
    replace(std::move(next));
}

std::optional<SongBarBeatPattern> BeatPatternDialogModel::submitPattern() {
    if (closed_) return std::nullopt;
    // A blank pass is allowed: it gets no error, and the pattern gets no pass.
    const bool noPass = state_.repeatPassText.trimmed().isEmpty();
    auto next = state_;
    next.barIndexError = validateIntField(state_.barIndexText, QStringLiteral("Bar index"), 1, inputs_.maximumBarIndex);
    next.repeatPassError =
        noPass ? std::nullopt : validateIntField(state_.repeatPassText, QStringLiteral("Repeat pass"), 1, maxRepeatPass);
    const bool failed = next.barIndexError || next.repeatPassError;
    // The errors go into the state before the early return, so a failed Save shows them and the
    // model stays open for another try.
    replace(std::move(next));
    if (failed) return std::nullopt;

    const std::optional<int> repeatPass = noPass ? std::nullopt : intFieldValue(state_.repeatPassText, 1, maxRepeatPass);
    SongEditorController::BeatPatternArgs args{*intFieldValue(state_.barIndexText, 1, inputs_.maximumBarIndex),
                                               state_.accents, state_.subdivision, repeatPass};
    // Editing keeps the initial item's id. Adding asks createBeatPattern for a new item, and the
    // bar value was dereferenced only after its check found no error.
    SongBarBeatPattern pattern = inputs_.initialValue
                                     ? SongBarBeatPattern{inputs_.initialValue->id, args.barIndex, std::move(args.accents),
                                                          args.subdivision, args.repeatPass}
                                     : inputs_.createBeatPattern(args);
    closed_ = true;
    return pattern;
}

bool BeatPatternDialogModel::save() {
    const auto pattern = submitPattern();
    if (!pattern) return false;
    // onSaved is optional. Without it, Save still closes the model and returns true.
    if (inputs_.onSaved) inputs_.onSaved(*pattern);
    return true;
}

// After cancel, save() returns false without checking anything.
void BeatPatternDialogModel::cancel() { closed_ = true; }

}  // namespace orvanta
