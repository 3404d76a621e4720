/*
 * Builds and reads alternative-ending drafts. copyWith makes changed copies, and fromExisting
 * seeds a pass from the stored ending. The length text is turned into a number only when it is
 * read, so a draft can hold any typed text.
 */
#include "features/song_editor/dialogs/alternative_ending_draft.h"

#include "core/validation/whole_number.h"

#include <QUuid>

#include <algorithm>
#include <limits>

namespace orvanta {

namespace {

constexpr int maximumEndingBars = 10000;

std::optional<int> wholeIntOf(const QString& text) {
    const auto value = parseWholeNumber(text);
    // Text that parses but lies outside the int range, e.g. "3000000000", counts as no number.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

AlternativeEndingDraft AlternativeEndingDraft::copyWith(Changes changes) const {
    AlternativeEndingDraft next = *this;
    if (changes.isEnabled) next.isEnabled = *changes.isEnabled;
    if (changes.lengthText) next.lengthText = std::move(*changes.lengthText);
    if (changes.tempoChanges) next.tempoChanges = std::move(*changes.tempoChanges);
    if (changes.songEvents) next.songEvents = std::move(*changes.songEvents);
    if (changes.beatPatterns) next.beatPatterns = std::move(*changes.beatPatterns);
    return next;
}

AlternativeEndingDraft AlternativeEndingDraft::fromExisting(const std::optional<SongLoopAlternativeEnding>& ending,
                                                            int pass, const std::function<QString()>& newId) {
    // Only an ending stored for this same pass is taken over. Otherwise the pass starts without
    // one.
    if (ending && ending->repeatPass == pass)
        return {ending->id,          pass,
                true,                QString::number(ending->lengthBars),
                ending->tempoChanges, ending->songEvents,
                ending->beatPatterns};
    AlternativeEndingDraft draft;
    // Without a newId source, a random UUID without braces is used.
    draft.id = newId ? newId() : QUuid::createUuid().toString(QUuid::WithoutBraces);
    draft.repeatPass = pass;
    return draft;
}

int AlternativeEndingDraft::maximumLength() const {
    // E.g. "0" gives 1, "25000" gives 10000 and "abc" gives 1.
    return std::clamp(wholeIntOf(lengthText).value_or(1), 1, maximumEndingBars);
}

std::optional<SongLoopAlternativeEnding> AlternativeEndingDraft::toEnding() const {
    // Unlike maximumLength, there is no clamp and isEnabled is not consulted: "25000" gives a
    // 25000-bar ending.
    const auto length = wholeIntOf(lengthText);
    if (!length) return std::nullopt;
    return SongLoopAlternativeEnding{id, repeatPass, *length, tempoChanges, songEvents, beatPatterns};
}

}  // namespace orvanta
