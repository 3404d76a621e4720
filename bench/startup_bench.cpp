// orvanta_bench_startup [--quick]: times the real application from its start under a private X
// server. The parent process starts Xvfb and runs itself again on that display, where it watches
// the screen. Prints "metric <name> <value> <unit>" lines and the load average beside them.

#include "app_process.h"
#include "bench_report.h"
#include "load_average.h"
#include "window_manager_actions.h"

#include "support/temp_dir.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

using orvanta::testing::AppProcess;
using orvanta::testing::TempDir;

namespace {

using orvanta::bench::check;
using orvanta::bench::metric;
using orvanta::bench::msSince;
using orvanta::bench::percentile;

const QString windowTitle = QStringLiteral("Orvanta");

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

// The application's console, read whenever this process waits: a full pipe would stall it.
class Console {
public:
    explicit Console(QProcess& process) : process_(process) {}
    void drain() {
        process_.waitForReadyRead(0);
        text_ += process_.readAll();
    }
    void pause(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            drain();
            QThread::msleep(5);
        }
    }
    const QByteArray& text() const { return text_; }

private:
    QProcess& process_;
    QByteArray text_;
};

// The share of one core the process used over ms.
double cpuPercentOver(Console& console, qint64 pid, int ms) {
    const double before = cpuSeconds(pid);
    QElapsedTimer clock;
    clock.start();
    console.pause(ms);
    return 100.0 * (cpuSeconds(pid) - before) / (msSince(clock) / 1000.0);
}

bool anythingShows(QScreen* screen) {
    const QImage image = screen->grabWindow(0, 0, 0, 1440, 900).toImage();
    for (int y = 8; y < image.height(); y += 32)
        for (int x = 8; x < image.width(); x += 32)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) return true;
    return false;
}

QRect findWindow(QScreen* screen) { return orvanta::testing::windowRect(screen->grabWindow(0).toImage()); }

// Waits until pred holds for the screen's pixels; the time it held, or nothing after timeoutMs.
template <typename Pred>
std::optional<double> waitUntil(Console& console, const QElapsedTimer& clock, int timeoutMs, Pred pred) {
    const double until = msSince(clock) + timeoutMs;
    while (msSince(clock) < until) {
        if (pred()) return msSince(clock);
        console.drain();
        QThread::msleep(1);
    }
    return std::nullopt;
}

