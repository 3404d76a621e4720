/*
 * Tests the export naming helpers and ExportController's run lifecycle against a fake engine and a
 * recording file service. ExportOutputFiles turns a title into a file stem, a time into a stamp,
 * and a run folder into the ordered list of files the run produced. The fixture builds the
 * controller from factories that return its engine and file service, a fixed clock and a temporary
 * root for run folders, and records every state the controller publishes. start() launches a
 * setlist run and waits until the engine receives it; finishPending() must follow to await the
 * startExport task before it is dropped.
 */
#include "features/export/export_controller.h"
#include "features/export/export_output_files.h"

#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "fake_export_engine.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// The default three bytes are what the sharing log later reports as "(3 bytes)". The ASSERT only
// leaves this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes = "ID3") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Records the files handed over; fails the nth one when told to.
class RecordingFileService final : public ExportFileService {
public:
    std::vector<std::pair<QString, QString>> saved;
    int failAt = -1;
    // Throws when the number already saved equals failAt, so failAt = 4 fails the fifth call once
    // four files went through; the default -1 never matches.
    QCoro::Task<void> saveExportedFile(QString filePath, QString suggestedName) override {
        if (static_cast<int>(saved.size()) == failAt) throw IoError(QStringLiteral("Disk full"));
        saved.emplace_back(filePath, suggestedName);
        co_return;
    }
};

// The fixed clock and the stamp ExportOutputFiles::stamp must make from it: the milliseconds are
// dropped and the time's separators are hyphens.
const QDateTime stampTime(QDate(2025, 3, 7), QTime(18, 4, 9, 250));
const QString stamp = QStringLiteral("2025-03-07T18-04-09");

struct ExportControllerTest : ::testing::Test {
    TempDir root;
    std::shared_ptr<FakeExportEngine> engine = std::make_shared<FakeExportEngine>();
    std::shared_ptr<RecordingFileService> files = std::make_shared<RecordingFileService>();
    // The song and setlist loaders are left empty because these tests never estimate; every run
    // folder is created under root.
    ExportController controller{{.exportEngine = [this] { return engine; },
                                 .exportFileService = [this] { return files; },
                                 .songs = {},
                                 .setlists = {},
                                 .now = [] { return stampTime; },
                                 .temporaryRoot = root.path()}};
    // Each published state in emission order. The connection is declared after the controller, so
    // the controller exists when it is made.
    std::vector<ExportState> published;
    CapturingLogSink logs;
    QMetaObject::Connection recording =
        QObject::connect(&controller, &ExportController::stateChanged, [this] { published.push_back(controller.state()); });

    // Starts a run of a setlist titled "Show" (stem "Show") and returns its scripted run.
    ScriptedExportRun& start(ExportMp3Layout layout = ExportMp3Layout::singleFile, QString title = "Show") {
        // Counting the engine's calls before starting lets the wait tell this run apart from
        // earlier ones in the same fixture. The started task is kept in pending until
        // finishPending() awaits it.
        const std::size_t before = engine->calls.size();
        pending = std::make_unique<QCoro::Task<void>>(
            controller.startExport(SetlistExportSource{"set"}, std::move(title), {}, layout));
        EXPECT_TRUE(runLoopUntil([&] { return engine->calls.size() > before; }));
        return *engine->calls.back().run;
    }
    QString output() const { return engine->calls.back().outputPath; }
    QString folder() const { return QFileInfo(output()).absolutePath(); }
    // The part number is padded to two digits: part(3) gives "Show_<stamp>_part03.mp3" inside the
    // run's folder.
    QString part(int n) const {
        return folder() + QStringLiteral("/Show_%1_part%2.mp3").arg(stamp).arg(n, 2, 10, QLatin1Char('0'));
    }
    // Fails the test when no run was started; the task is awaited to its end and then released.
    void finishPending() {
        ASSERT_TRUE(pending);
        awaitTask(std::move(*pending));
        pending.reset();
    }

    std::unique_ptr<QCoro::Task<void>> pending;
};

}  // namespace

