#pragma once

#include "app/registry/provider.h"
#include "core/domain/song.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/repositories/song_repository.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace orvanta {

// Every write of the songs list: creating, renaming and deleting songs through the song
// repository. Holds no state; the services are read at each call. The list itself follows the
// repository's change stream. Logger "SongsScreenController".
class SongsScreenController : public QObject {
    Q_OBJECT

public:
    struct Services {
        std::function<std::shared_ptr<SongRepository>()> songRepository;
        std::function<std::shared_ptr<LinkedAudioFileStorage>()> linkedAudioFileStorage;
        std::function<QString()> newUuid;   // version-4 UUID text; random ones when absent
        std::function<QDateTime()> now;     // local time; the current time when absent
        // The song open in the editor (none: nothing open), and clearing it.
        std::function<std::optional<QString>()> activeEditorSongId;
        std::function<void()> clearActiveEditorSong;
    };

    explicit SongsScreenController(Services services, QObject* parent = nullptr);

    // A new song with the defaults (120 BPM, 4/4, count-in 2 bars, end bar 32), stored with its
    // beatmap. Gives the new song's id.
    QCoro::Task<QString> createSong(QString title);
    // Writes the title alone (trimmed), after telling songRenamed; the rest of the stored song
    // stays as the editor last saved it.
    QCoro::Task<void> renameSong(QString id, QString title);
    // Tells songDeleted, deletes the song and then, without waiting, its linked audio and every
    // event and ending cue file it had (only files inside the linked-audio folder are touched).
    QCoro::Task<void> deleteSong(QString id);

    // The screen's actions, started and not waited for: a failure is logged and reported as
    // "Save failed: <error>" through operationFailed.
    Q_INVOKABLE void requestCreate(const QString& title);
    Q_INVOKABLE void requestRename(const QString& id, const QString& title);
    // Also clears the active editor song when it is the deleted one.
    Q_INVOKABLE void requestDelete(const QString& id);

signals:
    void songRenamed(const QString& id, const QString& title);
    void songDeleted(const QString& id);
    void operationFailed(const QString& message);

private:
    QCoro::Task<void> report(QCoro::Task<void> operation);
    QCoro::Task<void> createOnly(QString title);
    QCoro::Task<void> deleteAndClearActive(QString id);
    void cleanupSongAudioFiles(const Song& song);

    Services services_;
};

// One controller over the registry's repository, linked-audio storage and active editor song.
extern const Provider<SongsScreenController> songsScreenControllerProvider;

}  // namespace orvanta
