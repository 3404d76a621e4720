#pragma once

#include "app_process.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta::testing {

// Colours of the kit on screen (fully opaque, so a shot shows them as they are).
inline const QColor surfaceOnScreen(0x1A, 0x1A, 0x22);
inline const QColor raisedSurfaceOnScreen(0x22, 0x22, 0x30);
inline const QColor accentOnScreen(0x9B, 0x5D, 0xFF);
// The accent at a quarter over the surface: the rail's selection indicator and the middle of a
// section header's rule.
inline const QColor accentOverSurface(0x3A, 0x2B, 0x59);

// The rail's destinations are 56 high, in the order Metronome, Songs, Setlists, Settings.
inline constexpr int railDestinationHeight = 56;

// The rail's right edge: where its surface ends on a row near the window's foot.
int railRight(const QImage& shot, const QRect& window);
// The centre of the rail's selection indicator (at x + 18, 32 high), or nothing.
std::optional<int> selectedRailY(const QImage& shot, const QRect& window);

// The window once the splash has gone: the rail with Metronome selected; a null shot when it never
// showed.
struct RailOnScreen {
    QImage shot;
    QRect window;
    int metronomeY = 0;   // the centre of the selected (first) destination
    int contentLeft = 0;  // the rail's right edge
};

// Drives the application on a private display: shots until something shows, pointer and keys by
// xdotool. Shots taken while waiting go to pollShot (overwritten each time).
class ScreenSession {
public:
    ScreenSession(const QString& display, const QString& pollShot) : display_(display), pollShot_(pollShot) {}

    // Shots until `done` holds for one; that shot, or a null image after the time. Polls, so a slow
    // machine only waits longer.
    QImage waitFor(const std::function<bool(const QImage&)>& done, int timeoutMs);
    // A loaded machine may take long to get past the splash.
    RailOnScreen waitForRail(int timeoutMs);
    bool xdotool(const QStringList& args);
    bool click(QPoint at);

private:
    QString display_;
    QString pollShot_;
};

}  // namespace orvanta::testing
