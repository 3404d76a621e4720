#pragma once

#include "app/registry/provider.h"
#include "core/domain/export_source_loaders.h"
#include "core/export/export_file_service.h"
#include "core/export/i_export_engine.h"
#include "features/export/export_state.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace orvanta {

// Runs one MP3 export at a time for the export sheet and publishes its ExportState. Each run gets
// a private folder of its own (made in the temporary root) holding "<stem>_<stamp>.mp3" or its
// numbered parts; the folder of the previous run is deleted when a new run starts, and once the
// cancel of cancelExport has completed. Only that run's own files are ever offered for saving.
// Services are read when an operation runs, never when the controller is made.
// Logger "ExportController".
class ExportController : public QObject {
    Q_OBJECT
    Q_PROPERTY(orvanta::ExportState state READ state NOTIFY stateChanged)

public:
    struct Services {
        std::function<std::shared_ptr<IExportEngine>()> exportEngine;
        std::function<std::shared_ptr<ExportFileService>()> exportFileService;
        std::function<std::shared_ptr<SongExportSourceLoader>()> songs;
        std::function<std::shared_ptr<SetlistExportSourceLoader>()> setlists;
        std::function<QDateTime()> now;  // local time; the current time when absent
        QString temporaryRoot;           // where run folders are made; the system's temporary folder when empty
    };

    explicit ExportController(Services services, QObject* parent = nullptr);
    ~ExportController() override;

    const ExportState& state() const { return state_; }

    // Cancels an earlier run (and waits for that), then runs one export; completes when the run
    // has ended in ExportComplete or ExportFailed, or was cancelled or replaced.
    QCoro::Task<void> startExport(ExportSource source, QString title, ExportContentOptions options,
                                  ExportMp3Layout layout);
    // Stops following the current run and publishes ExportIdle; nothing of that run is reported
    // any more. Its folder goes once the engine has finished cancelling.
    Q_INVOKABLE void cancelExport();
    // Hands every file of ExportComplete to the export file service, in order; does nothing in any
    // other state. A file gone missing publishes ExportFailed "Export file not found at <path>" and
    // stops; an error of the file service propagates.
    QCoro::Task<void> saveExportedFiles();
    // The expected length of the export of source.
    QCoro::Task<std::chrono::microseconds> estimateDuration(ExportSource source, bool includeCountIn);

    // For the application's shut-down: waits for a running run to cancel and removes the folders.
    QCoro::Task<void> shutdown();

signals:
    void stateChanged();

private:
    struct Run;
    // A cancelled run whose folder waits for its engine to stop writing.
    struct Retiring {
        std::shared_ptr<ExportRun> run;
        std::unique_ptr<QTemporaryDir> folder;
    };
    static QCoro::Task<void> removeWhenStopped(QPointer<ExportController> self, std::shared_ptr<Retiring> retiring);

    void publish(ExportState next);
    void finishStream(const std::shared_ptr<Run>& run);
    void failRun(const std::shared_ptr<Run>& run, std::exception_ptr error);
    // Drops the current run: its subscription ends now, its folder after the engine's cancel.
    void retireCurrent();

    Services services_;
    ExportState state_;
    std::shared_ptr<Run> current_;
    std::vector<std::shared_ptr<Retiring>> retiring_;
    std::uint64_t generation_ = 0;                // counts startExport calls, so a superseded one stops
};

// The one export controller; the application's shut-down awaits its shutdown() ("export").
extern const Provider<ExportController> exportControllerProvider;

}  // namespace orvanta
