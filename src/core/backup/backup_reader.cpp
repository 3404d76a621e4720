/*
 * Decodes backup bytes with BackupJsonDecoder, then runs every song, then every setlist, then
 * every preset through its write validator; the first decode fault or refused record throws, and
 * the contents are returned only when all pass.
 */
#include "core/backup/backup_reader.h"

#include "core/backup/backup_json_decoder.h"
#include "core/validation/preset_write_validator.h"
#include "core/validation/setlist_write_validator.h"
#include "core/validation/song_write_validator.h"

namespace orvanta {

BackupContents BackupReader::read(const QByteArray& bytes) {
    BackupContents contents = BackupJsonDecoder::decode(bytes);
    const SongWriteValidator songs;
    for (const auto& song : contents.songs) songs.validate(song);
    const SetlistWriteValidator setlists;
    for (const auto& setlist : contents.setlists) setlists.validate(setlist);
    const PresetWriteValidator presets;
    for (const auto& preset : contents.presets) presets.validate(preset);
    return contents;
}

}  // namespace orvanta
