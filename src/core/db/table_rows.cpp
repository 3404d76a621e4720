/*
 * Converts ending event rows to song event rows so one event mapping can read both tables.
 */
#include "core/db/table_rows.h"

namespace orvanta {

// Copies each field across in order. songId is left empty because the ending row's parent key,
// alternativeEndingId, has no slot here.
SongEventRow toSongEventRow(const SongAlternativeEndingEventRow& row) {
    return SongEventRow{row.id,
                        QString(),
                        row.sortOrder,
                        row.barIndex,
                        row.label,
                        row.audioCueType,
                        row.audioCueVoiceText,
                        row.audioCueVoiceIdentifier,
                        row.audioCueCustomFilePath,
                        row.audioCueCustomFileDisplayName,
                        row.audioCueVolumePercent,
                        row.audioCueBarsBefore};
}

}  // namespace orvanta
