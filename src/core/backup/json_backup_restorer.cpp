#include "core/backup/json_backup_restorer.h"

#include "core/backup/format/backup_reader.h"
#include "core/files/run_on_worker.h"

#include <QCoro/QCoroFuture>

#include <memory>

namespace orvanta {

QCoro::Task<void> JsonBackupRestorer::restoreJson(QByteArray bytes) {
    // Read and checked off the UI loop; nothing has been changed if this fails.
    auto read = [bytes = std::move(bytes)] { return BackupReader::read(bytes); };
    auto reading = runOnWorker(std::move(read));
    BackupContents contents = co_await reading;
    auto shared = std::make_shared<const BackupContents>(std::move(contents));
    std::function<void(BackupLibraryWriter&)> body = [shared](BackupLibraryWriter& writer) {
        writer.removeEverything();
        for (const auto& song : shared->songs) {
            writer.saveSong(song);
            writer.regenerateBeatmap(song.id);
        }
        for (const auto& setlist : shared->setlists) writer.saveSetlist(setlist);
        for (const auto& preset : shared->presets) writer.savePreset(preset);
    };
    // Arguments are built outside the co_await expression: GCC 12 destroys temporaries there twice.
    auto replacing = library_.runInTransaction(std::move(body));
    co_await std::move(replacing);
}

}  // namespace orvanta
