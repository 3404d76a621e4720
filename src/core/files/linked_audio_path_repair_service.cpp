/*
 * Finds a linked audio file whose stored path no longer names a regular file by trying up to four
 * candidate paths in the documents and linked-audio folders. Only the last component of the stored
 * path and of the display name is joined to a folder, and both file checks run on worker threads
 * so disk access does not block the loop.
 */
#include "core/files/linked_audio_path_repair_service.h"

#include "core/files/app_linked_audio_file_storage.h"
#include "core/files/regular_file.h"
#include "core/files/run_on_worker.h"

#include <QDir>
#include <QStringList>

#include <optional>

namespace orvanta {
namespace {

// The last component of a stored name, either separator, trailing separators ignored; empty
// when that is blank, "." or "..".
QString safeLastComponent(const QString& name) {
    // Trailing separators are dropped first, so "a/b/" yields "b" rather than an empty component.
    qsizetype end = name.size();
    while (end > 0 && (name[end - 1] == QLatin1Char('/') || name[end - 1] == QLatin1Char('\\'))) --end;
    const QString trimmed = name.left(end);
    // lastIndexOf gives -1 when neither separator is present, so cut + 1 is 0 and the whole
    // trimmed name is kept.
    const qsizetype cut = std::max(trimmed.lastIndexOf(QLatin1Char('/')), trimmed.lastIndexOf(QLatin1Char('\\')));
    const QString component = trimmed.mid(cut + 1);
    if (component.trimmed().isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
        return {};
    return component;
}

std::optional<QString> firstRegularFile(const QStringList& candidates) {
    for (const QString& candidate : candidates)
        if (isRegularFile(candidate)) return candidate;
    return std::nullopt;
}

}  // namespace

QCoro::Task<LinkedAudioFile> AppLinkedAudioPathRepairService::repairIfNeeded(LinkedAudioFile file) {
    auto exists = [path = file.filePath] { return isRegularFile(path); };
    const bool present = co_await runOnWorker(std::move(exists));
    if (present) co_return file;

    const QString documents = co_await paths_.getApplicationDocumentsPath();
    const QString support = co_await paths_.getApplicationSupportPath();
    QString fileName = safeLastComponent(file.filePath);
    const QString displayName = safeLastComponent(file.displayName);
    // When the stored path yields no usable component, the display name stands in; the two
    // repeated candidates then only repeat a check.
    if (fileName.isEmpty()) fileName = displayName;

    const QString linkedAudio = QDir(support).filePath(linkedAudioFolderName());
    QStringList candidates;
    for (const auto& [folder, name] : {std::pair{documents, displayName}, std::pair{documents, fileName},
                                       std::pair{linkedAudio, displayName}, std::pair{linkedAudio, fileName}}) {
        // Empty names are skipped, so with both names empty the list is empty and the record comes
        // back unchanged.
        if (!name.isEmpty()) candidates << QDir(folder).filePath(name);
    }
    auto search = [candidates] { return firstRegularFile(candidates); };
    const std::optional<QString> found = co_await runOnWorker(std::move(search));
    if (!found) co_return file;
    LinkedAudioFile repaired = file;
    repaired.filePath = *found;
    co_return repaired;
}

}  // namespace orvanta
