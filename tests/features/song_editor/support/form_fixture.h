/*
 * Sets up the song editor form test environment on a TestAppRegistry. The song repository and
 * linked-audio storage are swapped for wrappers that forward to the real SQLite repository and
 * file storage. The wrappers append updates, beatmap rebuilds and deletions to one shared log,
 * each stamped with the virtual scheduler's time. A test seeds songs and files, opens a form,
 * moves virtual time with advance, and calls settle to wait for running saves and stream
 * deliveries. The destructor settles before it tears down the registry.
 */
#pragma once

#include "app/registry/registry.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "core/files/app_linked_audio_file_storage.h"
#include "core/repositories/sqlite_song_repository.h"
#include "features/song_editor/song_editor_form_model.h"
#include "features/song_editor/song_editor_saves.h"
#include "features/songs/song_details_provider.h"
#include "features/songs/songs_screen_controller.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvanta::testing {

// What reached the stored data, in order, each with the virtual time it was asked at:
// "update <title> @<ms>", "rebuild @<ms>", "delete <file name> @<ms>".
using EventLog = std::shared_ptr<QStringList>;

// Logs only updateSong and regenerateBeatmap. Every other call passes straight to the inner
// repository.
class RecordingSongRepository final : public SongRepository {
public:
    RecordingSongRepository(std::shared_ptr<SongRepository> inner, EventLog log, std::function<qint64()> now)
        : inner_(std::move(inner)), log_(std::move(log)), now_(std::move(now)) {}

    QCoro::Task<std::optional<Song>> getSongById(QString id) override { return inner_->getSongById(std::move(id)); }
    QCoro::Task<std::vector<Song>> getAllSongs() override { return inner_->getAllSongs(); }
    Stream<std::vector<Song>> watchAllSongs() override { return inner_->watchAllSongs(); }
    Stream<std::optional<Song>> watchSongById(QString id) override { return inner_->watchSongById(std::move(id)); }
    QCoro::Task<void> saveSong(Song song) override { return inner_->saveSong(std::move(song)); }
    QCoro::Task<void> updateSong(Song song) override {
        // The entry is appended synchronously, before the inner task is returned, so the time
        // stamp is when the write was asked for, not when it finished.
        log_->append(QStringLiteral("update %1 @%2").arg(song.title).arg(now_()));
        return inner_->updateSong(std::move(song));
    }
    QCoro::Task<void> renameSong(QString id, QString title) override {
        return inner_->renameSong(std::move(id), std::move(title));
    }
    QCoro::Task<void> deleteSong(QString id) override { return inner_->deleteSong(std::move(id)); }
    QCoro::Task<void> regenerateBeatmap(QString id) override {
        // The rebuild is logged the same way, at request time, so a test can compare its stamp
        // with the update that caused it.
        log_->append(QStringLiteral("rebuild @%1").arg(now_()));
        return inner_->regenerateBeatmap(std::move(id));
    }
    QCoro::Task<SongBeatmap> loadSongBeatmap(QString id) override { return inner_->loadSongBeatmap(std::move(id)); }
    QCoro::Task<Song> loadSong(QString id) override { return inner_->loadSong(std::move(id)); }

private:
    std::shared_ptr<SongRepository> inner_;
    EventLog log_;
    std::function<qint64()> now_;
};

// Logs only deletions, and by file name only, so log lines do not depend on the temporary folder
// path.
class RecordingStorage final : public LinkedAudioFileStorage {
public:
    RecordingStorage(std::shared_ptr<LinkedAudioFileStorage> inner, EventLog log, std::function<qint64()> now)
        : inner_(std::move(inner)), log_(std::move(log)), now_(std::move(now)) {}

    QCoro::Task<QString> copyToStorage(QString sourcePath, QString pickedName) override {
        return inner_->copyToStorage(std::move(sourcePath), std::move(pickedName));
    }
    QCoro::Task<void> deleteFromStorage(QString path) override {
        log_->append(QStringLiteral("delete %1 @%2").arg(QFileInfo(path).fileName()).arg(now_()));
        return inner_->deleteFromStorage(std::move(path));
    }

private:
    std::shared_ptr<LinkedAudioFileStorage> inner_;
    EventLog log_;
    std::function<qint64()> now_;
};

// The song editor form on the application's registry: a real database and linked-audio folder in a
// temporary folder, UI timers on virtual time, every write and deletion recorded.
struct SongEditorFormFixture : ::testing::Test {
    // Shared so that both wrappers and the fixture read and append the same list.
    EventLog events = std::make_shared<QStringList>();
    std::unique_ptr<TestAppRegistry> app;

