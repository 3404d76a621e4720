/*
 * Builds a Registry for tests in which fakes replace the scheduler, audio engine, playback
 * session, device service, file dialogs and URL launcher. The database, the preferences store and
 * the linked-audio storage are real but live in the test's temporary folder. The shutdown
 * coordinator collects exit codes instead of ending the process. The extra callback runs after
 * these defaults are set; useApplicationAudio is one such callback, rebuilding the audio entries
 * from their providers' own build functions. Destruction lets worker jobs settle before the
 * registry is released.
 */
#include "support/app/test_app_registry.h"

#include "app/shutdown_coordinator.h"
#include "app/state/audio_entries.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "app/state/ui_scheduler_entry.h"
#include "app/state/url_launcher_entry.h"
#include "core/async/worker_jobs.h"
#include "core/db/database_options.h"

#include <QDir>

#include <chrono>

namespace orvanta::testing {

namespace {

// The linked-audio folders inside the test's folder.
class FolderStoragePaths final : public LinkedAudioStoragePathProvider {
public:
    explicit FolderStoragePaths(QString root) : root_(std::move(root)) {}
    QCoro::Task<QString> getApplicationSupportPath() override { co_return folder(QStringLiteral("support")); }
    QCoro::Task<QString> getApplicationDocumentsPath() override { co_return folder(QStringLiteral("documents")); }

private:
    QString folder(const QString& name) const {
        // mkpath is called on every request and succeeds when the folder already exists, so
        // callers always receive a directory that exists.
        QDir(root_).mkpath(name);
        return QDir(root_).filePath(name);
    }
    QString root_;
};

}  // namespace

TestAppRegistry::TestAppRegistry(AppVariant variant, std::function<void(RegistryOverrides&)> extra)
    : variant_(variant) {
    const QString root = folder_.path();
    RegistryOverrides overrides;
    // set stores a plain value, use hands over an object the registry already owns, and build
    // defers construction to a factory that receives the Registry.
    overrides.set(appVariantProvider, variant)
        .use(uiSchedulerProvider, scheduler)
        .use(audioEngineProvider, engine)
        .use(audioPlaybackSessionProvider, session)
        .use(audioDeviceServiceProvider, devices)
        .use(fileDialogServiceProvider, fileDialogs)
        .use(urlLauncherProvider, urls)
        .build(appDatabaseProvider,
               [root](Registry&) {
                   DatabaseOptions options;
                   // The database file sits inside this registry's own folder, so tests never
                   // share a database.
                   options.filePath = QDir(root).filePath(QStringLiteral("orvanta.sqlite"));
                   return std::make_shared<AppDatabase>(std::move(options));
               })
        .build(preferencesStoreProvider, [root](Registry&) { return std::make_shared<JsonPreferencesStore>(root); })
        .build(linkedAudioStoragePathProvider, [root](Registry&) { return std::make_shared<FolderStoragePaths>(root); })
        .build(shutdownCoordinatorProvider, [codes = exitCodes](Registry& registry) {
            return std::make_shared<ShutdownCoordinator>(registry, registry.get(uiSchedulerProvider),
                                                         [codes](int code) { codes->push_back(code); });
        });
    // Runs after every default is set, so the callback receives overrides that are already
    // complete.
    if (extra) extra(overrides);
    registry_ = std::make_unique<Registry>(std::move(overrides));
}

void TestAppRegistry::useApplicationAudio(RegistryOverrides& overrides) {
    // Each audio entry is built again from its provider's own factory, so the application's real
    // engine, session and device service are created instead of the fakes.
    overrides.build(audioEngineProvider, audioEngineProvider.build())
        .build(audioPlaybackSessionProvider, audioPlaybackSessionProvider.build())
        .build(audioDeviceServiceProvider, audioDeviceServiceProvider.build());
}

TestAppRegistry::~TestAppRegistry() {
    // What its services left on a worker (an engine's kit decodes, a preference write) hands
    // back while they still stand, as at the application's exit.
    WorkerJobs::settle(std::chrono::seconds(5));
    // The registry is released only after the settle, while the services that the jobs report back
    // to still exist.
    registry_.reset();
}

QString TestAppRegistry::preferencesFile() const {
    // The store's own file name inside the test folder, so tests can inspect or prepare the
    // preferences file.
    return QDir(folder_.path()).filePath(JsonPreferencesStore::fileName());
}

}  // namespace orvanta::testing
