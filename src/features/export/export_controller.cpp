/*
 * Runs MP3 exports one at a time. startExport retires any current Run, makes a fresh temporary
 * folder, starts the engine, subscribes to its progress, and then awaits the Run's completion
 * future. The progress, error and end callbacks each hold a weak pointer to their Run and act only
 * while it is current_ and not over, so a superseded run publishes nothing. Retiring a run ends
 * its subscription and completion at once. Its folder moves into a Retiring entry, which
 * removeWhenStopped deletes once the engine's cancel completes. generation_ lets a startExport
 * waiting on an earlier cancel notice that it was superseded.
 */
#include "features/export/export_controller.h"

#include "app/registry/registry.h"
#include "app/state/export_entries.h"
#include "app/state/file_entries.h"
#include "app/state/shutdown_flushes.h"
#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "features/export/export_duration_estimator.h"
#include "features/export/export_output_files.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>

#include <optional>

namespace orvanta {

namespace {
const Logger log("ExportController");

const QString missingOutputMessage = QStringLiteral(
    "Export completed but the output file was not created. This may indicate an issue with the audio encoder.");
}  // namespace

// One export run: what its callbacks need, its own folder, and the signal that ends startExport.
struct ExportController::Run {
    ExportMp3Layout layout = ExportMp3Layout::singleFile;
    std::unique_ptr<QTemporaryDir> folder;
    QString stem;
    QString stamp;
    QString outputPath;
    QStringList warnings;
    std::optional<ExportRun> run;
    Subscription subscription;
    bool over = false;  // ended, failed or cancelled: nothing more is published for it
    // The promise is started in the constructor and its future is kept, so startExport can await a
    // run that any callback finishes.
    QPromise<void> completion;
    QFuture<void> completed;

