// orvanta_bench_startup [--quick]: times the real application from its start under a private X
// server. The parent process starts Xvfb and runs itself again on that display, where it watches
// the screen. Prints "metric <name> <value> <unit>" lines and the load average beside them.

#include "bench_report.h"
#include "app_process.h"

#include "support/temp_dir.h"

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <string_view>
#include <vector>

using orvanta::testing::AppProcess;
using orvanta::testing::TempDir;

namespace {

using orvanta::bench::check;
using orvanta::bench::metric;

void loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (file.open(QIODevice::ReadOnly)) metric("startup.load_average_1m", file.readAll().split(' ').value(0).toDouble(), "load");
}

double rssMb(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

double cpuSeconds(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

bool anythingShows(QScreen* screen) {
    const QImage image = screen->grabWindow(0, 0, 0, 1440, 900).toImage();
    for (int y = 8; y < image.height(); y += 32)
        for (int x = 8; x < image.width(); x += 32)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) return true;
    return false;
}

QRect findWindow(QScreen* screen) { return orvanta::testing::windowRect(screen->grabWindow(0).toImage()); }

int inner(int argc, char** argv, bool quick) {
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    TempDir home;
    AppProcess orvanta(qEnvironmentVariable("DISPLAY"), home.path());
    QProcessEnvironment env = orvanta.process().processEnvironment();
    // One line per rendered frame on the console: the intervals of the pulse.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    orvanta.process().setProcessEnvironment(env);

    QElapsedTimer clock;
    clock.start();
    orvanta.start();
    while (!anythingShows(screen) && clock.elapsed() < 20000) QThread::msleep(2);
    const double firstFrame = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    check(firstFrame < 20000, "a first frame");
    metric("startup.start_to_first_frame", firstFrame, "ms");
    const QRect window = findWindow(screen);
    check(window.width() >= 960, "the window on the screen");

    // Frames rendered while the logo pulses (0.8 s to 2.3 s after the first frame).
    std::vector<double> frameTimes;
    QByteArray pending;
    while (clock.elapsed() - firstFrame < 2300) {
        orvanta.process().waitForReadyRead(1);
        pending += orvanta.process().readAll();
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(newline);
            pending.remove(0, newline + 1);
            if (line.contains("Frame rendered") && now - firstFrame > 800) frameTimes.push_back(now);
        }
    }
    std::vector<double> intervals;
    for (size_t i = 1; i < frameTimes.size(); ++i) intervals.push_back(frameTimes[i] - frameTimes[i - 1]);
    metric("startup.pulse_frames", static_cast<double>(frameTimes.size()), "count");
    if (!intervals.empty()) metric("startup.pulse_frame_interval_p95", percentile(intervals, 0.95), "ms");

    // The reveal: the rail's surface colour at full opacity.
    const QPoint railPoint(window.left() + 120, window.bottom() - 40);
    double revealed = -1;
    while (clock.elapsed() < 20000) {
        const QColor c = screen->grabWindow(0, railPoint.x(), railPoint.y(), 1, 1).toImage().pixelColor(0, 0);
        if (std::abs(c.red() - 0x1A) <= 1 && std::abs(c.green() - 0x1A) <= 1 && std::abs(c.blue() - 0x22) <= 1) {
            revealed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::msleep(2);
    }
    check(revealed > 0, "the rail after the splash");
    metric("startup.first_frame_to_reveal", revealed - firstFrame, "ms");
    metric("startup.start_to_reveal", revealed, "ms");

    const qint64 pid = orvanta.pid();
    QThread::msleep(quick ? 1000 : 10000);
    orvanta.output();
    const double rssAfterReveal = rssMb(pid);
    metric("startup.rss_after_reveal", rssAfterReveal, "MB");
    const double cpuBefore = cpuSeconds(pid);
    QElapsedTimer idle;
    idle.start();
    QThread::msleep(quick ? 2000 : 60000);
    const double cpuAfter = cpuSeconds(pid);
    metric("startup.rss_growth_idle", rssMb(pid) - rssAfterReveal, "MB");
    // Without a window manager the window cannot be minimised; this is the idle shell.
    metric("startup.idle_cpu", 100.0 * (cpuAfter - cpuBefore) / (static_cast<double>(idle.elapsed()) / 1000.0),
           "percent_of_core");
    loadAverage();

    const auto exit = orvanta.terminateAndWait(10000);
    check(exit.has_value() && *exit == 0, "exit 0 after SIGTERM");
    return orvanta::bench::exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    bool onDisplay = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--quick") quick = true;
        if (std::string_view(argv[i]) == orvanta::testing::onDisplayArgument) onDisplay = true;
    }
    if (!onDisplay) return orvanta::testing::runAgainOnPrivateDisplay(argc, argv);
    return inner(argc, argv, quick);
}
