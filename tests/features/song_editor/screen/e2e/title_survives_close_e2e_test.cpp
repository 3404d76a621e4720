#include "support/probe_app_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

testing::ProbeAppRun runOnce(const QString& home) {
    return testing::runProbeApp(QStringLiteral(ORVANTA_APP_BINARY), QStringLiteral(ORVANTA_PROBE_ROOT), home);
}

// The form's auto-save waits 500 ms after the last keystroke; a window closed sooner must still
// leave the typed title stored.
TEST(SongEditorClose, ATitleTypedJustBeforeTheWindowClosesIsStored) {
    testing::TempDir home;
    const testing::ProbeAppRun first = runOnce(home.path());
    ASSERT_TRUE(first.output.contains("probe: typed Typed just before closing")) << first.output.toStdString();
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_TRUE(first.output.contains("Shutdown complete.")) << first.output.toStdString();

    const testing::ProbeAppRun second = runOnce(home.path());
    EXPECT_TRUE(second.output.contains("probe: stored title Typed just before closing")) << second.output.toStdString();
    EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
}

}  // namespace
}  // namespace orvanta
