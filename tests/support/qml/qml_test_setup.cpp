/*
 * Prepares the QML test run. Once per application it fixes the locale and style and registers the
 * test singletons. For each QML engine it builds a TestAppRegistry and wires App and Fakes to it.
 * It also forwards engine warnings and destroys the registry only after its engine is gone.
 */
#include "support/qml/qml_test_setup.h"

#include "app/app_qml.h"
#include "app/qml_entries.h"
#include "app/state/file_entries.h"
#include "core/async/worker_jobs.h"
#include "support/app/test_app_registry.h"
#include "support/qml/animation_clock.h"
#include "support/qml/held_keys.h"
#include "support/qml/image_cache.h"
#include "support/qml/screen_goldens.h"
#include "support/qml/testing_fakes.h"

#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>

#include <chrono>
#include <memory>

namespace orvanta::testing {

void QmlTestSetup::applicationAvailable() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    exposeAppEntriesToQml();
    // Static so each singleton outlives every engine that uses it; qmlRegisterSingletonInstance
    // does not take ownership of the instance.
    static HeldKeys keys;
    qmlRegisterSingletonInstance("Orvanta.Testing", 1, 0, "HeldKeys", &keys);
    static ScreenGoldens goldens;
    qmlRegisterSingletonInstance("Orvanta.Testing", 1, 0, "Goldens", &goldens);
    static AnimationClock clock;
    qmlRegisterSingletonInstance("Orvanta.Testing", 1, 0, "AnimationClock", &clock);
    static ImageCache images;
    qmlRegisterSingletonInstance("Orvanta.Testing", 1, 0, "ImageCache", &images);
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Any value other than "mobile", including an unset variable, selects desktop.
    const AppVariant variant = qEnvironmentVariable("ORVANTA_TEST_VARIANT") == QStringLiteral("mobile")
                                   ? AppVariant::mobile
                                   : AppVariant::desktop;
    auto app = std::make_shared<TestAppRegistry>(variant, extra_);
    app->registry().read(qmlEngineSlotProvider).engine = engine;
    App::attach(*engine, app->registry());
    Fakes::attach(*engine, *app);
    // Every warning goes to Fakes, which keeps only those reported before the file's first
    // takeLoadWarnings call.
    connect(engine, &QQmlEngine::warnings, engine, [engine](const QList<QQmlError>& warnings) {
        for (const auto& warning : warnings) Fakes::recordLoadWarning(*engine, warning.toString());
    });
    // What the file's controllers left on a worker hands back while their registry still stands.
    connect(engine, &QObject::destroyed, this, [app]() mutable {
        WorkerJobs::settle(std::chrono::seconds(5));
        app.reset();
    });
}

}  // namespace orvanta::testing
