/*
 * Tests DesktopUpdateDialogModel::openDownload with a recording URL launcher and a capturing log
 * sink. Only an https address reaches the launcher. Any other address is logged as a warning and
 * the dialog does not ask to close. Closing happens once the launcher was handed the address, and
 * a launcher failure is logged while the dialog stays open.
 */
#include "features/settings/desktop_update_dialog_model.h"

#include "core/logging/logger.h"
#include "support/app/recording_url_launcher.h"
#include "support/await_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::testing::awaitTask;
using orvanta::testing::RecordingUrlLauncher;

namespace {

// An update with version "2.0.0" and notes "Notes", pointing at the given download address.
UpdateInfo release(QString url) { return {QStringLiteral("2.0.0"), QStringLiteral("Notes"), std::move(url)}; }

}  // namespace

// Besides other schemes and relative paths, a leading space, a space inside the path and an empty
// address are all rejected before the launcher is called. The warning repeats the address.
TEST(DesktopUpdateDialog, AddressesFromTheFeedThatAreNotHttpsAreNeverOpened) {
    for (const QString address :
         {QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/passwd"),
          QStringLiteral("data:text/html,<b>x</b>"), QStringLiteral("http://example.invalid/o.exe"),
          QStringLiteral("/downloads/o.exe"), QStringLiteral("https://example.invalid/o ther.exe"),
          QStringLiteral(" https://example.invalid/o.exe"), QString()}) {
        SCOPED_TRACE(address.toStdString());
        CapturingLogSink logs;
        RecordingUrlLauncher launcher;
        DesktopUpdateDialogModel dialog(release(address), launcher);
        QSignalSpy closing(&dialog, &DesktopUpdateDialogModel::closeRequested);
        awaitTask(dialog.openDownload());
        EXPECT_TRUE(launcher.opened().isEmpty());
        EXPECT_EQ(closing.count(), 0);  // the dialog stays
        EXPECT_TRUE(logs.contains(LogLevel::Warning,
                                  QStringLiteral("Failed to open download URL: not an https address: ") + address));
    }
}

// When the launcher answers false it was still called, so the dialog closes once. A thrown failure
// is logged with its text and keeps the dialog open. opening() is false again in both cases.
TEST(DesktopUpdateDialog, ClosesOnceTheOpenerAnsweredAndStaysWhenOpeningFails) {
    const QString address = QStringLiteral("https://example.invalid/orvanta-2.0.0.exe");
    {
        RecordingUrlLauncher launcher;
        launcher.setAnswer(false);  // no opener answered: the user was still handed on
        DesktopUpdateDialogModel dialog(release(address), launcher);
        // The label prefixes "v" to the release version.
        EXPECT_EQ(dialog.versionLabel(), "v2.0.0");
        QSignalSpy closing(&dialog, &DesktopUpdateDialogModel::closeRequested);
        awaitTask(dialog.openDownload());
        EXPECT_EQ(launcher.opened(), QStringList{address});
        EXPECT_EQ(closing.count(), 1);
        EXPECT_FALSE(dialog.opening());
    }
    {
        CapturingLogSink logs;
        RecordingUrlLauncher launcher;
        launcher.setFailure(QStringLiteral("No browser."));
        DesktopUpdateDialogModel dialog(release(address), launcher);
        QSignalSpy closing(&dialog, &DesktopUpdateDialogModel::closeRequested);
        awaitTask(dialog.openDownload());
        EXPECT_EQ(closing.count(), 0);
        EXPECT_FALSE(dialog.opening());
        EXPECT_TRUE(logs.contains(LogLevel::Warning, QStringLiteral("Failed to open download URL: No browser.")));
    }
}
