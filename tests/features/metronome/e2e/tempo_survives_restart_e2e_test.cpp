#include "support/temp_dir.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

struct ProbeRun {
    int loadedBpm = -1;
    int setBpm = -1;
    int exitCode = -1;
    QString output;
};

// One run of the real application in `home`: waits for the probe root to report, then SIGTERM.
ProbeRun runOnce(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(ORVANTA_APP_BINARY), {"--root", QStringLiteral(ORVANTA_PROBE_ROOT)});
    ProbeRun run;
    if (!app.waitForStarted(10000)) return run;
    const QRegularExpression set(R"(probe: set (\d+))"), loaded(R"(probe: bpm (\d+))");
    while (run.setBpm < 0 && app.state() == QProcess::Running) {
        app.waitForReadyRead(30000);
        run.output += QString::fromUtf8(app.readAll());
        if (const auto m = loaded.match(run.output); m.hasMatch()) run.loadedBpm = m.captured(1).toInt();
        if (const auto m = set.match(run.output); m.hasMatch()) run.setBpm = m.captured(1).toInt();
    }
    app.terminate();  // SIGTERM right after the change: the shut-down must flush it
    app.waitForFinished(15000);
    run.output += QString::fromUtf8(app.readAll());
    if (app.exitStatus() == QProcess::NormalExit) run.exitCode = app.exitCode();
    return run;
}

TEST(MetronomeRestart, ATempoChangedJustBeforeTheShutDownIsThereAfterARestart) {
    testing::TempDir home;
    const ProbeRun first = runOnce(home.path());
    ASSERT_EQ(first.setBpm, 137) << first.output.toStdString();
    EXPECT_EQ(first.loadedBpm, 120) << first.output.toStdString();
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_TRUE(first.output.contains("Shutdown complete.")) << first.output.toStdString();

    const ProbeRun second = runOnce(home.path());
    EXPECT_EQ(second.loadedBpm, 137) << second.output.toStdString();
    EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
}

}  // namespace
}  // namespace orvanta
