/*
 * Checks Navigation and SplashController as QML sees them, through QVariant maps and properties.
 * The first test follows a song from its detail page to its live screen and back under the pop
 * guard. The second attaches a virtual scheduler to an engine and advances its time to step the
 * splash through its phases without real waiting.
 */
#include "features/shell/navigation.h"
#include "features/shell/shell_ui_scheduler.h"
#include "features/shell/splash_controller.h"

#include "support/virtual_ui_scheduler.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using namespace std::chrono_literals;

TEST(NavigationBridge, PagesPlayTargetAndPopGuardAsQmlSeesThem) {
    Navigation navigation;
    QSignalSpy changed(&navigation, &Navigation::changed);
    navigation.reset(false);
    // songPath percent-encodes the id, "a/b" giving "a%2Fb", and branchPages(1) then holds the
    // list page and the detail page.
    EXPECT_TRUE(navigation.go(navigation.songPath(QStringLiteral("a/b"))));
    EXPECT_EQ(navigation.location(), QStringLiteral("/songs/a%2Fb"));
    const QVariantList pages = navigation.branchPages(1);
    ASSERT_EQ(pages.size(), 2);
    const QVariantMap detail = pages[1].toMap();
    EXPECT_EQ(detail[QStringLiteral("screen")], QStringLiteral("DesktopSongsScreen"));
    EXPECT_EQ(detail[QStringLiteral("id")], QStringLiteral("a/b"));
    EXPECT_EQ(detail[QStringLiteral("transition")], QStringLiteral("slideFade"));
    // A key the map lacks reads as an invalid QVariant.
    EXPECT_FALSE(pages[0].toMap()[QStringLiteral("id")].isValid());  // no id: undefined in QML

    // With neither a song nor a setlist id there is no target, shown as a null variant.
    EXPECT_TRUE(navigation.liveTarget(QVariant(), QVariant()).isNull());
    const QVariantMap target = navigation.liveTarget(QStringLiteral("a/b"), QVariant()).toMap();
    EXPECT_EQ(target[QStringLiteral("kind")], QStringLiteral("song"));
    EXPECT_EQ(target[QStringLiteral("path")], QStringLiteral("/songs/a%2Fb/live"));
    // Moving from songs to tab 2 clears the active song, as in the railSelection table.
    EXPECT_TRUE(navigation.railSelection(2)[QStringLiteral("clearActiveSong")].toBool());

    navigation.go(target[QStringLiteral("path")].toString());
    navigation.setPopAllowed(false);
    EXPECT_FALSE(navigation.pop());
    navigation.goBranch(0);  // leaving the live screen hands the say on pops back
    EXPECT_TRUE(navigation.popAllowed());
    navigation.goBranch(1);
    EXPECT_TRUE(navigation.pop());
    EXPECT_EQ(navigation.location(), QStringLiteral("/songs/a%2Fb"));
    // revision and the number of changed signals stay equal over all the steps above.
    EXPECT_EQ(navigation.revision(), changed.count());
}

TEST(SplashControllerBridge, RunsOnTheSchedulerOfItsEngine) {
    QQmlEngine engine;
    testing::VirtualUiScheduler scheduler;
    // The controller finds its scheduler through the engine of its QML context, hence
    // setContextForObject before any timing.
    setShellUiScheduler(engine, &scheduler);
    auto splash = std::make_unique<SplashController>();
    QQmlEngine::setContextForObject(splash.get(), engine.rootContext());
    splash->setReady(true);
    // Ready alone starts nothing, even after 5 s of virtual time.
    scheduler.advance(5000ms);  // nothing moves before the first frame starts the sequence
    EXPECT_FALSE(splash->started());
    splash->start();
    EXPECT_EQ(splash->phase(), QStringLiteral("fadingIn"));
    EXPECT_FALSE(splash->childInteractive());

    scheduler.advance(1100ms);
    // 1100 ms after start the pulse sits at its peak of 1.07, and the glow values equal edgeGlow's
    // peak case.
    splash->tick();
    EXPECT_EQ(splash->phase(), QStringLiteral("pulsing"));
    EXPECT_NEAR(splash->pulseScale(), 1.07, 1e-9);
    EXPECT_NEAR(splash->glowOpacity(), 0.24, 1e-9);
    EXPECT_NEAR(splash->bandDepth(), 0.095, 1e-9);
    EXPECT_NEAR(splash->cornerSize(), 0.13, 1e-9);

    // Another 1500 ms reach the cross-fade, and 400 ms more complete it.
    scheduler.advance(1500ms);
    EXPECT_EQ(splash->phase(), QStringLiteral("crossFading"));
    EXPECT_TRUE(splash->childInteractive());
    scheduler.advance(400ms);
    EXPECT_TRUE(splash->revealed());
    EXPECT_FALSE(splash->animating());
    EXPECT_DOUBLE_EQ(splash->crossFade(), 1.0);

    auto removed = std::make_unique<SplashController>();
    QQmlEngine::setContextForObject(removed.get(), engine.rootContext());
    removed->start();
    // Destroying a started controller must withdraw its scheduled work, so 10 s later nothing is
    // pending.
    removed.reset();
    scheduler.advance(10s);  // nothing left to run against the removed splash
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

}  // namespace
}  // namespace orvanta
