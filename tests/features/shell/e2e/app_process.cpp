/*
 * Starts a private Xvfb server, runs this test program or the real application on it, and reads
 * what shows on its screen. XvfbServer learns the display number from Xvfb's own output, and its
 * destructor stops the server. runAgainOnPrivateDisplay and AppProcess build each child's
 * environment through onDisplay, so the child talks to that display over xcb. AppProcess also
 * points HOME and the XDG folders at a given home, and its start must come before screenshots,
 * waitForExit or output. Screen shots come from the external screenshot tool as files, which are
 * then loaded as QImage for windowRect and near to read.
 */
#include "app_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <csignal>
#include <cstdio>
#include <optional>

namespace orvanta::testing {

// ORVANTA_APP_BINARY and ORVANTA_SCREENSHOT_TOOL must be string-literal macros defined at build
// time, since QStringLiteral only accepts a literal.
QString appBinary() { return QStringLiteral(ORVANTA_APP_BINARY); }
QString screenshotTool() { return QStringLiteral(ORVANTA_SCREENSHOT_TOOL); }

// Starts from this process's whole environment, so everything else set there reaches the child;
// insert replaces any DISPLAY or QT_QPA_PLATFORM already present.
QProcessEnvironment onDisplay(const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

XvfbServer::XvfbServer() {
    // -displayfd 1: the server picks a free display and writes its number on stdout.
    process_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1440x900x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // If Xvfb cannot be launched within 5 s, display_ stays empty and started() reports false.
    if (!process_.waitForStarted(5000)) return;
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // Output may arrive in pieces, so chunks are appended until the first newline or 10 s; for
    // example "99\n" gives display ":99".
    while (!out.contains('\n') && clock.elapsed() < 10000) {
        process_.waitForReadyRead(200);
        out += process_.readAllStandardOutput();
    }
    // trimmed drops the newline; if Xvfb wrote nothing in time, display_ stays empty.
    const QByteArray number = out.trimmed();
    if (!number.isEmpty()) display_ = QLatin1Char(':') + QString::fromLatin1(number);
}

// terminate asks first; only after 3 s without an exit is the server killed, then waited on for up
// to 1 s more.
XvfbServer::~XvfbServer() {
    process_.terminate();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(1000);
}

int runAgainOnPrivateDisplay(int argc, char** argv) {
    // arguments() and applicationFilePath() need an application object, and Qt allows one, so one
    // is made only when the caller has none; the optional destroys it on return.
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance()) app.emplace(argc, argv);
    XvfbServer xvfb;
    if (!xvfb.started()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    QProcess self;
    self.setProcessEnvironment(onDisplay(xvfb.display()));
    // ForwardedChannels sends the child's output, such as the test results, straight to this
    // process's stdout and stderr.
    self.setProcessChannelMode(QProcess::ForwardedChannels);
    // argv[0] is dropped and the marker appended last, which is what main checks so the child runs
    // the tests instead of starting yet another Xvfb.
    QStringList args = QCoreApplication::arguments().mid(1);
    args << QString::fromLatin1(onDisplayArgument);
    self.start(QCoreApplication::applicationFilePath(), args);
    self.waitForFinished(-1);
    // A crash or signal in the child becomes exit code 1 instead of whatever exitCode holds.
    return self.exitStatus() == QProcess::NormalExit ? self.exitCode() : 1;
}

// Reads every scanline as QRgb, so the image must have 32 bits per pixel; the alpha byte is masked
// out, and any pixel with a non-zero colour widens the box.
QRect windowRect(const QImage& screen) {
    int left = screen.width(), top = screen.height(), right = -1, bottom = -1;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right stays -1 only when every pixel is black, which gives a null rectangle.
    if (right < 0) return {};
    // The two-point QRect is inclusive: one lit pixel at (10, 20) gives a 1 x 1 rectangle there.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Alpha is not compared, only the three colour channels.
bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

AppProcess::AppProcess(const QString& display, const QString& home, const QString& audioDriver) : display_(display) {
    QProcessEnvironment env = onDisplay(display);
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), audioDriver);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    // With WAYLAND_DISPLAY gone, the X display set above is the only display the child is handed.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process_.setProcessEnvironment(env);
    // Merged channels put stderr into the same stream that output() reads.
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

// Kills without a graceful shutdown, then waits up to 3 s.
AppProcess::~AppProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void AppProcess::start() {
    process_.start(appBinary(), {});
    process_.waitForStarted(5000);
}

// Each time becomes a "time:file" argument after --after-first-frame; times {"1", "2.5"} with
// folder "out" and prefix "rail" give out/rail_1s.png and out/rail_2.5s.png. The files are loaded
// after the tool ends or 60 s pass; a missing file gives a null image in its slot, so there is one
// image per time.
std::vector<QImage> AppProcess::screenshots(const QStringList& times, const QString& folder, const QString& prefix) {
    QDir().mkpath(folder);
    QStringList args{QStringLiteral("--after-first-frame")};
    QStringList files;
    for (const QString& t : times) {
        files << folder + QLatin1Char('/') + prefix + QLatin1Char('_') + t + QStringLiteral("s.png");
        args << t + QLatin1Char(':') + files.back();
    }
    QProcess tool;
    tool.setProcessEnvironment(onDisplay(display_));
    tool.start(screenshotTool(), args);
    tool.waitForFinished(60000);
    std::vector<QImage> images;
    for (const QString& file : files) images.emplace_back(file);
    return images;
}

QImage grabScreen(const QString& display, const QString& file) {
    QProcess tool;
    tool.setProcessEnvironment(onDisplay(display));
    tool.start(screenshotTool(), {QStringLiteral("0:") + file});
    // On a timeout or a failing exit the file is not read, since it may still hold an earlier
    // shot.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
    return QImage(file);
}

std::optional<int> AppProcess::terminateAndWait(int timeoutMs) {
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    return waitForExit(timeoutMs);
}

// A process that has already ended is not waited on again; a crash or signal maps to -1 so it
// cannot be mistaken for a real exit code.
std::optional<int> AppProcess::waitForExit(int timeoutMs) {
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs)) return std::nullopt;
    if (process_.exitStatus() != QProcess::NormalExit) return -1;
    return process_.exitCode();
}

// readAll drains QProcess's buffer, so each call's new text is appended to output_, and the whole
// output so far is returned.
QString AppProcess::output() {
    output_ += QString::fromUtf8(process_.readAll());
    return output_;
}

}  // namespace orvanta::testing