    Run() {
        completion.start();
        completed = completion.future();
    }
    // The isFinished check lets failRun, finishStream and retireCurrent each call this without
    // finishing the promise twice; retireCurrent does not test over first.
    void complete() {
        if (!completed.isFinished()) completion.finish();
    }
};

// The function is static and takes a QPointer, so it still deletes the folder after the controller
// is gone. It erases its entry from retiring_ only while the controller exists.
QCoro::Task<void> ExportController::removeWhenStopped(QPointer<ExportController> self,
                                                     std::shared_ptr<Retiring> retiring) {
    if (retiring->run) {
        auto cancelling = retiring->run->cancel();
        co_await std::move(cancelling);
    }
    retiring->folder.reset();  // removes the folder with everything in it
    if (self) std::erase(self->retiring_, retiring);
}

ExportController::ExportController(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

ExportController::~ExportController() {
    // Cancelling the subscription keeps the callbacks, which capture this, from running on a
    // destroyed controller.
    if (current_) current_->subscription.cancel();
}

// Each call replaces state_ and emits stateChanged, even when the new state equals the old.
void ExportController::publish(ExportState next) {
    state_ = std::move(next);
    emit stateChanged();
}

QCoro::Task<void> ExportController::startExport(ExportSource source, QString title, ExportContentOptions options,
                                                ExportMp3Layout layout) {
    // Each call takes a new generation. A later startExport, cancelExport or shutdown raises the
    // count, so this call returns after its await if any of them ran meanwhile.
    const std::uint64_t generation = ++generation_;
    QPointer<ExportController> self(this);
    if (current_) {
        std::shared_ptr<Run> previous = current_;
        retireCurrent();
        // Nothing of the earlier run is reported once this returns; its engine has stopped.
        if (previous->run) {
            auto cancelling = previous->run->cancel();
            co_await std::move(cancelling);
        }
        if (!self || generation != generation_) co_return;
    }

    auto run = std::make_shared<Run>();
    run->layout = layout;
    const QString root = services_.temporaryRoot.isEmpty() ? QDir::tempPath() : services_.temporaryRoot;
    // QTemporaryDir replaces the trailing XXXXXX with a unique suffix, so concurrent runs never
    // share a folder.
    run->folder = std::make_unique<QTemporaryDir>(root + QStringLiteral("/orvanta-export-XXXXXX"));
    // When the folder cannot be made, no run becomes current; the failure is published directly
    // and the task ends.
    if (!run->folder->isValid()) {
        const QString reason = run->folder->errorString();
        log.severe(QStringLiteral("Could not create the export folder in %1: %2").arg(root, reason));
        publish(ExportFailed{QStringLiteral("Could not create a temporary folder for the export: ") + reason});
        co_return;
    }
    run->stem = ExportOutputFiles::stem(title);
    run->stamp = ExportOutputFiles::stamp(services_.now ? services_.now() : QDateTime::currentDateTime());
    run->outputPath = ExportOutputFiles::outputPath(run->folder->path(), run->stem, run->stamp);
    // current_ is set before the engine starts, so the callbacks' r == current_ check accepts this
    // run.
    current_ = run;
    publish(ExportRunning{0.0});

    // The callbacks hold only a weak pointer, so they do not keep a dropped Run alive.
    std::weak_ptr<Run> weak = run;
    try {
        const std::shared_ptr<IExportEngine> engine = services_.exportEngine();
        run->run = engine->exportToMp3(std::move(source), options, layout, run->outputPath,
                                       [weak](const QStringList& warnings) {
                                           if (auto r = weak.lock()) r->warnings << warnings;
                                       });
        run->subscription = run->run->progress().subscribe(
            [this, weak](const double& value) {
                auto r = weak.lock();
                // Progress from a retired or finished run is dropped.
                if (r && r == current_ && !r->over) publish(ExportRunning{value});
            },
            [this, weak](std::exception_ptr error) { failRun(weak.lock(), error); },
            [this, weak] { finishStream(weak.lock()); });
    } catch (...) {
        // A throw from the engine call or from subscribe goes through failRun, which completes the
        // run so the await below does not wait forever.
        failRun(run, std::current_exception());
    }
    QFuture<void> completed = run->completed;
    co_await completed;
}

void ExportController::failRun(const std::shared_ptr<Run>& run, std::exception_ptr error) {
    // Only the first outcome of the current run is published; later errors or ends, and those of
    // retired runs, are ignored.
    if (!run || run != current_ || run->over) return;
    run->over = true;
    log.severe(QStringLiteral("Export failed."), error);
    QString message = errorText(error);
    if (message.isEmpty()) message = QStringLiteral("Export failed.");
    publish(ExportFailed{message});
    run->complete();
}

void ExportController::finishStream(const std::shared_ptr<Run>& run) {
    if (!run || run != current_ || run->over) return;
    run->over = true;
    QStringList paths;
    // Only the cutOnManual layout looks for numbered parts through candidates. When none are
    // found, or for a single file, the planned output path is checked instead.
    if (run->layout == ExportMp3Layout::cutOnManual)
        paths = ExportOutputFiles::candidates(run->folder->path(), run->stem, run->stamp);
    if (paths.isEmpty()) paths << run->outputPath;
    QStringList missing;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (file.isFile()) {
            log.info(QStringLiteral("Output file verified: %1 (%2 bytes)").arg(path).arg(file.size()));
        } else {
            missing << path;
        }
    }
    // One missing file fails the whole export, even when the other parts exist.
    if (!missing.isEmpty()) {
        log.severe(QStringLiteral("Export stream completed but output files are missing: ") +
                   missing.join(QStringLiteral(", ")));
        publish(ExportFailed{missingOutputMessage});
    } else {
        log.info(QStringLiteral("Export complete: %1 file(s), %2 warning(s)").arg(paths.size()).arg(run->warnings.size()));
        publish(ExportComplete{paths, run->warnings});
    }
    run->complete();
}

void ExportController::retireCurrent() {
    if (!current_) return;
    // current_ is cleared first, so callbacks arriving later fail the r == current_ test.
    std::shared_ptr<Run> run = std::exchange(current_, nullptr);
    run->over = true;
    // Dropping the subscription cancels a running engine run.
    run->subscription.cancel();
    // Completing here releases a startExport that is awaiting this run.
    run->complete();
    auto retiring = std::make_shared<Retiring>();
    // The ExportRun is copied into the Retiring entry, so its cancel can still be awaited after
    // the Run is dropped.
    if (run->run) retiring->run = std::make_shared<ExportRun>(*run->run);
    retiring->folder = std::move(run->folder);
    retiring_.push_back(retiring);
    spawnGuarded(removeWhenStopped(QPointer<ExportController>(this), std::move(retiring)));
}

void ExportController::cancelExport() {
    // Raising generation_ makes a startExport still awaiting an earlier cancel return without
    // starting its run.
    ++generation_;
    retireCurrent();
    // ExportIdle is published at once, before the engine's cancel has completed.
    publish(ExportIdle{});
}

QCoro::Task<void> ExportController::saveExportedFiles() {
    const auto* complete = state_.as<ExportComplete>();
    if (!complete) co_return;
    const QStringList paths = complete->filePaths;
    // The current run is noted, so the loop stops if a cancel or a new export replaces it between
    // saves.
    const std::shared_ptr<Run> run = current_;
    const std::shared_ptr<ExportFileService> service = services_.exportFileService();
    QPointer<ExportController> self(this);
    for (const QString& path : paths) {
        const QFileInfo file(path);
        // Files are checked one at a time, so the files before a missing one have already gone to
        // the service.
        if (!file.isFile()) {
            log.warning(QStringLiteral("Export file not found: ") + path);
            publish(ExportFailed{QStringLiteral("Export file not found at ") + path});
            co_return;
        }
        log.info(QStringLiteral("Sharing export file: %1 (%2 bytes)").arg(path).arg(file.size()));
        auto saving = service->saveExportedFile(path, ExportOutputFiles::fileName(path));
        co_await std::move(saving);
        // Cancelled or replaced meanwhile: that run's files are no longer offered.
        if (!self || current_ != run) co_return;
    }
}

QCoro::Task<std::chrono::microseconds> ExportController::estimateDuration(ExportSource source, bool includeCountIn) {
    const std::shared_ptr<SongExportSourceLoader> songs = services_.songs();
    const std::shared_ptr<SetlistExportSourceLoader> setlists = services_.setlists();
    auto estimating = ExportDurationEstimator::estimate(std::move(source), includeCountIn, *songs, *setlists);
    const std::chrono::microseconds duration = co_await std::move(estimating);
    co_return duration;
}

QCoro::Task<void> ExportController::shutdown() {
    ++generation_;
    retireCurrent();
    // retiring_ is copied because each removeWhenStopped erases its own entry from it during the
    // loop.
    const auto retiring = retiring_;
    for (const auto& each : retiring) {
        auto removing = removeWhenStopped(QPointer<ExportController>(this), each);
        co_await std::move(removing);
    }
}

namespace {

// The controller is held only through a weak pointer, so the shut-down list does not keep it
// alive. When it is already gone there is nothing to wait for.
QCoro::Task<void> shutdownExport(std::weak_ptr<ExportController> weak) {
    const std::shared_ptr<ExportController> controller = weak.lock();
    if (!controller) co_return;
    auto stopping = controller->shutdown();
    co_await std::move(stopping);
}

}  // namespace

const Provider<ExportController> exportControllerProvider{
    QStringLiteral("exportControllerProvider"), [](Registry& registry) {
        // The service lambdas capture a raw Registry pointer and look the services up on each
        // call. The controller is therefore made without resolving the engine or the loaders, and
        // the registry must outlive it.
        Registry* r = &registry;
        auto controller = std::make_shared<ExportController>(ExportController::Services{
            .exportEngine = [r] { return r->get(exportEngineProvider); },
            .exportFileService = [r] { return r->get(exportFileServiceProvider); },
            .songs = [r] { return r->get(songExportSourceLoaderProvider); },
            .setlists = [r] { return r->get(setlistExportSourceLoaderProvider); },
            .now = {},
            .temporaryRoot = {},
        });
        // The shut-down list gets a task under the name "export" that runs shutdown on the
        // controller if it still exists.
        registry.read(shutdownFlushesProvider)
            .add(QStringLiteral("export"), [weak = std::weak_ptr(controller)] { return shutdownExport(weak); });
        return controller;
    }};

}  // namespace orvanta
