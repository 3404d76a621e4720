#include "core/backup/json_backup_exporter.h"

#include "core/backup/backup_json_encoder.h"

namespace orvanta {

QCoro::Task<QByteArray> JsonBackupExporter::exportJson() {
    const BackupContents contents = co_await library_.readEverything();
    const QDateTime exportedAt = now_();
    co_return BackupJsonEncoder::encode(contents, exportedAt);
}

}  // namespace orvanta
