#pragma once

#include "app/registry/provider.h"
#include "core/domain/song.h"
#include "features/song_editor/song_editor_controller.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace QCoro {
template <typename T>
class Task;
}

namespace orvanta {

class LinkedAudioFileStorage;

// One running save of the song editor: completes (finished) whatever its outcome.
class SongEditorSaveRun final : public QObject {
    Q_OBJECT

public:
    bool done() const { return done_; }
    // Completes when the run has ended (at once when it has).
    QCoro::Task<void> wait();
    void finish();

signals:
    void finished();

private:
    bool done_ = false;
};

// The song editor's saves, beyond the life of any form: each stores a form's values through the
// update-only saveSongDetails, then rebuilds the song's beatmap, then deletes the files it took
// from the form's deletion queue. Saves are submitted in the order they start, so they commit in
// that order. Open forms register what they still hold unsaved, so a shut-down stores it and waits
// for every running save (and its deletions) before the database closes.
class SongEditorSaves final : public QObject {
    Q_OBJECT

public:
    struct Request {
        Song base;
        SongEditorController::SongDetails details;
        QStringList deletions;  // deleted after success only
        QString failureMessage; // logged at WARNING with the error
    };
    struct Outcome {
        std::function<void(const Song& saved)> succeeded;
        // The error's text and the deletions taken, to go back to the queue.
        std::function<void(const QString& errorText, const QStringList& deletions)> failed;
    };

    SongEditorSaves(std::shared_ptr<SongEditorController> controller,
                    std::function<std::shared_ptr<LinkedAudioFileStorage>()> storage);

    std::shared_ptr<SongEditorSaveRun> start(Request request, Outcome outcome);
    // Saves running now.
    int runningCount() const { return running_; }

    // What an open form runs at shut-down to hand over its pending change (as start()).
    int addPendingFlush(std::function<void()> flush);
    void removePendingFlush(int token);
    // Runs every pending flush, then waits until no save runs.
    QCoro::Task<void> drain();

signals:
    void idle();

private:
    QCoro::Task<void> run(Request request, Outcome outcome, std::shared_ptr<SongEditorSaveRun> ticket);
    QCoro::Task<void> deleteFiles(QStringList paths);

    std::shared_ptr<SongEditorController> controller_;
    std::function<std::shared_ptr<LinkedAudioFileStorage>()> storage_;
    int running_ = 0;
    int nextToken_ = 0;
    std::map<int, std::function<void()>> pendingFlushes_;
};

// The editor's saves over the registry's controller and linked-audio storage; registers the
// shut-down flush "song editor".
extern const Provider<SongEditorSaves> songEditorSavesProvider;

}  // namespace orvanta
