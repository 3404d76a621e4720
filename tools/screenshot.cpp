// Saves screen shots of the X display in $DISPLAY at given times:
//   orvanta_screenshot [--after-first-frame] [--timeout <s>] <seconds>:<file.png> ...
// Times count from the tool's start, or with --after-first-frame from the moment anything but
// the empty black screen shows (the first frame of a window). Each saved path is printed.
// Exit status 1 when the display cannot be opened, nothing shows before the timeout (default
// 20 s) or a file cannot be written.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Shot {
    double seconds = 0;
    QString path;
};

bool somethingShows(QScreen* screen) {
    const QImage image = screen->grabWindow(0).toImage();
    // A sparse grid is enough to tell a window from the empty root window.
    for (int y = 4; y < image.height(); y += 16) {
        for (int x = 4; x < image.width(); x += 16) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    bool afterFirstFrame = false;
    double timeout = 20;
    std::vector<Shot> shots;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--after-first-frame")) {
            afterFirstFrame = true;
        } else if (args[i] == QStringLiteral("--timeout") && i + 1 < args.size()) {
            timeout = args[++i].toDouble();
        } else {
            const qsizetype colon = args[i].indexOf(QLatin1Char(':'));
            bool ok = false;
            const double seconds = colon > 0 ? args[i].left(colon).toDouble(&ok) : 0;
            if (!ok || seconds < 0) {
                std::fprintf(stderr, "usage: orvanta_screenshot [--after-first-frame] [--timeout s] seconds:file.png ...\n");
                return 2;
            }
            shots.push_back({seconds, args[i].mid(colon + 1)});
        }
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "orvanta_screenshot: no screen\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    if (afterFirstFrame) {
        while (!somethingShows(screen)) {
            if (clock.elapsed() > timeout * 1000) {
                std::fprintf(stderr, "orvanta_screenshot: nothing showed within %.1f s\n", timeout);
                return 1;
            }
            QThread::msleep(10);
        }
        std::printf("first-frame %lld ms\n", static_cast<long long>(clock.elapsed()));
        clock.restart();
    }
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.seconds < b.seconds; });
    for (const Shot& shot : shots) {
        const qint64 wait = static_cast<qint64>(shot.seconds * 1000) - clock.elapsed();
        if (wait > 0) QThread::msleep(static_cast<unsigned long>(wait));
        const qint64 at = clock.elapsed();
        if (!screen->grabWindow(0).save(shot.path, "PNG")) {
            std::fprintf(stderr, "orvanta_screenshot: cannot write %s\n", qPrintable(shot.path));
            return 1;
        }
        std::printf("%s at %lld ms\n", qPrintable(shot.path), static_cast<long long>(at));
        std::fflush(stdout);
    }
    return 0;
}