// The render loop's console line for every frame, stamped by the application's own clock (the
// message pattern), so the intervals do not depend on when this process reads the pipe.
std::vector<double> renderedFrameTimes(const QByteArray& console) {
    static const QRegularExpression frame(QStringLiteral(R"(^\s*(\d+\.\d+) .*rendered (?:with '\w+' renderloop )?in \d+ms)"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    std::vector<double> times;
    for (auto it = frame.globalMatch(QString::fromUtf8(console)); it.hasNext();) times.push_back(1000.0 * it.next().captured(1).toDouble());
    return times;
}

// Rows across the content (right of the rail), 2.5 % of its height apart: a tab's first frame
// changes some of them (two empty list pages differ in their titles only).
struct ContentRows {
    QRect content;
    std::vector<QImage> rows;

    static ContentRows grab(QScreen* screen, QRect content) {
        ContentRows sample{content, {}};
        for (int i = 1; i < 40; ++i) {
            const int y = content.top() + content.height() * i / 40;
            sample.rows.push_back(screen->grabWindow(0, content.left(), y, content.width(), 1).toImage());
        }
        return sample;
    }

    // The share of sampled pixels that differ clearly from other's.
    double changedShare(const ContentRows& other) const {
        int changed = 0, total = 0;
        for (size_t r = 0; r < rows.size(); ++r)
            for (int x = 0; x < rows[r].width(); x += 2, ++total)
                changed += orvanta::testing::near(rows[r].pixelColor(x, 0), other.rows[r].pixelColor(x, 0), 24) ? 0 : 1;
        return total > 0 ? static_cast<double>(changed) / total : 0;
    }
};

bool xdotool(const QStringList& args) {
    QProcess tool;
    tool.setProcessEnvironment(orvanta::testing::onDisplay(qEnvironmentVariable("DISPLAY")));
    tool.start(QStringLiteral("xdotool"), args);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Clicks each rail destination in turn and times the click's delivery to the first frame that
// shows the new tab. A tab's first visit builds its pages; later visits show the kept ones.
void tabSwitches(Console& console, QScreen* screen, QRect window) {
    // The selected destination (Metronome) shows its indicator; the others lie 56 px apart below.
    int indicatorTop = -1;
    for (int y = window.top(); y < window.bottom() && indicatorTop < 0; ++y)
        if (orvanta::testing::near(screen->grabWindow(0, window.left() + 18, y, 1, 1).toImage().pixelColor(0, 0),
                                   QColor(0x3A, 0x2B, 0x59), 6))
            indicatorTop = y;
    check(indicatorTop > 0, "the rail's indicator on Metronome");
    if (indicatorTop < 0) return;
    const int firstCentre = indicatorTop + 16;
    const QRect content(window.left() + 241, window.top(), window.width() - 241, window.height());
    const char* names[] = {"metronome", "songs", "setlists", "settings"};

    QElapsedTimer clock;
    clock.start();
    bool visited[4] = {true, false, false, false};
    std::vector<double> visitedTimes;
    for (const int tab : {1, 2, 3, 0, 1, 2, 3, 0}) {
        // The tab left behind has settled: two samples 100 ms apart agree.
        ContentRows before = ContentRows::grab(screen, content);
        for (int tries = 0; tries < 30; ++tries) {
            console.pause(100);
            const ContentRows again = ContentRows::grab(screen, content);
            const bool settled = again.changedShare(before) == 0;
            before = again;
            if (settled) break;
        }
        const bool ok = xdotool({QStringLiteral("mousemove"), QString::number(window.left() + 40),
                                 QString::number(firstCentre + 56 * tab), QStringLiteral("click"), QStringLiteral("1")});
        check(ok, QStringLiteral("xdotool clicks %1").arg(names[tab]));
        const double delivered = msSince(clock);
        const auto shown = waitUntil(console, clock, 5000, [&] { return ContentRows::grab(screen, content).changedShare(before) > 0.001; });
        check(shown.has_value(), QStringLiteral("a frame of %1 after its click").arg(names[tab]));
        if (!shown) continue;
        const double ms = *shown - delivered;
        if (visited[tab]) {
            visitedTimes.push_back(ms);
        } else {
            metric(QStringLiteral("startup.tab_switch_first_%1").arg(names[tab]), ms, "ms");
            visited[tab] = true;
        }
    }
    metric("startup.tab_switch_visited_p95", percentile(visitedTimes, 0.95), "ms");
    metric("startup.tab_switch_visited_max", percentile(visitedTimes, 1.0), "ms");
}

int inner(int argc, char** argv, bool quick) {
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QString display = qEnvironmentVariable("DISPLAY");
    TempDir home;
    AppProcess orvanta(display, home.path());
    QProcessEnvironment env = orvanta.process().processEnvironment();
    // One line per rendered frame, stamped with the application's clock: the intervals of the pulse.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{time process} %{message}"));
    orvanta.process().setProcessEnvironment(env);

    Console console(orvanta.process());
    QElapsedTimer clock;
    clock.start();
    orvanta.start();
    const auto firstFrame = waitUntil(console, clock, 20000, [&] { return anythingShows(screen); });
    check(firstFrame.has_value(), "a first frame");
    if (!firstFrame) return orvanta::bench::exitCode();
    metric("startup.start_to_first_frame", *firstFrame, "ms");
    const QRect window = findWindow(screen);
    check(window.width() >= 960, "the window on the screen");

    // The reveal: the rail's surface colour at full opacity.
    const QPoint railPoint(window.left() + 120, window.bottom() - 40);
    const auto revealed = waitUntil(console, clock, 20000, [&] {
        const QColor c = screen->grabWindow(0, railPoint.x(), railPoint.y(), 1, 1).toImage().pixelColor(0, 0);
        return orvanta::testing::near(c, QColor(0x1A, 0x1A, 0x22), 1);
    });
    check(revealed.has_value(), "the rail after the splash");
    if (revealed) {
        metric("startup.first_frame_to_reveal", *revealed - *firstFrame, "ms");
        metric("startup.start_to_reveal", *revealed, "ms");
    }

    // Frames rendered while the logo pulses: from 0.8 s after the first frame to 2.3 s, by the
    // application's clock.
    const std::vector<double> frames = renderedFrameTimes(console.text());
    std::vector<double> intervals;
    if (!frames.empty()) {
        for (size_t i = 1; i < frames.size(); ++i)
            if (frames[i - 1] >= frames.front() + 800 && frames[i] <= frames.front() + 2300)
                intervals.push_back(frames[i] - frames[i - 1]);
    }
    check(!intervals.empty(), "rendered frames during the pulse");
    metric("startup.pulse_frames", static_cast<double>(intervals.size() + (intervals.empty() ? 0 : 1)), "count");
    metric("startup.pulse_frame_interval_p95", percentile(intervals, 0.95), "ms");
    metric("startup.pulse_frame_interval_max", percentile(intervals, 1.0), "ms");

    const qint64 pid = orvanta.pid();
    console.pause(quick ? 1000 : 10000);
    const double rssAfterReveal = rssMb(pid);
    metric("startup.rss_after_reveal", rssAfterReveal, "MB");
    // The shown, idle shell.
    metric("startup.idle_cpu", cpuPercentOver(console, pid, quick ? 2000 : 60000), "percent_of_core");
    metric("startup.rss_growth_idle", rssMb(pid) - rssAfterReveal, "MB");

    check(orvanta::testing::iconifyWindow(display, windowTitle) == 1, "the window minimised");
    console.pause(500);
    metric("startup.minimised_cpu", cpuPercentOver(console, pid, quick ? 2000 : 10000), "percent_of_core");
    check(orvanta::testing::restoreWindow(display, windowTitle) == 1, "the window restored");
    check(waitUntil(console, clock, 5000, [&] { return anythingShows(screen); }).has_value(), "the window shows again");

    tabSwitches(console, screen, window);
    printLoadAverage();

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
