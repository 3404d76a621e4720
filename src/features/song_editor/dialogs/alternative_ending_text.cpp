/*
 * Formats the title and subtitle of each alternative-ending list row from the item's fields, using
 * displayLabel for enum values.
 */
#include "features/song_editor/dialogs/alternative_ending_text.h"

#include <QStringList>

namespace orvanta::alternative_ending_text {

QString tempoChangeTitle(const SongTempoChange& change) { return QStringLiteral("Bar %1").arg(change.barIndex); }

QString tempoChangeSubtitle(const SongTempoChange& change) {
    // Each arg() fills the lowest remaining marker, so the chain places bpm, then beats per bar,
    // then beat unit.
    return QStringLiteral("%1 BPM · %2/%3").arg(change.bpm).arg(change.beatsPerBar).arg(change.beatUnit);
}

QString songEventTitle(const SongEvent& event) {
    return QStringLiteral("%1 · Bar %2").arg(event.label).arg(event.barIndex);
}

QString songEventSubtitle(const SongEvent& event) {
    if (!event.audioCue) return QStringLiteral("No audio cue");
    return QStringLiteral("%1 · %2 bars before").arg(displayLabel(event.audioCue->type)).arg(event.audioCueBarsBefore);
}

QString beatPatternTitle(const SongBarBeatPattern& pattern) { return QStringLiteral("Bar %1").arg(pattern.barIndex); }

QString beatPatternSubtitle(const SongBarBeatPattern& pattern) {
    QStringList letters;
    for (const auto level : pattern.accents) letters << displayLabel(level);
    // The two-argument arg() fills %1 and %2 in one pass. The accents become one label per beat,
    // joined by spaces.
    QString text = QStringLiteral("%1 subdivision · %2").arg(displayLabel(pattern.subdivision), letters.join(' '));
    // The pass suffix is added only when the pattern is limited to one pass.
    if (pattern.repeatPass) text += QStringLiteral(" · Pass %1").arg(*pattern.repeatPass);
    return text;
}

}  // namespace orvanta::alternative_ending_text
