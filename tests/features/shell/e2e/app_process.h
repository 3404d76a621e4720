#pragma once

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvanta::testing {

// A private X server for one test: Xvfb on a free display, 1440 x 900, gone with the object.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    bool started() const { return !display_.isEmpty(); }
    const QString& display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};

// Runs this program again with "--on-display" appended, on a private Xvfb under the xcb platform,
// and returns its exit code. Call it from main, with or without a Qt application object.
int runAgainOnPrivateDisplay(int argc, char** argv);
inline constexpr const char* onDisplayArgument = "--on-display";

// The application window on a screen shot: the bounding box of everything that is not the
// empty black root window.
QRect windowRect(const QImage& screen);

// Whether two colours differ by at most tolerance in each of red, green and blue.
bool near(QColor a, QColor b, int tolerance);

// The real application binary on an X display, its console output kept.
class AppProcess {
public:
    AppProcess(const QString& display, const QString& home, const QString& audioDriver = QStringLiteral("dummy"));
    ~AppProcess();

    void start();
    // Screen shots counted from the first frame; one file per time, all under folder.
    std::vector<QImage> screenshots(const QStringList& times, const QString& folder, const QString& prefix);
    // Sends SIGTERM and waits for the exit; nothing when it did not end within the time.
    std::optional<int> terminateAndWait(int timeoutMs);
    // The exit code once the process has ended (-1 for a crash or a signal); nothing when it did
    // not end within the time.
    std::optional<int> waitForExit(int timeoutMs);
    QString output();
    qint64 pid() const { return process_.processId(); }
    QProcess& process() { return process_; }

private:
    QString display_;
    QProcess process_;
    QString output_;
};

QString appBinary();
QString screenshotTool();

// This process's environment with DISPLAY set and Qt on its xcb platform.
QProcessEnvironment onDisplay(const QString& display);

// One screen shot of the X display, taken now and kept in file; a null image when it failed.
QImage grabScreen(const QString& display, const QString& file);

}  // namespace orvanta::testing
