#include "app_process.h"
#include "window_manager_actions.h"

#include "support/temp_dir.h"

#include <QColor>
#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace orvanta::testing {
namespace {

const QColor splashBackground(0x0A, 0x0A, 0x0F);
const QColor surface(0x1A, 0x1A, 0x22);

QString shotFolder() { return QStringLiteral(ORVANTA_SCREENSHOT_DIR); }

// The accent glow over the splash background: clearly violet, clearly not the plain background.
bool accentTinted(QColor c) { return c.blue() >= splashBackground.blue() + 15 && c.blue() > c.red() && c.red() > c.green(); }

bool logoAround(const QImage& shot, QPoint centre) {
    for (int y = centre.y() - 100; y <= centre.y() + 100; y += 2)
        for (int x = centre.x() - 100; x <= centre.x() + 100; x += 2) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() > 200 && c.red() > 110 && c.green() < 160) return true;  // the violet body
        }
    return false;
}

class AppOpens : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(xvfb.started()) << "Xvfb did not start";
    }
    XvfbServer xvfb;
    TempDir home;
};

// The rail with Metronome selected: the surface at the rail's foot and the selection indicator
// (accent glow over the surface) at the first destination; both are covered while the splash shows.
// (The logo test does not apply here: the metronome page has violet controls at the centre.)
bool showsRailOnMetronome(const QImage& s) {
    const QRect w = windowRect(s);
    if (!near(s.pixelColor(w.left() + 120, w.bottom() - 40), surface, 2)) return false;
    int indicatorY = -1;
    for (int y = w.top(); y < w.bottom() && indicatorY < 0; ++y)
        if (near(s.pixelColor(w.left() + 18, y), QColor(0x3A, 0x2B, 0x59), 6)) indicatorY = y - w.top();
    return indicatorY >= 100 && indicatorY <= 260;
}

// The failure page: no rail (the left strip is the splash background), the red volume-off icon
// above the centre, no logo.
bool showsFailurePage(const QImage& s) {
    const QRect w = windowRect(s);
    if (!near(s.pixelColor(w.left() + 120, w.bottom() - 40), splashBackground, 2)) return false;
    bool red = false;
    for (int y = w.center().y() - 160; y < w.center().y() && !red; ++y)
        for (int x = w.center().x() - 40; x < w.center().x() + 40 && !red; ++x)
            red = near(s.pixelColor(x, y), QColor(0xF8, 0x71, 0x71), 24);
    return red && !logoAround(s, w.center());
}

TEST_F(AppOpens, SplashThenTheRailAndAShutDownOnSigterm) {
    AppProcess app(xvfb.display(), home.path());
    app.start();
    // The reveal is due at 3.6 s; later shots let a busy machine (or a sanitizer build) start and
    // draw it late without failing. The logo shows from its fade-in (0.6 s) until the reveal.
    const auto shots = app.screenshots({"0.3", "1.0", "1.5", "2.2", "3.6", "6", "10", "15", "25", "40"}, shotFolder(),
                                       QStringLiteral("app_opens"));
    ASSERT_EQ(shots.size(), 10u);
    for (const auto& shot : shots) ASSERT_FALSE(shot.isNull()) << app.output().toStdString();

    const QRect window = windowRect(shots[0]);
    ASSERT_GE(window.width(), 960);
    ASSERT_GE(window.height(), 600);
    {
        SCOPED_TRACE("0.3 s: the splash");
        const QImage& s = shots[0];
        EXPECT_TRUE(near(s.pixelColor(window.left() + window.width() / 4, window.top() + window.height() / 3),
                         splashBackground, 2));
        const int midX = window.center().x(), midY = window.center().y();
        for (const QPoint edge : {QPoint(midX, window.top() + 1), QPoint(midX, window.bottom() - 1),
                                  QPoint(window.left() + 1, midY), QPoint(window.right() - 1, midY)}) {
            SCOPED_TRACE(::testing::Message() << edge.x() << "," << edge.y());
            EXPECT_TRUE(accentTinted(s.pixelColor(edge))) << s.pixelColor(edge).name().toStdString();
        }
    }
    const auto revealed = std::find_if(shots.begin() + 4, shots.end(), showsRailOnMetronome);
    {
        SCOPED_TRACE("from 1.0 s until the reveal: the logo at the centre");
        EXPECT_TRUE(std::any_of(shots.begin() + 1, revealed,
                                [](const QImage& s) { return logoAround(s, windowRect(s).center()); }));
    }
    {
        SCOPED_TRACE("3.6 s: the rail with Metronome selected");
        EXPECT_NE(revealed, shots.end()) << "no shot up to 40 s shows the rail on the metronome";
    }

    const auto exit = app.terminateAndWait(30000);
    const QString out = app.output();
    ASSERT_TRUE(exit.has_value()) << "no exit within 30 s\n" << out.toStdString();
    EXPECT_EQ(*exit, 0) << out.toStdString();
    const auto received = out.indexOf(QStringLiteral("Received shutdown signal — disposing resources."));
    const auto complete = out.indexOf(QStringLiteral("Shutdown complete."));
    EXPECT_GE(received, 0) << out.toStdString();
    EXPECT_GT(complete, received) << out.toStdString();
}

