#pragma once

#include "core/domain/song.h"

#include <QString>

#include <algorithm>

#include <functional>
#include <optional>
#include <vector>

namespace orvanta {

// The tempo and meter in force at one bar of an alternative ending.
struct AlternativeEndingConfig {
    int bpm = 120;
    int beatsPerBar = 4;
    int beatUnit = 4;
    friend bool operator==(const AlternativeEndingConfig&, const AlternativeEndingConfig&) = default;
};

// One pass of a loop while its dialog is open: whether it has an ending, the "Ending bars" text as
// typed and the ending's three lists (bars counted from 1 inside the ending). Immutable: every
// change makes a new draft.
struct AlternativeEndingDraft {
    QString id;
    int repeatPass = 1;
    bool isEnabled = false;
    QString lengthText = QStringLiteral("1");
    std::vector<SongTempoChange> tempoChanges;
    std::vector<SongEvent> songEvents;
    std::vector<SongBarBeatPattern> beatPatterns;

    struct Changes {
        std::optional<bool> isEnabled;
        std::optional<QString> lengthText;
        std::optional<std::vector<SongTempoChange>> tempoChanges;
        std::optional<std::vector<SongEvent>> songEvents;
        std::optional<std::vector<SongBarBeatPattern>> beatPatterns;
    };
    AlternativeEndingDraft copyWith(Changes changes) const;

    // The stored ending of this pass (enabled, its id, length and lists), else a pass without an
    // ending under a new id with length "1".
    static AlternativeEndingDraft fromExisting(const std::optional<SongLoopAlternativeEnding>& ending, int pass,
                                               const std::function<QString()>& newId);

    // The length for the bar look-ups and the sub-dialogs' highest bar: the text as a whole number
    // within 1 .. 10000, 1 when it is not one (so a sub-dialog always accepts bar 1).
    int maximumLength() const;
    // The ending this draft stands for; none when the length text is not a whole number.
    std::optional<SongLoopAlternativeEnding> toEnding() const;

    friend bool operator==(const AlternativeEndingDraft&, const AlternativeEndingDraft&) = default;
};

// The ending lists are kept ordered by bar, lowest first; items of one bar keep their order.
template <typename Item>
std::vector<Item> sortedByBar(std::vector<Item> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.barIndex < b.barIndex; });
    return items;
}

}  // namespace orvanta
