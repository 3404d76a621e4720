#pragma once

#include "core/backup/format/backup_contents.h"

#include <QByteArray>

namespace orvanta {

// Reads the bytes of a backup file into its records, checking everything that can be
// checked without a database: valid UTF-8, JSON syntax, an object root, schema version 1,
// every key's type (120.0 is not an integer), integers that fit their field, enum names,
// and ids unique per table. The first fault raises a FormatError naming the key (an
// unknown enum name an ArgumentError naming the key). The write rules are not checked here.
class BackupJsonDecoder {
public:
    static BackupContents decode(const QByteArray& bytes);
};

}  // namespace orvanta
