/*
 * Exposes the song tempo field's limits and conversions to QML as static calls, each passing
 * straight through to song_tempo_field.
 */
#include "features/song_editor/screen/song_tempo_field_rules.h"

#include "features/song_editor/dialogs/song_tempo_field.h"

namespace orvanta {

int SongTempoFieldRules::minimum() { return song_tempo_field::minimum; }
int SongTempoFieldRules::maximum() { return song_tempo_field::maximum; }
// A text that reports no tempo comes back as -1, because QML receives a plain int here.
int SongTempoFieldRules::reportedTempo(const QString& text) { return song_tempo_field::reportedTempo(text).value_or(-1); }
int SongTempoFieldRules::steppedTempo(int current, int step) { return song_tempo_field::steppedTempo(current, step); }
int SongTempoFieldRules::sliderTempo(double value) { return song_tempo_field::sliderTempo(value); }

}  // namespace orvanta
