/*
 * Runs the backup-inspect command-line tool as a child process against a golden version-1 backup.
 * It checks the tool's JSON output, its default text dump, and the exit code 1 and stderr message
 * for a backup the restore refuses. Build-time macros supply the tool path and the golden
 * directory.
 */
#include "support/temp_dir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

struct ToolRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Waits up to 30 seconds. A timeout is recorded as a test failure, but whatever exit code and
// output exist are still returned.
ToolRun inspect(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ORVANTA_BACKUP_INSPECT), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

const QString golden = QStringLiteral(ORVANTA_BACKUP_GOLDEN_DIR "/backup_v1.json");

TEST(BackupInspect, PrintsEverySongsPlayedBarsAsJson) {
    const ToolRun run = inspect({QStringLiteral("--json"), golden});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto json = nlohmann::json::parse(run.out.toStdString());
    ASSERT_EQ(json["songs"].size(), 2u);
    const auto& bars = json["songs"][0]["playedBars"];
    ASSERT_EQ(bars.size(), 32u);
    // The first count-in bar is labelled "-2" and has no notation bar.
    EXPECT_EQ(bars[0]["label"], "-2");
    EXPECT_TRUE(bars[0]["notationBar"].is_null());
    EXPECT_EQ(bars[2]["startUs"], 4000000);  // two 4/4 count-in bars at 120 BPM
    // Bar index 6 is the alternative ending. It carries the ending's "Turn" event and names
    // "1.1.1" as the bar the trigger came from.
    EXPECT_EQ(bars[6]["kind"], "alternativeEnding");
    EXPECT_EQ(bars[6]["cueTriggers"], nlohmann::json::array({"Turn"}));
    EXPECT_EQ(bars[6]["cueTriggerSourceBarLabels"], nlohmann::json::array({"1.1.1"}));
}

TEST(BackupInspect, PrintsTheTextDumpByDefault) {
    const ToolRun run = inspect({golden});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The bar that JSON lists at index 6 with label "1.1.1" appears here as 7, so the text dump
    // numbers bars from 1.
    EXPECT_TRUE(run.out.contains("7 \"1.1.1\" alternativeEnding pass=1"));
}

TEST(BackupInspect, AFileTheRestoreRefusesGivesItsErrorAndExitCode1) {
    orvanta::testing::TempDir dir;
    QFile file(dir.filePath(QStringLiteral("bad.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"schemaVersion": 2})");
    file.close();
    const ToolRun run = inspect({file.fileName()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed(), "Unsupported backup schema version: 2.");
    // On failure only stderr is written. Stdout stays empty.
    EXPECT_TRUE(run.out.isEmpty());
}

}  // namespace
