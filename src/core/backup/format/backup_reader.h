#pragma once

#include "core/backup/format/backup_contents.h"

#include <QByteArray>

namespace orvanta {

// Everything a restore checks before it changes anything: the file decoded (format, types, ids)
// and every record passed through its write validator, songs first, then setlists, then presets.
// Touches no database, so tools can read a user's backup exactly as the restore would.
class BackupReader {
public:
    static BackupContents read(const QByteArray& bytes);

    // The same checks over a backup about to be written: a FormatError whose text names the first
    // record the restore would refuse, then the restore's own error text.
    static void requireRestorable(const QByteArray& bytes);
};

}  // namespace orvanta
