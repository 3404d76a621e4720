/*
 * Checks on a worker thread that the picked path names a regular file, then has the storage copy
 * it and returns the copy's path with the picked name.
 */
#include "core/files/linked_audio_import_service.h"

#include "core/errors/orvanta_error.h"
#include "core/files/regular_file.h"
#include "core/files/run_on_worker.h"

namespace orvanta {

QCoro::Task<PickedLinkedAudioFile> CopyingLinkedAudioImportService::importPickedAudioFile(PickedLinkedAudioFile picked) {
    auto check = [path = picked.path] { return isRegularFile(path); };
    const bool exists = co_await runOnWorker(std::move(check));
    // A missing picked file throws before any copy is made.
    if (!exists)
        throw StateError(QStringLiteral("Picked audio file does not exist: %1").arg(picked.path));
    const QString copy = co_await storage_.copyToStorage(picked.path, picked.name);
    co_return PickedLinkedAudioFile{copy, picked.name};
}

}  // namespace orvanta