// Characters outside ASCII letters, digits, underscores, hyphens and spaces are dropped, each tab,
// CR or LF becomes one space (so "\r\n" gives two), and the ends are trimmed. The cap of 100
// characters is applied before trimming: 99 'a's, two spaces and 'b' cut to 99 'a's and a space,
// which the trim then removes.
TEST(ExportOutputFiles, StemsKeepAsciiWordCharactersHyphensAndSpaces) {
    const struct {
        QString title;
        QString stem;
    } cases[] = {
        {"Intro/Outro: Take 2!", "IntroOutro Take 2"},
        {QStringLiteral("Caf\u00e9 au lait"), "Caf au lait"},
        {QStringLiteral("\u00e9!?/"), ""},
        {"a\tb\nc\r\nd", "a b c  d"},
        {"  padded  ", "padded"},
        {"<b>x</b><img src=a.png>", "bxbimg srcapng"},
        {"snake_case-and-kebab", "snake_case-and-kebab"},
        {QString(10000, QLatin1Char('a')), QString(100, QLatin1Char('a'))},
        {QString(99, QLatin1Char('a')) + "  b", QString(99, QLatin1Char('a'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.left(40).toStdString());
        EXPECT_EQ(ExportOutputFiles::stem(c.title), c.stem);
    }
    EXPECT_EQ(ExportOutputFiles::stamp(stampTime), stamp);
    // An empty stem still keeps the underscore before the stamp.
    EXPECT_EQ(ExportOutputFiles::outputPath("/tmp/x", "", stamp), "/tmp/x/_2025-03-07T18-04-09.mp3");
    EXPECT_EQ(ExportOutputFiles::fileName("C:\\out\\a.mp3"), "a.mp3");
    EXPECT_EQ(ExportOutputFiles::fileName("/out/b_part01.mp3"), "b_part01.mp3");
}

// Only "<stem>_<stamp>.mp3" and "<stem>_<stamp>_partNN.mp3" with two or more digits count.
// One-digit or lettered parts, the .tmp file, another second's stamp, another stem and an extra
// prefix are all left out.
TEST(ExportOutputFiles, CandidatesAreOnlyThisRunsRegularFiles) {
    TempDir dir;
    const QString base = "Show_" + stamp;
    for (const QString& name : QStringList{base + ".mp3", base + "_part02.mp3", base + "_part01.mp3", base + "_part100.mp3",
                               base + "_part1.mp3", base + "_partAB.mp3", base + ".mp3.tmp", "Show_2025-03-07T18-04-10.mp3",
                               "Other_" + stamp + ".mp3", "x" + base + ".mp3"})
        writeFile(dir.filePath(name));
    // A directory and a symbolic link that carry valid part names are left out, so matching names
    // alone are not enough.
    QDir(dir.path()).mkdir(base + "_part03.mp3");
    QFile::link(dir.filePath(base + ".mp3"), dir.filePath(base + "_part04.mp3"));
    EXPECT_EQ(ExportOutputFiles::candidates(dir.path(), "Show", stamp),
              (QStringList{dir.filePath(base + ".mp3"), dir.filePath(base + "_part01.mp3"),
                           dir.filePath(base + "_part02.mp3"), dir.filePath(base + "_part100.mp3")}));
    // The stem must match whole: "Sho" finds none of the "Show" files.
    EXPECT_TRUE(ExportOutputFiles::candidates(dir.path(), "Sho", stamp).isEmpty());
}

// Each case reuses the fixture and starts a fresh run, so engine->calls grows by one per case. The
// fourth case's run is calls[3], whose output path the missing-file log names.
TEST_F(ExportControllerTest, RunsEndAsTheirFilesAndTheStreamSay) {
    struct Case {
        const char* name;
        ExportMp3Layout layout;
        std::function<void(ExportControllerTest&, ScriptedExportRun&)> script;
        std::function<ExportState(ExportControllerTest&)> expected;
    };
    const std::vector<Case> cases{
        {"single file with warnings", ExportMp3Layout::singleFile,
         [](auto& t, auto& run) {
             // Warnings arrive through the engine call's callback, not the run stream, and end up
             // in ExportComplete beside the file list.
             t.engine->calls.back().onWarnings({"Voice cues are skipped"});
             run.emitProgress(0.15);
             writeFile(t.output());
             run.emitProgress(1.0);
             run.end();
         },
         [](auto& t) { return ExportState(ExportComplete{{t.output()}, {"Voice cues are skipped"}}); }},
        {"split without a manual wait writes the output path", ExportMp3Layout::cutOnManual,
         [](auto& t, auto& run) {
             writeFile(t.output());
             run.end();
         },
         [](auto& t) { return ExportState(ExportComplete{{t.output()}, {}}); }},
        {"split into three parts, in order", ExportMp3Layout::cutOnManual,
         [](auto& t, auto& run) {
             for (int n : {3, 1, 2}) writeFile(t.part(n));
             // Planted beside the run's folder: never offered.
             writeFile(t.root.filePath("Show_" + stamp + "_part04.mp3"));
             run.end();
         },
         [](auto& t) { return ExportState(ExportComplete{{t.part(1), t.part(2), t.part(3)}, {}}); }},
        {"stream ends but the file is missing", ExportMp3Layout::singleFile, [](auto&, auto& run) { run.end(); },
         [](auto&) {
             return ExportState(ExportFailed{"Export completed but the output file was not created. This may "
                                             "indicate an issue with the audio encoder."});
         }},
        {"error after the first part was written", ExportMp3Layout::cutOnManual,
         [](auto& t, auto& run) {
             writeFile(t.part(1));
             run.emitProgress(0.5);
             run.fail(std::make_exception_ptr(StateError("Song not found: gone")));
         },
         [](auto&) { return ExportState(ExportFailed{"Song not found: gone"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        published.clear();
        auto& run = start(c.layout);
        EXPECT_TRUE(run.listened);
        // Even with the split layout the engine is given a single "<stem>_<stamp>.mp3" path inside
        // a new "orvanta-export-" folder; parts appear beside it.
        EXPECT_TRUE(output().startsWith(root.path() + "/orvanta-export-"));
        EXPECT_TRUE(output().endsWith("/Show_" + stamp + ".mp3"));
        c.script(*this, run);
        finishPending();
        EXPECT_EQ(controller.state(), c.expected(*this));
        ASSERT_FALSE(published.empty());
        EXPECT_EQ(published.front(), ExportState(ExportRunning{0.0}));
    }
    // The logs build up across all cases: the failure from the fifth case, the missing file from
    // the fourth, the three-part summary from the third.
    EXPECT_TRUE(logs.contains(LogLevel::Severe, "Export failed."));
    EXPECT_TRUE(logs.contains(LogLevel::Severe, "Export stream completed but output files are missing: " +
                                                   engine->calls[3].outputPath));
    EXPECT_TRUE(logs.contains(LogLevel::Info, "Export complete: 3 file(s), 0 warning(s)"));
}

// With holdCancel the engine's cancel does not finish until releaseCancel(). The controller is
// back at ExportIdle at once and ignores the run's later progress and end, but the folder is
// removed only once the engine has stopped.
TEST_F(ExportControllerTest, NothingOfACancelledRunIsPublishedAndItsFolderGoesOnceItStopped) {
    engine->holdCancel = true;
    auto& run = start();
    run.emitProgress(0.2);
    writeFile(output());
    const QString runFolder = folder();
    controller.cancelExport();
    finishPending();
    EXPECT_TRUE(run.cancelled);
    run.emitProgress(0.7);
    run.end();
    EXPECT_EQ(controller.state(), ExportState(ExportIdle{}));
    EXPECT_EQ(published.back(), ExportState(ExportIdle{}));
    EXPECT_TRUE(QFileInfo::exists(runFolder)) << "removed while the engine may still write";
    run.releaseCancel();
    EXPECT_TRUE(runLoopUntil([&] { return !QFileInfo::exists(runFolder); }));
}

// Starting a second run removes the first run's folder even though that run had completed. Each
// run gets its own folder.
TEST_F(ExportControllerTest, ANewRunCancelsTheEarlierOneAndRemovesItsFolder) {
    auto& first = start();
    writeFile(output());
    first.end();
    finishPending();
    const QString firstFolder = folder();
    auto& second = start();
    EXPECT_TRUE(runLoopUntil([&] { return !QFileInfo::exists(firstFolder); }));
    second.emitProgress(0.4);
    EXPECT_EQ(controller.state(), ExportState(ExportRunning{0.4}));
    EXPECT_NE(folder(), firstFolder);

    // Shut-down waits for the running run to stop and leaves no folder behind.
    const QString secondFolder = folder();
    // Shut-down cancels the running second run, waits for it and removes its folder, leaving the
    // root empty.
    awaitTask(controller.shutdown());
    EXPECT_TRUE(second.cancelled);
    EXPECT_FALSE(QFileInfo::exists(secondFolder));
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Outside ExportComplete saving hands over nothing and leaves the state as it is. Once complete,
// each call hands over every file in order, with the file name as the suggested name; two calls
// with two parts give four records.
TEST_F(ExportControllerTest, SavingHandsOverEachFileUntilOneIsMissing) {
    // Outside ExportComplete nothing is handed over.
    awaitTask(controller.saveExportedFiles());
    auto& run = start(ExportMp3Layout::cutOnManual);
    awaitTask(controller.saveExportedFiles());
    EXPECT_TRUE(files->saved.empty());
    EXPECT_EQ(controller.state(), ExportState(ExportRunning{0.0}));

    writeFile(part(1));
    writeFile(part(2));
    run.end();
    finishPending();
    awaitTask(controller.saveExportedFiles());
    awaitTask(controller.saveExportedFiles());  // can be repeated
    ASSERT_EQ(files->saved.size(), 4u);
    EXPECT_EQ(files->saved[1], std::make_pair(part(2), "Show_" + stamp + "_part02.mp3"));
    EXPECT_TRUE(logs.contains(LogLevel::Info, "Sharing export file: " + part(1) + " (3 bytes)"));

    // A refused copy propagates and changes nothing.
    files->failAt = 4;
    EXPECT_THROW(awaitTask(controller.saveExportedFiles()), IoError);
    EXPECT_TRUE(controller.state().as<ExportComplete>());

    files->saved.clear();
    files->failAt = -1;
    // With part 2 gone, part 1 is still handed over; then the missing file turns the state into
    // ExportFailed. After that, saving hands over nothing.
    QFile::remove(part(2));
    awaitTask(controller.saveExportedFiles());
    EXPECT_EQ(files->saved.size(), 1u);
    EXPECT_EQ(controller.state(), ExportState(ExportFailed{"Export file not found at " + part(2)}));
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "Export file not found: " + part(2)));
    awaitTask(controller.saveExportedFiles());
    EXPECT_EQ(files->saved.size(), 1u);
}
