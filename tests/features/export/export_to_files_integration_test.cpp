// Through the real export engine and the ffmpeg on the search path, from a real database to the
// saved files. Fails, never skips, when ffmpeg is not installed (CI installs it).
#include "features/export/export_controller.h"
#include "features/export/export_output_files.h"

#include "core/db/db_test_support.h"
#include "core/decoding/full_resolution_linked_audio_clip_loader.h"
#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/core_export_engine_factory.h"
#include "core/export/export_file_service.h"
#include "core/export/process_ffmpeg_audio_export_client.h"
#include "core/files/fake_file_dialog_service.h"
#include "core/repositories/sqlite_setlist_repository.h"
#include "core/repositories/sqlite_song_repository.h"
#include "support/await_task.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// 240 BPM, a one-bar count-in and an end at bar 2 keep every rendered part short. The fixed
// creation time keeps the stored rows the same on every run.
Song shortSong(const QString& id, const QString& title) {
    Song song;
    song.id = id;
    song.title = title;
    song.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    song.startBpm = 240;
    song.countInBars = 1;
    song.endBar = 2;
    return song;
}

// The song id doubles as the item's title. With manualFirst, the item opens with one manual
// transition step named after the item. The cutOnManual case below expects three files from three
// items, two of them marked this way, so each such step starts a new part.
SetlistItem item(const QString& id, const QString& songId, bool manualFirst) {
    SetlistItem item;
    item.id = id;
    item.songId = songId;
    item.songTitle = songId;
    if (manualFirst) item.transitionSteps = {{id + "-wait", SetlistTransitionStepType::manual, 0, std::nullopt}};
    return item;
}

}  // namespace

// Both cases run one after the other on the same controller, engine and fake dialogs. The second
// export and save therefore start from the state the first one left behind.
TEST(ExportToFiles, ASongAndAThreePartSetlistAreExportedAndSavedUnderTheirOwnNames) {
    // This is an assertion rather than a skip, so a machine without ffmpeg on the search path
    // reports a failure.
    ASSERT_FALSE(QStandardPaths::findExecutable("ffmpeg").isEmpty()) << "ffmpeg is required";
    // `dir` holds the database and the engine's and controller's temporary files. `saved` is the
    // folder the fake save dialog answers with.
    TempDir dir;
    TempDir saved;
    AppDatabase database{testDatabaseOptions(dir.filePath("orvanta.sqlite"))};
    auto songs = std::make_shared<SqliteSongRepository>(database.songDao());
    auto setlists = std::make_shared<SqliteSetlistRepository>(database.setlistDao());
    awaitTask(songs->saveSong(shortSong("a", "Opener: Take 2!")));
    awaitTask(songs->saveSong(shortSong("b", "Ballad")));
    Setlist setlist;
    setlist.id = "set";
    setlist.title = "Friday";
    setlist.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    // Song a appears twice. Items i2 and i3 each begin with a manual step, which gives three
    // parts: i1, i2 and i3.
    setlist.items = {item("i1", "a", false), item("i2", "b", true), item("i3", "a", true)};
    awaitTask(setlists->saveSetlist(setlist));

    // Everything here is real apart from the empty path repair service. The ffmpeg client runs the
    // installed ffmpeg with statistics reporting turned on.
    auto engine = CoreExportEngineFactory::create(
        {.songLoader = songs,
         .setlistLoader = setlists,
         .linkedAudioClipLoader = std::make_shared<FullResolutionLinkedAudioClipLoader>(),
         .clickSoundClipLoader = std::make_shared<AssetClickSoundClipLoader>(),
         .ffmpegClient = std::make_shared<ProcessFfmpegAudioExportClient>(
             ProcessFfmpegAudioExportClient::Config{.reportStatistics = true}),
         .linkedAudioPathRepairService = {},
         .temporaryRoot = dir.path()});
    auto dialogs = std::make_shared<FakeFileDialogService>();
    auto fileService = std::make_shared<DesktopExportFileService>(dialogs);
    // The controller is handed getters instead of objects. The lambdas capture by reference, so
    // the locals above must outlive it.
    ExportController controller{{.exportEngine = [&] { return engine; },
                                 .exportFileService = [&] { return fileService; },
                                 .songs = [&] { return songs; },
                                 .setlists = [&] { return setlists; },
                                 .now = {},
                                 .temporaryRoot = dir.path()}};
    std::vector<double> progress;
    // Only states that are ExportRunning are recorded. The progress vector therefore holds just
    // the values the controller published while the export was under way.
    QObject::connect(&controller, &ExportController::stateChanged, [&] {
        if (const auto* running = controller.state().as<ExportRunning>()) progress.push_back(running->progress);
    });

    const struct {
        const char* name;
        ExportSource source;
        QString title;
        ExportMp3Layout layout;
        int files;
    } cases[] = {
        {"song", SongExportSource{"a"}, "Opener: Take 2!", ExportMp3Layout::singleFile, 1},
        {"split setlist", SetlistExportSource{"set"}, "Friday", ExportMp3Layout::cutOnManual, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector is cleared for each case, so every check below sees only this export's
        // progress.
        progress.clear();
        awaitTask(controller.startExport(c.source, c.title, {}, c.layout));
        const auto* complete = controller.state().as<ExportComplete>();
        // On any other final state, its message is printed with the failure.
        ASSERT_TRUE(complete) << controller.state().message().toStdString();
        ASSERT_EQ(complete->filePaths.size(), c.files);
        // Progress must start at exactly 0, end at exactly 1 and never go down in between.
        EXPECT_EQ(progress.front(), 0.0);
        EXPECT_EQ(progress.back(), 1.0);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        // Start, resolved, then at least the render and the encoding end of each part.
        EXPECT_GE(progress.size(), static_cast<std::size_t>(2 + 2 * c.files));

        // Each output path yields the name the save dialog should suggest. One save reply is
        // queued per file, in the same order, so the fake dialog answers file i with `saved` plus
        // name i.
        QStringList names;
        for (const QString& path : complete->filePaths) {
            names << ExportOutputFiles::fileName(path);
            dialogs->queueSaveReply(saved.filePath(names.back()));
        }
        // The count of earlier save requests is kept, so this case's requests are read from that
        // offset onward.
        const std::size_t asked = dialogs->saveRequests().size();
        awaitTask(controller.saveExportedFiles());
        ASSERT_EQ(dialogs->saveRequests().size(), asked + c.files);
        for (int i = 0; i < c.files; ++i) {
            const auto& request = dialogs->saveRequests()[asked + i];
            EXPECT_EQ(request.suggestedName, names[i]);
            EXPECT_EQ(request.title, "Save Export");
            // Equal sizes show that each saved file is a full copy of its exported file. The
            // 1000-byte floor shows the export produced real audio rather than an empty file.
            EXPECT_EQ(QFileInfo(saved.filePath(names[i])).size(), QFileInfo(complete->filePaths[i]).size());
            EXPECT_GT(QFileInfo(saved.filePath(names[i])).size(), 1000);
        }
        if (c.files == 1) {
            // The expected prefix shows that the colon and exclamation mark of "Opener: Take 2!"
            // are left out of the file name, and that an underscore follows the title.
            EXPECT_TRUE(names[0].startsWith("Opener Take 2_")) << names[0].toStdString();
        } else {
            // The split parts must end in _part01.mp3, _part02.mp3 and _part03.mp3, in the order
            // of the output paths.
            for (int i = 0; i < c.files; ++i) EXPECT_TRUE(names[i].endsWith(QStringLiteral("_part0%1.mp3").arg(i + 1)));
        }
    }
}
