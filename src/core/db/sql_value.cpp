/*
 * Turns a SqlValue's variant index into a storage class name for read errors; any index past text
 * gives blob.
 */
#include "core/db/sql_value.h"

namespace orvanta {

QString storageClassName(const SqlValue& value) {
    switch (value.index()) {
    case 0: return QStringLiteral("null");
    case 1: return QStringLiteral("integer");
    case 2: return QStringLiteral("real");
    case 3: return QStringLiteral("text");
    default: return QStringLiteral("blob");
    }
}

}  // namespace orvanta
