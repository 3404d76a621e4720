#pragma once

#include "core/backup/backup_contents.h"

#include <QByteArray>

namespace orvanta {

// Everything a restore checks before it changes anything: the file decoded (format, types, ids)
// and every record passed through its write validator, songs first, then setlists, then presets.
// Touches no database, so tools can read a user's backup exactly as the restore would.
class BackupReader {
public:
    static BackupContents read(const QByteArray& bytes);
};

}  // namespace orvanta
