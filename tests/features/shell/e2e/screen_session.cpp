/*
 * Finds the application's navigation rail in screen shots by its colours and waits for it to
 * appear. waitFor grabs the display into one reused file until a predicate accepts a shot.
 * waitForRail's predicate needs a wide window, rail surface near its foot and the selection
 * indicator, and it measures the rail's right edge once at the end. xdotool and click run xdotool
 * against the same display.
 */
#include "screen_session.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace orvanta::testing {

// Walks right along the row 40 px above the window's foot while pixels stay within 2 of the
// surface colour; the first other pixel, or window.right(), is the edge.
int railRight(const QImage& shot, const QRect& window) {
    const int y = window.bottom() - 40;
    int x = window.left();
    while (x < window.right() && near(shot.pixelColor(x, y), surfaceOnScreen, 2)) ++x;
    return x;
}

// Scans down the column 18 px inside the window; the indicator is 32 high, so its first row plus
// 16 is its centre: a first match at y = 100 gives 116.
std::optional<int> selectedRailY(const QImage& shot, const QRect& window) {
    for (int y = window.top(); y < window.bottom(); ++y)
        if (near(shot.pixelColor(window.left() + 18, y), accentOverSurface, 6)) return y + 16;
    return std::nullopt;
}

// do-while takes at least one shot even with a zero timeout; failed grabs give null images and are
// retried after 100 ms.
QImage ScreenSession::waitFor(const std::function<bool(const QImage&)>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    do {
        const QImage shot = grabScreen(display_, pollShot_);
        if (!shot.isNull() && done(shot)) return shot;
        QThread::msleep(100);
    } while (clock.elapsed() < timeoutMs);
    return {};
}

RailOnScreen ScreenSession::waitForRail(int timeoutMs) {
    RailOnScreen rail;
    rail.shot = waitFor(
        [&](const QImage& s) {
            // window and metronomeY are written on every poll, so on success they describe the
            // returned shot; on timeout, shot is null.
            rail.window = windowRect(s);
            if (rail.window.width() < 960 ||
                !near(s.pixelColor(rail.window.left() + 120, rail.window.bottom() - 40), surfaceOnScreen, 2))
                return false;
            rail.metronomeY = selectedRailY(s, rail.window).value_or(0);
            return rail.metronomeY > 0;
        },
        timeoutMs);
    if (!rail.shot.isNull()) rail.contentLeft = railRight(rail.shot, rail.window);
    return rail;
}

bool ScreenSession::xdotool(const QStringList& args) {
    QProcess tool;
    tool.setProcessEnvironment(onDisplay(display_));
    tool.start(QStringLiteral("xdotool"), args);
    // Success needs xdotool to finish within 30 s, exit normally and return 0.
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool ScreenSession::click(QPoint at) {
    return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

}  // namespace orvanta::testing
