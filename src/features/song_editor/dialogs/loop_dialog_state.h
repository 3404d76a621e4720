#pragma once

#include "core/domain/song.h"
#include "features/song_editor/dialogs/alternative_ending_draft.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orvanta {

// The messages under the loop dialog's fields, set when Save finds a field at fault.
struct LoopDialogFieldErrors {
    std::optional<QString> startBar;
    std::optional<QString> endBar;
    std::optional<QString> repeatCount;
    std::map<int, QString> endingLength;  // by pass, only for enabled passes

    bool any() const { return startBar || endBar || repeatCount || !endingLength.empty(); }
    friend bool operator==(const LoopDialogFieldErrors&, const LoopDialogFieldErrors&) = default;
};

// Everything the loop dialog shows: the three field texts, one draft per pass 1 .. repeat count + 1
// and the custom cue files that ending event edits replaced. The dialog's model replaces it whole
// on every change; the operations here build the next record and change nothing.
struct LoopDialogState {
    QString startBarText;
    QString endBarText;
    QString repeatCountText = QStringLiteral("2");
    std::vector<AlternativeEndingDraft> alternativeEndings;
    std::vector<QString> replacedCustomFilePaths;
    LoopDialogFieldErrors errors;

    using NewId = std::function<QString()>;

    // The edited loop's values, or an empty range repeated twice; its passes from its endings.
    static LoopDialogState start(const std::optional<SongLoop>& initial, const NewId& newId);

    // One draft per pass 1 .. repeatCount + 1, from the first ending of each pass; endings of
    // other passes are left out.
    static std::vector<AlternativeEndingDraft> buildAlternativeEndingDrafts(
        const std::vector<SongLoopAlternativeEnding>& endings, int repeatCount, const NewId& newId);

    // The enabled passes as stored endings, in pass order; none when an enabled length text is not
    // a whole number.
    std::optional<std::vector<SongLoopAlternativeEnding>> resolvedAlternativeEndings() const;
    const AlternativeEndingDraft* draftForPass(int pass) const;

    // The tempo and meter at a bar of the pass's ending: the song's tempo map at the loop's start
    // bar, then the ending's own changes up to the bar.
    AlternativeEndingConfig alternativeEndingConfigAtBar(const Song& song, const AlternativeEndingDraft& draft,
                                                         int bar) const;

    // The record after the repeat count text changed: a count of 1 .. 9999 rebuilds the passes
    // (enabled passes still in range keep id, length and lists; every other pass starts afresh);
    // any other text only changes the field. Throws ArgumentError when an enabled length text is
    // not a whole number, so there is nothing to rebuild from (the caller keeps the passes).
    LoopDialogState withRepeatCountText(const QString& text, const NewId& newId) const;

    // The record with the draft of `pass` changed by `change`; the same record when there is none.
    LoopDialogState withDraft(int pass, const std::function<AlternativeEndingDraft(AlternativeEndingDraft)>& change) const;

    // The messages Save shows: the three fields within 1 .. maximumBarIndex (repeat count 1 ..
    // 9999), the end bar not below the start bar, "Ending bars" 1 .. 10000 of every enabled pass.
    LoopDialogFieldErrors validate(int maximumBarIndex) const;

    friend bool operator==(const LoopDialogState&, const LoopDialogState&) = default;
};

}  // namespace orvanta
