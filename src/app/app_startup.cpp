#include "app/app_startup.h"

#include "app/app_logging.h"
#include "app/app_qml.h"
#include "app/orvanta_application.h"
#include "app/qml_entries.h"
#include "app/registry/registry.h"
#include "app/root_controller.h"
#include "app/shutdown_coordinator.h"
#include "app/state/app_variant.h"
#include "app/state/file_entries.h"
#include "app/termination_signals.h"
#include "core/async/worker_jobs.h"
#include "core/logging/logger.h"
#include "core/widgets/kit_fonts.h"
#include "features/settings/screen/desktop_update_dialog_host.h"

#include <QFile>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include <chrono>

namespace orvanta {

namespace {

const Logger log(QStringLiteral("DesktopMain"));
constexpr std::chrono::seconds kWorkerSettleTimeout(2);

QUrl defaultRootUrl() {
    const QString shell = QStringLiteral(":/qt/qml/Orvanta/Shell/Main.qml");
    if (QFile::exists(shell)) return QUrl(QStringLiteral("qrc") + shell);
    return QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/App/qml/FrameRoot.qml"));
}

QUrl rootUrlFromArguments(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--root"));
    if (at < 0 || at + 1 >= arguments.size()) return {};
    return QUrl::fromUserInput(arguments.at(at + 1));
}

}  // namespace

int runOrvanta(int argc, char** argv, StartupOptions options) {
    initializeAppLogging();
    OrvantaApplication application(argc, argv);
    application.setOrganizationName(QStringLiteral("Orvanta"));
    application.setApplicationName(QStringLiteral("Orvanta"));
    // One locale for every number and date the screens format, whatever the system's is.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The controls are the kit's own; the window and popups use the plain style under them.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    loadKitFonts();

    Registry registry(RegistryOverrides().set(appVariantProvider, AppVariant::desktop));
    exposeAppEntriesToQml();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    installUiToolkitErrorHandler(engine);
    registry.read(qmlEngineSlotProvider).engine = &engine;
    App::attach(engine, registry);

    TerminationSignals terminationSignals(
        [&registry](int) { registry.read(shutdownCoordinatorProvider).requestShutdownAndExit(); });

    registry.read(rootControllerProvider).setUpdateDialogHost(&registry.read(desktopUpdateDialogHostProvider));

    QUrl root = rootUrlFromArguments(QCoreApplication::arguments());
    if (root.isEmpty()) root = options.rootUrl;
    if (root.isEmpty()) root = defaultRootUrl();
    engine.load(root);
    if (engine.rootObjects().isEmpty()) {
        log.severe(QStringLiteral("The root component could not be loaded: %1").arg(root.toString()));
        return 1;
    }
    if (options.onRootLoaded) options.onRootLoaded(registry);
    const int code = application.exec();
    // Work still out on a worker (a file deletion, a preference write, a decode) hands back while
    // everything its continuation uses still stands; a job that never comes back is named.
    if (!WorkerJobs::settle(kWorkerSettleTimeout))
        log.warning(QStringLiteral("%1 background job(s) still running at exit.").arg(WorkerJobs::outstanding()));
    return code;
}

}  // namespace orvanta
