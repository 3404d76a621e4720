#include "core/backup/json_backup_exporter.h"

#include "core/backup/backup_json_encoder.h"
#include "core/backup/backup_worker.h"

#include <QCoro/QCoroFuture>

namespace orvanta {

QCoro::Task<QByteArray> JsonBackupExporter::exportJson() {
    BackupContents contents = co_await library_.readEverything();
    const QDateTime exportedAt = now_();
    auto encoding = runOffUiLoop([contents = std::move(contents), exportedAt] {
        return BackupJsonEncoder::encode(contents, exportedAt);
    });
    co_return co_await encoding;
}

}  // namespace orvanta
