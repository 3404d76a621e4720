/*
 * Builds the plain display strings for the song editor's item rows, one title or subtitle per item
 * kind. Each joins its parts with a shared separator and reads only the given item and
 * displayLabel.
 */
#include "features/song_editor/song_editor_item_text.h"

#include <QStringList>

namespace orvanta {

namespace {
// Spaces on both sides keep joined parts apart, e.g. "Intro · Bar 5".
const QString separator = QStringLiteral(" · ");
}

QString SongEditorItemText::title(const SongLoop& loop) {
    // startBar 3 and endBar 8 give "Bars 3-8".
    return QStringLiteral("Bars %1-%2").arg(loop.startBar).arg(loop.endBar);
}

QString SongEditorItemText::title(const SongEvent& event) {
    return event.label + separator + QStringLiteral("Bar %1").arg(event.barIndex);
}

QString SongEditorItemText::title(const SongBarBeatPattern& pattern) {
    return QStringLiteral("Bar %1").arg(pattern.barIndex);
}

QString SongEditorItemText::subtitle(const SongLoop& loop) {
    // The count is not made singular: repeatCount 1 gives "1 repeats". Three endings add " · 3
    // alternative endings".
    QString text = QStringLiteral("%1 repeats").arg(loop.repeatCount);
    if (!loop.alternativeEndings.empty())
        text += separator + QStringLiteral("%1 alternative endings").arg(loop.alternativeEndings.size());
    return text;
}

QString SongEditorItemText::subtitle(const SongEvent& event) {
    // Without a cue, audioCueBarsBefore is not shown at all.
    if (!event.audioCue) return QStringLiteral("No audio cue");
    return displayLabel(event.audioCue->type) + separator +
           QStringLiteral("%1 bars before").arg(event.audioCueBarsBefore);
}

QString SongEditorItemText::subtitle(const SongBarBeatPattern& pattern) {
    QStringList accents;
    for (const AccentLevel level : pattern.accents) accents << displayLabel(level);
    // Accent labels are joined by single spaces after the subdivision part.
    QString text = displayLabel(pattern.subdivision) + QStringLiteral(" subdivision") + separator + accents.join(' ');
    // The pass part appears only when repeatPass holds a value.
    if (pattern.repeatPass) text += separator + QStringLiteral("Pass %1").arg(*pattern.repeatPass);
    return text;
}

QString SongEditorItemText::subtitle(const LinkedAudioFile& file) {
    return QStringLiteral("Offset %1ms").arg(file.offsetMilliseconds) + separator +
           QStringLiteral("Live playback ") +
           (file.playInLiveMode ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
}

}  // namespace orvanta
