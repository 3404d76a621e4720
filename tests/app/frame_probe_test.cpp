/*
 * Starts the frame probe as a child process, with its home, config and data folders inside a
 * temporary directory and with offscreen, dummy-audio settings. It reads the child's standard
 * output for the preferences path, the database path and the last volume. Once "done" is seen it
 * sends SIGTERM, then expects a normal exit with code 0 and the two shutdown log lines in order.
 * It also expects the last volume in the preferences file and the song saved just before the
 * signal in the database.
 */
#include "core/db/app_database.h"
#include "core/db/database_options.h"
#include "core/repositories/sqlite_song_repository.h"
#include "support/await_task.h"
#include "support/child_process_skip.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// The real start-up in a process of its own (a window-less root, a temporary home), 200 mixer
// changes at 100 Hz, then SIGTERM.
TEST(FrameProbe, TerminationSignalFlushesTheLastChangeAndTheLastSaveThenExitsCleanly) {
    SKIP_WITH_CHILD_PROCESS();
    testing::TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Pointing HOME and the XDG folders at the temporary directory keeps the child's files out of
    // the real user folders.
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(ORVANTA_FRAME_PROBE), {});
    ASSERT_TRUE(probe.waitForStarted(10000));

    QString out;
    QString preferences, database;
    int lastVolume = -1;
    const QRegularExpression line(R"(probe: (\w+) (.*))");
    // Stops once "done" is read or the child exits. The output is accumulated and re-split on each
    // pass because a line can span reads, so earlier lines are matched again without effect.
    while (lastVolume < 0 && probe.state() == QProcess::Running) {
        probe.waitForReadyRead(30000);
        out += QString::fromUtf8(probe.readAllStandardOutput());
        for (const auto& text : out.split('\n')) {
            const auto match = line.match(text);
            if (!match.hasMatch()) continue;
            if (match.captured(1) == "preferences") preferences = match.captured(2);
            if (match.captured(1) == "database") database = match.captured(2);
            if (match.captured(1) == "done") lastVolume = match.captured(2).toInt();
        }
    }
    // If the done line never arrived, the test fails here and prints both output streams.
    ASSERT_GE(lastVolume, 0) << out.toStdString() << probe.readAllStandardError().toStdString();
    probe.terminate();  // SIGTERM
    ASSERT_TRUE(probe.waitForFinished(15000));
    const QString err = QString::fromUtf8(probe.readAllStandardError());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << err.toStdString();

    // The two indexes check order: the received line must exist, and the complete line must come
    // after it.
    const qsizetype received = err.indexOf("INFO [DesktopMain] Received shutdown signal — disposing resources.");
    const qsizetype complete = err.indexOf("INFO [DesktopMain] Shutdown complete.");
    EXPECT_GE(received, 0) << err.toStdString();
    EXPECT_GT(complete, received) << err.toStdString();

    QFile file(preferences);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << preferences.toStdString();
    // The value saved last must be the one the probe reported with "done".
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value("mixer_metronome_volume").toInt(), lastVolume);

    DatabaseOptions options;
    options.filePath = database;
    AppDatabase db(options);
    SqliteSongRepository songs(db.songDao());
    const auto song = testing::awaitTask(songs.getSongById("probe-song"));
    ASSERT_TRUE(song.has_value());
    EXPECT_EQ(song->title, "Saved before the signal");
    testing::awaitTask(db.close());
}

}  // namespace
}  // namespace orvanta
