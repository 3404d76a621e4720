#pragma once

#include "core/backup/format/backup_contents.h"

#include <QByteArray>
#include <QDateTime>

namespace orvanta {

// Writes the backup text of schema version 1: a JSON object indented by two spaces, every key
// always written in its fixed order, absent values as null. A loop that has alternative endings
// carries them under the extra key "alternativeEndings", so a backup keeps all of the user's work.
class BackupJsonEncoder {
public:
    static constexpr int schemaVersion = 1;

    static QByteArray encode(const BackupContents& contents, const QDateTime& exportedAt);
};

}  // namespace orvanta
