#include "app/app_qml.h"
#include "app/qml_entries.h"
#include "app/state/file_entries.h"
#include "support/app/test_app_registry.h"
#include "support/qml/held_keys.h"
#include "support/qml/testing_fakes.h"

#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

#include <map>
#include <memory>

namespace orvanta::testing {

// Every QML test file gets a QML engine of its own and, here, a registry of its own on fakes, for
// the variant named by ORVANTA_TEST_VARIANT ("desktop" unless "mobile"). The registry is torn down
// after its engine.
class QmlTestSetup final : public QObject {
    Q_OBJECT

public slots:
    // As the start-up does: one locale, the plain controls style under the kit's controls.
    void applicationAvailable() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        exposeAppEntriesToQml();
        static HeldKeys keys;
        qmlRegisterSingletonInstance("Orvanta.Testing", 1, 0, "HeldKeys", &keys);
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        const AppVariant variant =
            qEnvironmentVariable("ORVANTA_TEST_VARIANT") == QStringLiteral("mobile") ? AppVariant::mobile
                                                                                    : AppVariant::desktop;
        auto app = std::make_shared<TestAppRegistry>(variant);
        app->registry().read(qmlEngineSlotProvider).engine = engine;
        App::attach(*engine, app->registry());
        Fakes::attach(*engine, *app);
        connect(engine, &QQmlEngine::warnings, engine, [engine](const QList<QQmlError>& warnings) {
            for (const auto& warning : warnings) Fakes::recordLoadWarning(*engine, warning.toString());
        });
        connect(engine, &QObject::destroyed, this, [app]() mutable { app.reset(); });
    }
};

}  // namespace orvanta::testing

QUICK_TEST_MAIN_WITH_SETUP(orvanta_qml_tests, orvanta::testing::QmlTestSetup)

#include "qml_test_main.moc"
