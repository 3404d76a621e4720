// Qt Quick Test runner for the kit's QML tests: the Basic style, the embedded fonts, the kit's
// module, a recording App singleton, and a failure for any QML warning.
#include "core/widgets/kit_fonts.h"
#include "support/qml/held_keys.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <atomic>
#include <cstdio>

// Links the widgets module's statically built QML plugin into this runner so its types can be
// imported.
Q_IMPORT_QML_PLUGIN(Orvanta_WidgetsPlugin)

namespace {

// Counts warnings from every test; main() reads the count once all tests have run. Atomic because
// Qt may call the message handler from any thread.
std::atomic<int> warnings{0};
QtMessageHandler previous = nullptr;

// Debug, info and "qt.qpa" category messages are not counted. Every message is passed on to the
// handler installed before, so its text still prints.
void failOnWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && !QByteArray(context.category).startsWith("qt.qpa")) ++warnings;
    previous(type, context, message);
}

// Stands in for the application's App singleton: records what reaches the unhandled-error handler.
class RecordingApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(int unhandledErrors READ unhandledErrors NOTIFY unhandledErrorsChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY unhandledErrorsChanged)
public:
    int unhandledErrors() const { return count_; }
    QString lastError() const { return last_; }
    // Each report raises the count and replaces the last error text; the one signal serves both
    // properties.
    Q_INVOKABLE void reportUnhandledError(const QJSValue& error) {
        ++count_;
        last_ = error.toString();
        emit unhandledErrorsChanged();
    }
    // Returns both properties to zero and empty and notifies, so a test can count from a clean
    // start.
    Q_INVOKABLE void reset() {
        count_ = 0;
        last_.clear();
        emit unhandledErrorsChanged();
    }
signals:
    void unhandledErrorsChanged();

private:
    int count_ = 0;
    QString last_;
};

// Where the screenshot tests save their pictures (the build folder).
class TestPaths : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString screenshotDir READ screenshotDir CONSTANT)
public:
    // ORVANTA_SCREENSHOT_DIR overrides the default relative "screenshots" folder, which is created
    // on each read.
    QString screenshotDir() const {
        const QString dir = qEnvironmentVariable("ORVANTA_SCREENSHOT_DIR", QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        return dir;
    }
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    // The style has to be set here, before any QML engine exists. Installing the handler here
    // makes warnings from every test count.
    void applicationAvailable() {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        orvanta::loadKitFonts();
        previous = qInstallMessageHandler(failOnWarning);
    }
    // The singletons are static, so one instance lasts across every engine made for the test
    // files, and each engine registers that same instance.
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        static RecordingApp app;
        qmlRegisterSingletonInstance("Orvanta.App", 1, 0, "App", &app);
        static orvanta::testing::HeldKeys keys;
        qmlRegisterSingletonInstance("Orvanta.WidgetsTesting", 1, 0, "HeldKeys", &keys);
        static TestPaths paths;
        qmlRegisterSingletonInstance("Orvanta.WidgetsTesting", 1, 0, "TestPaths", &paths);
    }
};

}  // namespace

// A passing run with warnings returns 1; a failing run keeps its own nonzero result.
int main(int argc, char** argv) {
    Setup setup;
    const int result = quick_test_main_with_setup(argc, argv, "orvanta_widgets_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
    if (warnings > 0) {
        std::fprintf(stderr, "FAIL: %d QML warning(s) above\n", warnings.load());
        return result == 0 ? 1 : result;
    }
    return result;
}

#include "widgets_qml_test_main.moc"