    explicit SongEditorFormFixture(AppVariant variant = AppVariant::desktop) {
        app = std::make_unique<TestAppRegistry>(variant, [this](RegistryOverrides& o) {
            // Reads the scheduler through `app` each time it is called, so each log entry gets the
            // virtual time of that call.
            auto now = [this] { return static_cast<qint64>(app->scheduler->now().count()); };
            // The registry builds the real SQLite repository from the app database's song DAO and
            // hands out the recording wrapper in its place.
            o.build(songRepositoryProvider, [this, now](Registry& r) -> std::shared_ptr<SongRepository> {
                return std::make_shared<RecordingSongRepository>(
                    std::make_shared<SqliteSongRepository>(r.read(appDatabaseProvider).songDao()), events, now);
            });
            // The storage is built from the registry's linked-audio folder path and wrapped in the
            // same way.
            o.build(linkedAudioFileStorageProvider, [this, now](Registry& r) -> std::shared_ptr<LinkedAudioFileStorage> {
                return std::make_shared<RecordingStorage>(
                    std::make_shared<AppLinkedAudioFileStorage>(r.read(linkedAudioStoragePathProvider)), events, now);
            });
        });
    }
    // Settling first lets pending saves, rebuilds and deletions finish while the registry that
    // owns them still exists. After that, settle sees a null `app` and returns at once.
    ~SongEditorFormFixture() override {
        settle();
        app.reset();
    }

    Registry& registry() { return app->registry(); }
    VirtualUiScheduler& clock() { return *app->scheduler; }
    std::shared_ptr<SongRepository> songs() { return registry().get(songRepositoryProvider); }
    SongsScreenController& list() { return registry().read(songsScreenControllerProvider); }

    // Turns the UI loop until `done` holds (10 s at most).
    static bool waitUntil(const std::function<bool()>& done) {
        // The timeout uses real elapsed time, not virtual time. After 10000 ms the loop gives up
        // and returns false, which the callers' EXPECT_TRUE reports.
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 10000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return true;
    }
    // Until every editor save (with its rebuild and deletions) has ended and deliveries have come.
    void settle() {
        if (!app) return;
        // ifBuilt gives no saves object if none was ever built. In that case the wait ends at
        // once.
        auto saves = registry().ifBuilt(songEditorSavesProvider);
        EXPECT_TRUE(waitUntil([&] { return !saves || saves->runningCount() == 0; }));
        // Stream deliveries of what was just written.
        awaitTask(songs()->getAllSongs());
        // Twenty extra event-loop turns let signals queued by those deliveries reach their
        // receivers.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    }

    // A song: 120 BPM in 4/4, count-in 2, end bar 32, stored with its beatmap.
    Song seed(const QString& id, const QString& title = QStringLiteral("Intro"),
              std::function<void(Song&)> change = {}) {
        Song song;
        song.id = id;
        song.title = title;
        // A fixed creation time keeps stored rows the same from run to run.
        song.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
        song.countInBars = 2;
        song.endBar = 32;
        if (change) change(song);
        awaitTask(songs()->saveSong(song));
        // This rebuild is also logged. open() clears the log, so seeding does not show up in a
        // test's events.
        awaitTask(songs()->regenerateBeatmap(id));
        return song;
    }
    std::optional<Song> stored(const QString& id) { return awaitTask(songs()->getSongById(id)); }

    // A file copied into the linked-audio folder; gives its stored path.
    QString storedFile(const QString& name) {
        const QString source = app->folder_.filePath(name);
        QFile file(source);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
        file.close();
        // Copying through the registry's storage goes through RecordingStorage, and the returned
        // stored path is what a LinkedAudioFile would hold.
        return awaitTask(registry().read(linkedAudioFileStorageProvider).copyToStorage(source, name));
    }

    // A form showing the song, its opening save done and the log cleared.
    std::unique_ptr<SongEditorFormModel> open(const QString& id) {
        auto form = std::make_unique<SongEditorFormModel>();
        form->attach(registry());
        form->setSongId(id);
        // Waits in real time for the load to leave Loading before virtual time moves.
        EXPECT_TRUE(waitUntil([&] { return form->status() != SongEditorFormModel::Status::Loading; }));
        // Advancing 500 ms of virtual time lets the form's opening save fire. settle then waits
        // for it, and clearing the log leaves only the events the test itself causes.
        clock().advance(std::chrono::milliseconds(500));
        settle();
        events->clear();
        return form;
    }
    void advance(int ms) { clock().advance(std::chrono::milliseconds(ms)); }
    qint64 now() { return clock().now().count(); }
};

}  // namespace orvanta::testing
