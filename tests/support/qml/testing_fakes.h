#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvanta::testing {

class TestAppRegistry;

// The test file's fakes, as QML sees them ("import Orvanta.Testing"): the registry behind App is a
// TestAppRegistry made for this file alone.
//
//   Fakes.engine.fail("initialize", "no device")   // before anything reads App.root
//   Fakes.session.interrupt()
//   Fakes.advance(500)                              // virtual UI time
class Fakes final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject* engine READ engine CONSTANT)
    Q_PROPERTY(QObject* session READ session CONSTANT)
    Q_PROPERTY(QObject* devices READ devices CONSTANT)
    Q_PROPERTY(QObject* fileDialogs READ fileDialogs CONSTANT)
    Q_PROPERTY(QString variant READ variant CONSTANT)
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(QString screenshotDir READ screenshotDir CONSTANT)
    Q_PROPERTY(int now READ now)
    Q_PROPERTY(QList<int> exitCodes READ exitCodes)

public:
    explicit Fakes(TestAppRegistry& app, QObject* parent = nullptr) : QObject(parent), app_(app) {}
    static Fakes* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // The harness gives each engine its registry and the warnings seen while the file was loading.
    static void attach(QQmlEngine& engine, TestAppRegistry& app);
    static void recordLoadWarning(QQmlEngine& engine, const QString& warning);

    QObject* engine() const;
    QObject* session() const;
    QObject* devices() const;
    QObject* fileDialogs() const;
    QString variant() const;
    QString folder() const;
    // Where screenshots go: ORVANTA_SCREENSHOT_DIR (a build folder), else the test folder.
    QString screenshotDir() const;
    int now() const;
    QList<int> exitCodes() const;

    // Moves virtual UI time on, running what falls due.
    Q_INVOKABLE void advance(int milliseconds);
    // Publishes a song / setlist with this id and title as the one open in its editor.
    Q_INVOKABLE void setActiveEditorSong(const QString& id, const QString& title);
    Q_INVOKABLE void setActiveEditorSetlist(const QString& id, const QString& title);
    // Warnings the QML engine reported before the first test function ran.
    Q_INVOKABLE QStringList takeLoadWarnings();
    // The log lines ("SEVERE [App] ...", without stack traces) since the file started or the last
    // call, oldest first.
    Q_INVOKABLE QStringList takeLogLines();

private:
    TestAppRegistry& app_;
};

}  // namespace orvanta::testing
