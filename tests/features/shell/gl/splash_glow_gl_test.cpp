// The splash at the peak of its pulse under the GL renderer on a private X server: the logo's
// tinted glows and the edge and corner glows must all be on screen. The process starts Xvfb and
// runs itself again on that display; the screen shot is saved in the build folder.

#include "app_process.h"
#include "support/item_named.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cstring>

Q_IMPORT_QML_PLUGIN(Orvanta_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orvanta_WidgetsPlugin)

namespace orvanta::testing {
namespace {

const QColor splashBackground(0x0A, 0x0A, 0x0F);

int violetLift(QColor c) { return c.blue() - splashBackground.blue(); }

TEST(SplashGlowGl, GlowsShowAtThePeakOfThePulse) {
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData(R"(
        import QtQuick
        import Orvanta.Shell
        Window {
            width: 1280; height: 800; visible: true; color: "black"
            property alias splash: splash
            OVSplashScreen { id: splash; anchors.fill: parent }
        })");
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    QObject* sequence = window->property("splash").value<QObject*>()->property("sequence").value<QObject*>();
    ASSERT_NE(sequence, nullptr);

    // The logo's glows load on Qt's image thread, which in a slow build can take longer than the
    // first pulses; the pulse stays above 1.0695 for about 100 ms of each second.
    QQuickItem* logo = itemNamed(window->contentItem(), QStringLiteral("splashLogo"));
    ASSERT_NE(logo, nullptr);
    const auto glowsLoaded = [logo] {
        for (QQuickItem* image : logo->childItems())
            if (image->property("asynchronous").toBool() && image->property("status").toInt() != 1) return false;
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    while ((!glowsLoaded() || sequence->property("pulseScale").toDouble() < 1.0695) && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    ASSERT_TRUE(glowsLoaded());
    ASSERT_GE(sequence->property("pulseScale").toDouble(), 1.0695);
    const QImage shot = window->grabWindow();
    shot.save(QStringLiteral(ORVANTA_SCREENSHOT_DIR "/splash_glow_peak_gl.png"));

    const int w = shot.width(), h = shot.height();
    const QPoint centre(w / 2, h / 2);
    struct Probe { const char* where; QPoint at; int minLift; };
    for (const auto& p : std::vector<Probe>{
             {"top-left corner glow", {2, 2}, 40},
             {"bottom-right corner glow", {w - 3, h - 3}, 40},
             {"top edge band", {w / 2, 1}, 25},
             {"left edge band", {1, h / 2}, 25},
             // Just outside the logo's body and its base (scaled by the pulse), inside the glows.
             {"logo glow left of the body", {centre.x() - 96, centre.y()}, 10},
             {"logo glow below the base", {centre.x(), centre.y() + 165}, 10},
         }) {
        SCOPED_TRACE(p.where);
        EXPECT_GE(violetLift(shot.pixelColor(p.at)), p.minLift) << shot.pixelColor(p.at).name().toStdString();
    }
    // Between the edges and the logo only the background.
    EXPECT_LE(violetLift(shot.pixelColor(w / 4, h / 4)), 2);
}

}  // namespace
}  // namespace orvanta::testing

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[argc - 1], orvanta::testing::onDisplayArgument) != 0)
        return orvanta::testing::runAgainOnPrivateDisplay(argc, argv);
    --argc;
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
