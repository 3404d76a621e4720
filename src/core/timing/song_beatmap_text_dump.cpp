/*
 * Renders a beatmap as text, one line at a time. songBeatmapTextDump walks the entries in order
 * and writes each entry's line, then its events, then its cue triggers. entryLine, eventLine and
 * cueLine each collect fields into a list and join it with single spaces. Optional fields are
 * appended only when present, so a line's field count varies.
 */
#include "core/timing/song_beatmap_text_dump.h"

#include <QStringList>

namespace orvanta {

namespace {

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// "?" marks the unset half of a pair, so beatsPerBar 3 with no beatUnit prints meter=3/?.
QString optionalNumber(const std::optional<int>& value) {
    return value ? QString::number(*value) : QStringLiteral("?");
}

// An empty pattern prints "-" so the field is never blank. Otherwise the accents' display labels
// are concatenated with no separator, for example HNNN for four beats.
QString accentsText(const std::vector<AccentLevel>& accents) {
    if (accents.empty()) return QStringLiteral("-");
    QString text;
    for (const AccentLevel accent : accents) text += displayLabel(accent);
    return text;
}

QString entryLine(const SongBeatmapEntry& entry) {
    // The index, quoted label, kind and pass always lead. The bar, loop, ending and ending-bar
    // fields follow only when set. Tempo, meter, subdivision and accents always close the line.
    QStringList parts{QString::number(entry.playbackBarIndex), quoted(entry.barLabel), enumName(entry.barKind),
                      QStringLiteral("pass=%1").arg(entry.repeatPass)};
    if (entry.notationBarIndex) parts << QStringLiteral("bar=%1").arg(*entry.notationBarIndex);
    if (entry.loopId) parts << QStringLiteral("loop=%1").arg(*entry.loopId);
    if (entry.alternativeEndingId) parts << QStringLiteral("ending=%1").arg(*entry.alternativeEndingId);
    if (entry.alternativeEndingBarIndex) parts << QStringLiteral("endingBar=%1").arg(*entry.alternativeEndingBarIndex);
    parts << QStringLiteral("tempo=%1").arg(entry.bpm) << QStringLiteral("meter=%1/%2").arg(entry.beatsPerBar).arg(entry.beatUnit)
          << QStringLiteral("subdivision=%1").arg(enumName(entry.subdivision))
          << QStringLiteral("accents=%1").arg(accentsText(entry.accentPattern));
    return parts.join(QLatin1Char(' '));
}

QString eventLine(const SongBeatmapEvent& event, const QString& entryLabel) {
    QStringList parts{QStringLiteral("  event"), enumName(event.kind), event.id, quoted(event.label)};
    // An unset event label never equals the entry's label, so it is printed as at=-.
    if (event.barLabel != entryLabel)
        parts << QStringLiteral("at=%1").arg(event.barLabel ? quoted(*event.barLabel) : QStringLiteral("-"));
    if (event.bpm) parts << QStringLiteral("tempo=%1").arg(*event.bpm);
    // The pair is printed when either half is set; the unset half shows as "?".
    if (event.beatsPerBar || event.beatUnit)
        parts << QStringLiteral("meter=%1/%2").arg(optionalNumber(event.beatsPerBar), optionalNumber(event.beatUnit));
    // Same rule as the meter: loopStartBar 1 alone prints loop=1-?.
    if (event.loopStartBar || event.loopEndBar)
        parts << QStringLiteral("loop=%1-%2").arg(optionalNumber(event.loopStartBar), optionalNumber(event.loopEndBar));
    if (event.loopIteration || event.loopTotalIterations)
        parts << QStringLiteral("iteration=%1/%2").arg(optionalNumber(event.loopIteration),
                                                       optionalNumber(event.loopTotalIterations));
    if (event.sourceBarIndex) parts << QStringLiteral("source=%1").arg(*event.sourceBarIndex);
    return parts.join(QLatin1Char(' '));
}

QString cueLine(const SongBeatmapAudioCueTrigger& trigger) {
    const AudioCue& cue = trigger.audioCue;
    // The source event id, label, source bar label, cue type and volume are always printed. The
    // voice and custom-file fields follow only when the cue has them.
    QStringList parts{QStringLiteral("  cue"), trigger.sourceEventId, quoted(trigger.label),
                      QStringLiteral("from"), quoted(trigger.sourceBarLabel), enumName(cue.type),
                      QStringLiteral("volume=%1").arg(cue.volumePercent)};
    if (cue.voiceText) parts << QStringLiteral("voice=%1").arg(quoted(*cue.voiceText));
    if (cue.voiceIdentifier) parts << QStringLiteral("voiceId=%1").arg(*cue.voiceIdentifier);
    if (cue.customFilePath) parts << QStringLiteral("file=%1").arg(quoted(*cue.customFilePath));
    if (cue.customFileDisplayName) parts << QStringLiteral("fileName=%1").arg(quoted(*cue.customFileDisplayName));
    return parts.join(QLatin1Char(' '));
}

}  // namespace

// Every line, the last one included, ends in '\n', and an empty beatmap gives an empty string.
QString songBeatmapTextDump(const SongBeatmap& beatmap) {
    QString dump;
    for (const SongBeatmapEntry& entry : beatmap.entries()) {
        dump += entryLine(entry) + QLatin1Char('\n');
        for (const SongBeatmapEvent& event : entry.events) dump += eventLine(event, entry.barLabel) + QLatin1Char('\n');
        for (const SongBeatmapAudioCueTrigger& trigger : entry.audioCueTriggers) dump += cueLine(trigger) + QLatin1Char('\n');
    }
    return dump;
}

}  // namespace orvanta
