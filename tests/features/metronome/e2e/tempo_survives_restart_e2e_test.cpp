/*
 * Checks end to end that a tempo set just before SIGTERM is persisted. The real application binary
 * runs twice in the same temporary home with a probe root. runOnce launches it and waits for the
 * "probe: set N" line. It then pulls the loaded and set tempos out of the combined output. The
 * test compares the defaults of the first run with what the second run loads.
 */
#include "support/probe_app_run.h"
#include "support/temp_dir.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// A tempo of -1 means that no matching probe line appeared in the output.
struct ProbeRun {
    int loadedBpm = -1;
    int setBpm = -1;
    std::optional<int> exitCode;
    QString output;
};

// One run of the real application in `home`: the probe root reports the tempo it found and sets
// another; SIGTERM follows the second line at once.
ProbeRun runOnce(const QString& home) {
    const testing::ProbeAppRun app = testing::runProbeApp(
        QStringLiteral(ORVANTA_APP_BINARY), QStringLiteral(ORVANTA_PROBE_ROOT), home,
        QRegularExpression(R"(probe: set \d+)"));
    ProbeRun run{.exitCode = app.exitCode, .output = app.output};
    // Only the first match of each pattern counts. Each tempo is read from the number captured
    // after the probe's prefix.
    const QRegularExpression set(R"(probe: set (\d+))"), loaded(R"(probe: bpm (\d+))");
    if (const auto m = loaded.match(run.output); m.hasMatch()) run.loadedBpm = m.captured(1).toInt();
    if (const auto m = set.match(run.output); m.hasMatch()) run.setBpm = m.captured(1).toInt();
    return run;
}

TEST(MetronomeRestart, ATempoChangedJustBeforeTheShutDownIsThereAfterARestart) {
    testing::TempDir home;
    const ProbeRun first = runOnce(home.path());
    // This is an ASSERT because with no "set" line, the second run would have nothing meaningful
    // to check.
    ASSERT_EQ(first.setBpm, 137) << first.output.toStdString();
    EXPECT_EQ(first.loadedBpm, 120) << first.output.toStdString();
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_TRUE(first.output.contains("Shutdown complete.")) << first.output.toStdString();

    // The same home directory carries the saved settings from the first run into the second.
    const ProbeRun second = runOnce(home.path());
    EXPECT_EQ(second.loadedBpm, 137) << second.output.toStdString();
    EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
}

}  // namespace
}  // namespace orvanta