TEST_F(AppOpens, FailingAudioDriverShowsTheFailurePageAfterTheSplash) {
    AppProcess app(xvfb.display(), home.path(), QStringLiteral("no-such-driver"));
    app.start();
    // Due at 3.6 s; the later shots let a busy machine draw it late without failing.
    const auto shots = app.screenshots({"3.6", "8", "15"}, shotFolder(), QStringLiteral("audio_failure"));
    ASSERT_EQ(shots.size(), 3u);
    for (const auto& shot : shots) ASSERT_FALSE(shot.isNull()) << app.output().toStdString();
    EXPECT_NE(std::find_if(shots.begin(), shots.end(), showsFailurePage), shots.end())
        << "no shot up to 15 s shows the failure page";

    const auto exit = app.terminateAndWait(30000);
    const QString out = app.output();
    EXPECT_TRUE(out.contains(QStringLiteral("SEVERE [AudioInit] Audio engine initialization failed."))) << out.toStdString();
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 0);
}

enum class ShutdownAsk { sigterm, windowClose };

struct ShutdownCase {
    const char* name;
    const char* after;  // seconds after the first frame
    std::vector<ShutdownAsk> asks;
};

// However the shut-down is asked for, each request gets its own answer ("Received ..." then
// "Shutdown complete."; a request that comes once the process is ending changes nothing) and the
// process ends once, with 0 (its own watchdog would end it with 1 after 10 s; the wait is longer,
// for a busy machine or a sanitizer build).
TEST_F(AppOpens, EveryShutdownRequestIsAnsweredAndTheProcessExitsOnceWithZero) {
    using enum ShutdownAsk;
    const ShutdownCase cases[] = {
        {"sigterm during the splash", "0.2", {sigterm}},
        {"sigterm twice during the splash", "0.2", {sigterm, sigterm}},
        {"window close and sigterm during the splash", "0.2", {windowClose, sigterm}},
        {"window close after the reveal", "4", {windowClose}},
    };
    const QString received = QStringLiteral("Received shutdown signal — disposing resources.");
    const QString complete = QStringLiteral("Shutdown complete.");
    for (const ShutdownCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseHome;
        AppProcess app(xvfb.display(), caseHome.path());
        app.start();
        app.screenshots({QString::fromLatin1(c.after)}, shotFolder(), QStringLiteral("shutdown"));
        for (const ShutdownAsk ask : c.asks) {
            if (ask == sigterm) ::kill(static_cast<pid_t>(app.pid()), SIGTERM);
            else EXPECT_EQ(requestWindowClose(xvfb.display(), QStringLiteral("Orvanta")), 1);
        }
        const auto exit = app.waitForExit(30000);
        const QString out = app.output();
        ASSERT_TRUE(exit.has_value()) << "no exit within 30 s\n" << out.toStdString();
        EXPECT_EQ(*exit, 0) << out.toStdString();
        const qsizetype requests = out.count(received);
        EXPECT_GE(requests, 1) << out.toStdString();
        EXPECT_LE(requests, static_cast<qsizetype>(c.asks.size())) << out.toStdString();
        EXPECT_EQ(out.count(complete), requests) << out.toStdString();
        EXPECT_LT(out.indexOf(received), out.indexOf(complete)) << out.toStdString();
    }
}

}  // namespace
}  // namespace orvanta::testing
