/*
 * Builds the file-handling services: a slot for the QML engine, native file dialogs made in that
 * engine, and linked-audio storage, import, picking and path repair over the per-user folders. It
 * also builds an export file service chosen by app variant. The start-up must put the engine into
 * qmlEngineSlotProvider before anything reads the dialogs, the picker or the export file service.
 * Otherwise building them throws StateError.
 */
#include "app/state/file_entries.h"

#include "app/registry/registry.h"
#include "app/state/app_variant.h"
#include "core/errors/orvanta_error.h"
#include "core/export/ios_export_file_service.h"
#include "core/files/app_linked_audio_file_storage.h"
#include "core/files/qt_file_dialog_service.h"

#include <QGuiApplication>
#include <QWindow>

namespace orvanta {

const Provider<QmlEngineSlot> qmlEngineSlotProvider{QStringLiteral("qmlEngineSlotProvider"),
                                                    [](Registry&) { return std::make_shared<QmlEngineSlot>(); }};

const Provider<FileDialogService> fileDialogServiceProvider{
    QStringLiteral("fileDialogServiceProvider"), [](Registry& registry) {
        // A QPointer becomes null once its engine is destroyed, so a destroyed engine fails the
        // same way as one that was never handed over.
        QQmlEngine* engine = registry.read(qmlEngineSlotProvider).engine;
        if (!engine) throw StateError(QStringLiteral("File dialogs need the application's QML engine."));
        // The window is looked up when the service calls this getter, not now, so it sees windows
        // opened later. With no top-level window it gives nullptr.
        return std::make_shared<QtFileDialogService>(*engine, [] {
            const auto windows = QGuiApplication::topLevelWindows();
            return windows.isEmpty() ? nullptr : windows.first();
        });
    }};

const Provider<LinkedAudioStoragePathProvider> linkedAudioStoragePathProvider{
    QStringLiteral("linkedAudioStoragePathProvider"),
    [](Registry&) { return std::make_shared<SystemLinkedAudioStoragePathProvider>(); }};

// Storage, import and path repair all sit on the same storage path entry, so they agree on the
// folders.
const Provider<LinkedAudioFileStorage> linkedAudioFileStorageProvider{
    QStringLiteral("linkedAudioFileStorageProvider"), [](Registry& registry) {
        return std::make_shared<AppLinkedAudioFileStorage>(registry.read(linkedAudioStoragePathProvider));
    }};

const Provider<LinkedAudioImportService> linkedAudioImportServiceProvider{
    QStringLiteral("linkedAudioImportServiceProvider"), [](Registry& registry) {
        return std::make_shared<CopyingLinkedAudioImportService>(registry.read(linkedAudioFileStorageProvider));
    }};

const Provider<LinkedAudioPicker> linkedAudioPickerProvider{
    QStringLiteral("linkedAudioPickerProvider"), [](Registry& registry) {
        return std::make_shared<FilePickerLinkedAudioPicker>(registry.read(fileDialogServiceProvider));
    }};

const Provider<LinkedAudioPathRepairService> linkedAudioPathRepairServiceProvider{
    QStringLiteral("linkedAudioPathRepairServiceProvider"), [](Registry& registry) {
        return std::make_shared<AppLinkedAudioPathRepairService>(registry.read(linkedAudioStoragePathProvider));
    }};

const Provider<ExportFileService> exportFileServiceProvider{
    QStringLiteral("exportFileServiceProvider"), [](Registry& registry) -> std::shared_ptr<ExportFileService> {
        auto dialogs = registry.get(fileDialogServiceProvider);
        // The dialogs are fetched before the variant check, so both variants need the QML engine
        // to be handed over.
        if (registry.read(appVariantProvider) == AppVariant::mobile)
            return std::make_shared<IosExportFileService>(std::move(dialogs));
        return std::make_shared<DesktopExportFileService>(std::move(dialogs));
    }};

}  // namespace orvanta
