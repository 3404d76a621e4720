#include "core/backup/json_backup_exporter.h"

#include "core/backup/format/backup_json_encoder.h"
#include "core/backup/format/backup_reader.h"
#include "core/files/run_on_worker.h"

#include <QCoro/QCoroFuture>

namespace orvanta {

QCoro::Task<QByteArray> JsonBackupExporter::exportJson() {
    BackupContents contents = co_await library_.readEverything();
    const QDateTime exportedAt = now_();
    auto encode = [contents = std::move(contents), exportedAt] {
        QByteArray bytes = BackupJsonEncoder::encode(contents, exportedAt);
        // A backup is only ever handed out when the restore would take it back.
        BackupReader::requireRestorable(bytes);
        return bytes;
    };
    // Off the UI loop, so a large library never stalls it.
    auto encoding = runOnWorker(std::move(encode));
    QByteArray bytes = co_await encoding;
    co_return bytes;
}

}  // namespace orvanta
