/*
 * Backs the QML Fakes singleton. A static map keyed by QML engine holds each test file's
 * TestAppRegistry, its load warnings and a log sink. create() builds a Fakes for the engine QML
 * asks from, and the accessors hand the registry's fakes and values to QML. A record leaves the
 * map when its engine is destroyed.
 */
#include "support/qml/testing_fakes.h"

#include "app/registry/registry.h"
#include "app/state/active_editor_item.h"
#include "core/logging/logger.h"
#include "support/app/test_app_registry.h"

#include <QDir>
#include <QHash>
#include <QJSEngine>
#include <QQmlEngine>

#include <memory>

namespace orvanta::testing {

namespace {

// One engine's record; app is borrowed, not owned.
struct Attached {
    TestAppRegistry* app = nullptr;
    QStringList loadWarnings;
    bool loading = true;  // until the first test case starts
    std::shared_ptr<CapturingLogSink> log = std::make_shared<CapturingLogSink>();
};

// A function-local static, built on first use, so the map exists before the first engine is
// attached.
QHash<QQmlEngine*, Attached>& attached() {
    static QHash<QQmlEngine*, Attached> map;
    return map;
}

}  // namespace

void Fakes::attach(QQmlEngine& engine, TestAppRegistry& app) {
    // Inserting replaces any earlier record for the same engine address; loading starts true and
    // the log sink starts empty.
    attached().insert(&engine, Attached{&app, {}});
    // Keyed by the captured address, because the engine is being torn down when this runs.
    QObject::connect(&engine, &QObject::destroyed, [raw = &engine] { attached().remove(raw); });
}

void Fakes::recordLoadWarning(QQmlEngine& engine, const QString& warning) {
    auto found = attached().find(&engine);
    // Warnings for an engine never attached, or arriving after takeLoadWarnings ended loading, are
    // dropped.
    if (found != attached().end() && found->loading) found->loadWarnings.append(warning);
}

Fakes* Fakes::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    const auto found = attached().constFind(qmlEngine);
    if (found == attached().constEnd()) {
        // An engine the harness did not attach gets a JavaScript error instead of a singleton.
        jsEngine->throwError(QStringLiteral("Fakes: this QML engine was not made by the test harness."));
        return nullptr;
    }
    return new Fakes(*found->app);
}

QObject* Fakes::engine() const { return app_.engine.get(); }
QObject* Fakes::session() const { return app_.session.get(); }
QObject* Fakes::devices() const { return app_.devices.get(); }
QObject* Fakes::fileDialogs() const { return app_.fileDialogScript.get(); }
QString Fakes::variant() const { return enumName(app_.variant()); }
QString Fakes::folder() const { return app_.folder(); }
QString Fakes::screenshotDir() const {
    // The variable wins when set; otherwise screenshots go to the test's temporary folder, which
    // is created if missing.
    const QString dir = qEnvironmentVariable("ORVANTA_SCREENSHOT_DIR", app_.folder());
    QDir().mkpath(dir);
    return dir;
}
// The scheduler's virtual time, narrowed to int for QML.
int Fakes::now() const { return static_cast<int>(app_.scheduler->now().count()); }

QList<int> Fakes::exitCodes() const { return QList<int>(app_.exitCodes->begin(), app_.exitCodes->end()); }

void Fakes::advance(int milliseconds) { app_.scheduler->advance(std::chrono::milliseconds(milliseconds)); }

void Fakes::setActiveEditorSong(const QString& id, const QString& title) {
    Song song;
    song.id = id;
    song.title = title;
    app_.registry().read(activeEditorSongProvider).set(song);
}

void Fakes::setActiveEditorSetlist(const QString& id, const QString& title) {
    Setlist setlist;
    setlist.id = id;
    setlist.title = title;
    app_.registry().read(activeEditorSetlistProvider).set(setlist);
}

QStringList Fakes::takeLogLines() {
    // Finds the record by registry rather than engine, since Fakes keeps only its TestAppRegistry;
    // the first match is used.
    for (const Attached& entry : std::as_const(attached())) {
        if (entry.app != &app_) continue;
        const QStringList lines = entry.log->lines();
        // Clearing after copying makes each call return only the lines since the previous one.
        entry.log->clear();
        return lines;
    }
    return {};
}

QStringList Fakes::takeLoadWarnings() {
    for (auto it = attached().begin(); it != attached().end(); ++it) {
        if (it->app != &app_) continue;
        // The first call ends the loading phase, so later engine warnings are no longer kept and
        // later calls return an empty list.
        it->loading = false;
        return std::exchange(it->loadWarnings, {});
    }
    return {};
}

}  // namespace orvanta::testing
