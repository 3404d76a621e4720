#include "core/backup/json_backup_restorer.h"

#include "core/backup/backup_reader.h"
#include "core/backup/backup_worker.h"

#include <QCoro/QCoroFuture>

#include <memory>

namespace orvanta {

QCoro::Task<void> JsonBackupRestorer::restoreJson(QByteArray bytes) {
    // Read and checked off the UI loop; nothing has been changed if this fails.
    auto reading = runOffUiLoop([bytes = std::move(bytes)] { return BackupReader::read(bytes); });
    BackupContents read = co_await reading;
    auto contents = std::make_shared<const BackupContents>(std::move(read));
    std::function<void(BackupLibraryWriter&)> body = [contents](BackupLibraryWriter& writer) {
        writer.removeEverything();
        for (const auto& song : contents->songs) {
            writer.saveSong(song);
            writer.regenerateBeatmap(song.id);
        }
        for (const auto& setlist : contents->setlists) writer.saveSetlist(setlist);
        for (const auto& preset : contents->presets) writer.savePreset(preset);
    };
    // Arguments are built outside the co_await expression: GCC 12 destroys temporaries there twice.
    auto replacing = library_.runInTransaction(std::move(body));
    co_await std::move(replacing);
}

}  // namespace orvanta
