#pragma once

#include "app/registry/provider.h"
#include "core/files/file_dialog_service.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/files/linked_audio_import_service.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/files/linked_audio_picker.h"
#include "core/files/linked_audio_storage_path_provider.h"
#include "core/export/export_file_service.h"

#include <QPointer>
#include <QQmlEngine>

namespace orvanta {

// The application's QML engine, handed over by the start-up before the root loads; the native
// file dialogs are made in it.
struct QmlEngineSlot {
    QPointer<QQmlEngine> engine;
};
extern const Provider<QmlEngineSlot> qmlEngineSlotProvider;

// The native dialogs in the application's QML engine; StateError when no engine was handed over.
extern const Provider<FileDialogService> fileDialogServiceProvider;

// The per-user folders (application support, documents) linked audio lives in.
extern const Provider<LinkedAudioStoragePathProvider> linkedAudioStoragePathProvider;
extern const Provider<LinkedAudioFileStorage> linkedAudioFileStorageProvider;
extern const Provider<LinkedAudioImportService> linkedAudioImportServiceProvider;
extern const Provider<LinkedAudioPicker> linkedAudioPickerProvider;
extern const Provider<LinkedAudioPathRepairService> linkedAudioPathRepairServiceProvider;

// Desktop: the save dialog "Save Export"; mobile: the stand-in for the share sheet.
extern const Provider<ExportFileService> exportFileServiceProvider;

}  // namespace orvanta
