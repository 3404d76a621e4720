/*
 * Two entry points share one decode-then-validate path: read returns the contents and lets every
 * error through as thrown, while requireRestorable only checks and rewraps each refusal as a
 * FormatError that begins "The backup cannot be restored:". validateRecords runs songs, setlists
 * and presets in restore order and stops at the first refusal.
 */
#include "core/backup/format/backup_reader.h"

#include "core/backup/format/backup_json_decoder.h"
#include "core/errors/orvanta_error.h"
#include "core/validation/preset_write_validator.h"
#include "core/validation/setlist_write_validator.h"
#include "core/validation/song_write_validator.h"

namespace orvanta {

namespace {

// Runs every record's validator in restore order; with nameRecords, a refusal is reported with
// the record it concerns.
void validateRecords(const BackupContents& contents, bool nameRecords) {
    // Without nameRecords the validator's own error propagates unchanged; with it, e.g. a song
    // titled Intro with id s1 gives "The backup cannot be restored: song "Intro" (id s1): "
    // followed by the validator's text.
    auto check = [nameRecords](const char* kind, const QString& id, const QString& name, const auto& validate) {
        if (!nameRecords) {
            validate();
            return;
        }
        try {
            validate();
        } catch (const OrvantaError& error) {
            throw FormatError(QStringLiteral("The backup cannot be restored: %1 \"%2\" (id %3): %4")
                                  .arg(QLatin1String(kind), name, id, error.text()));
        }
    };
    const SongWriteValidator songs;
    for (const auto& song : contents.songs) check("song", song.id, song.title, [&] { songs.validate(song); });
    const SetlistWriteValidator setlists;
    for (const auto& setlist : contents.setlists)
        check("setlist", setlist.id, setlist.title, [&] { setlists.validate(setlist); });
    const PresetWriteValidator presets;
    for (const auto& preset : contents.presets)
        check("preset", preset.id, preset.name, [&] { presets.validate(preset); });
}

}  // namespace

BackupContents BackupReader::read(const QByteArray& bytes) {
    BackupContents contents = BackupJsonDecoder::decode(bytes);
    validateRecords(contents, false);
    return contents;
}

void BackupReader::requireRestorable(const QByteArray& bytes) {
    BackupContents contents;
    // Only an OrvantaError thrown by decoding is rewrapped; the decoded contents are dropped once
    // validation ends.
    try {
        contents = BackupJsonDecoder::decode(bytes);
    } catch (const OrvantaError& error) {
        throw FormatError(QStringLiteral("The backup cannot be restored: %1").arg(error.text()));
    }
    validateRecords(contents, true);
}

}  // namespace orvanta
