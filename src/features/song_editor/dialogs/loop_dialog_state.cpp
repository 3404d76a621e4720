/*
 * Implements the loop dialog's record operations; each reads the current record and returns a new
 * one or a derived value, changing nothing. buildAlternativeEndingDrafts makes the passes from
 * stored endings, both at the start and whenever the repeat count becomes valid.
 * resolvedAlternativeEndings turns the enabled drafts back into endings, and validate produces the
 * messages Save shows. alternativeEndingConfigAtBar combines the song's tempo map at the loop
 * start with the ending's own tempo changes.
 */
#include "features/song_editor/dialogs/loop_dialog_state.h"

#include "core/errors/orvanta_error.h"
#include "core/timing/tempo_map_evaluator.h"
#include "core/validation/int_field_check.h"
#include "core/validation/whole_number.h"

#include <algorithm>

namespace orvanta {

namespace {

// The highest repeat count accepted, both when rebuilding passes and at Save.
constexpr int maximumRepeatCount = 9999;
// The highest ending length accepted at Save.
constexpr int maximumEndingBars = 10000;

}  // namespace

// Adding leaves the bar fields empty, keeps the default count text "2" and builds three passes to
// match it.
LoopDialogState LoopDialogState::start(const std::optional<SongLoop>& initial, const NewId& newId) {
    LoopDialogState state;
    if (initial) {
        state.startBarText = QString::number(initial->startBar);
        state.endBarText = QString::number(initial->endBar);
        state.repeatCountText = QString::number(initial->repeatCount);
    }
    state.alternativeEndings = buildAlternativeEndingDrafts(initial ? initial->alternativeEndings
                                                                    : std::vector<SongLoopAlternativeEnding>{},
                                                            initial ? initial->repeatCount : 2, newId);
    return state;
}

// A negative count is treated as 0, so pass 1 always exists. A count of 2 gives passes 1, 2 and 3;
// an ending stored for pass 5 is dropped, and only the first ending stored for a pass is used. A
// pass without an ending gets a draft built from no value.
std::vector<AlternativeEndingDraft> LoopDialogState::buildAlternativeEndingDrafts(
    const std::vector<SongLoopAlternativeEnding>& endings, int repeatCount, const NewId& newId) {
    std::vector<AlternativeEndingDraft> drafts;
    const int passes = std::max(repeatCount, 0) + 1;
    drafts.reserve(static_cast<std::size_t>(passes));
    for (int pass = 1; pass <= passes; ++pass) {
        const auto first = std::find_if(endings.begin(), endings.end(),
                                        [pass](const auto& ending) { return ending.repeatPass == pass; });
        drafts.push_back(AlternativeEndingDraft::fromExisting(
            first == endings.end() ? std::nullopt : std::optional(*first), pass, newId));
    }
    return drafts;
}

// Disabled drafts are skipped; a single enabled draft whose toEnding fails makes the whole result
// none rather than a partial list.
std::optional<std::vector<SongLoopAlternativeEnding>> LoopDialogState::resolvedAlternativeEndings() const {
    std::vector<SongLoopAlternativeEnding> endings;
    for (const auto& draft : alternativeEndings) {
        if (!draft.isEnabled) continue;
        auto ending = draft.toEnding();
        if (!ending) return std::nullopt;
        endings.push_back(std::move(*ending));
    }
    return endings;
}

const AlternativeEndingDraft* LoopDialogState::draftForPass(int pass) const {
    const auto it = std::find_if(alternativeEndings.begin(), alternativeEndings.end(),
                                 [pass](const auto& draft) { return draft.repeatPass == pass; });
    return it == alternativeEndings.end() ? nullptr : &*it;
}

// With no song range (endBar below 1), the song's start values are used. Otherwise the start text,
// or 1 when it is not a whole number, is clamped into 1 .. endBar and the tempo map is read there;
// start text "40" in a 32-bar song reads bar 32. The ending's changes, ordered by bar, then apply
// up to the clamped bar, and the last one at or before it wins.
AlternativeEndingConfig LoopDialogState::alternativeEndingConfigAtBar(const Song& song,
                                                                      const AlternativeEndingDraft& draft,
                                                                      int bar) const {
    AlternativeEndingConfig config{song.startBpm, song.beatsPerBar, song.beatUnit};
    if (song.endBar >= 1) {
        const auto parsed = parseWholeNumber(startBarText);
        const int loopStart = static_cast<int>(std::clamp<long long>(parsed.value_or(1), 1, song.endBar));
        try {
            const auto base = TempoMapEvaluator().resolveAtBar(song, loopStart);
            config = {base.bpm, base.beatsPerBar, base.beatUnit};
        } catch (const ArgumentError&) {
            // A tempo change outside the song: the song's own start values serve.
        }
    }
    const int endingBar = std::clamp(bar, 1, draft.maximumLength());
    for (const auto& change : sortedByBar(draft.tempoChanges)) {
        if (change.barIndex > endingBar) break;
        config = {change.bpm, change.beatsPerBar, change.beatUnit};
    }
    return config;
}

// A count outside 1 .. 9999, or text that is not a number, changes only the text. A valid count
// rebuilds from the resolved enabled endings, so disabled passes lose their contents. The thrown
// error carries the first unreadable length text.
LoopDialogState LoopDialogState::withRepeatCountText(const QString& text, const NewId& newId) const {
    LoopDialogState next = *this;
    next.repeatCountText = text;
    const auto count = intFieldValue(text, 1, maximumRepeatCount);
    if (!count) return next;
    const auto endings = resolvedAlternativeEndings();
    if (!endings) {
        const auto unreadable = std::find_if(alternativeEndings.begin(), alternativeEndings.end(),
                                             [](const auto& draft) { return draft.isEnabled && !draft.toEnding(); });
        throw ArgumentError(QStringLiteral("Ending bars"), QStringLiteral("is not a whole number"),
                            unreadable == alternativeEndings.end() ? QString() : unreadable->lengthText);
    }
    next.alternativeEndings = buildAlternativeEndingDrafts(*endings, *count, newId);
    return next;
}

// Only the first draft of the pass is changed; with no match, the copy is identical to this
// record.
LoopDialogState LoopDialogState::withDraft(
    int pass, const std::function<AlternativeEndingDraft(AlternativeEndingDraft)>& change) const {
    LoopDialogState next = *this;
    for (auto& draft : next.alternativeEndings) {
        if (draft.repeatPass != pass) continue;
        draft = change(std::move(draft));
        break;
    }
    return next;
}

// The end-before-start check runs only when the end bar passed its own range check, and it needs
// the start text to parse, even if the start is out of range. Disabled passes are never checked.
// The errors are returned whole, so older messages do not survive.
LoopDialogFieldErrors LoopDialogState::validate(int maximumBarIndex) const {
    LoopDialogFieldErrors errors;
    errors.startBar = validateIntField(startBarText, QStringLiteral("Start bar"), 1, maximumBarIndex);
    errors.endBar = validateIntField(endBarText, QStringLiteral("End bar"), 1, maximumBarIndex);
    if (!errors.endBar) {
        const auto start = parseWholeNumber(startBarText);
        const auto end = parseWholeNumber(endBarText);
        if (start && end && *end < *start)
            errors.endBar = QStringLiteral("End bar must be greater than or equal to start bar");
    }
    errors.repeatCount = validateIntField(repeatCountText, QStringLiteral("Repeat count"), 1, maximumRepeatCount);
    for (const auto& draft : alternativeEndings) {
        if (!draft.isEnabled) continue;
        if (auto message = validateIntField(draft.lengthText, QStringLiteral("Ending bars"), 1, maximumEndingBars))
            errors.endingLength.emplace(draft.repeatPass, *message);
    }
    return errors;
}

}  // namespace orvanta
