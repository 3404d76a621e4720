#pragma once

#include "app/registry/provider.h"
#include "core/async/subscription.h"
#include "features/songs/shared_watches.h"
#include "core/repositories/song_repository.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

// One watched song: the repository's stream of it, from the first holder until the last holder
// lets go.
class SongDetailsWatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)

public:
    SongDetailsWatch(SongRepository& songs, QString id);

    const QString& id() const { return id_; }
    // Whether the first value (or an error) has come.
    bool loaded() const { return loaded_; }
    bool exists() const { return song_.has_value(); }
    // The stored song, or none while none has the id.
    const std::optional<Song>& song() const { return song_; }
    // The text of the last error, empty after a value.
    const QString& errorText() const { return errorText_; }

signals:
    void changed();

private:
    QString id_;
    std::optional<Song> song_;
    QString errorText_;
    bool loaded_ = false;
    Subscription subscription_;
};

// QML's share of one watched song: the watch lives while a handle (or another holder) does.
class SongDetailsHandle : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString songId READ songId CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    explicit SongDetailsHandle(std::shared_ptr<SongDetailsWatch> watch, QObject* parent = nullptr);

    const std::shared_ptr<SongDetailsWatch>& watch() const { return watch_; }
    QString songId() const { return watch_->id(); }
    bool loaded() const { return watch_->loaded(); }
    bool exists() const { return watch_->exists(); }
    QString title() const { return watch_->song() ? watch_->song()->title : QString(); }
    QString errorText() const { return watch_->errorText(); }

signals:
    void changed();

private:
    std::shared_ptr<SongDetailsWatch> watch_;
};

// The family of watched songs by id. A screen holds the watch it was given; holders of one id
// share one watch, and its stream ends when the last of them lets go.
class SongDetailsProvider : public QObject {
    Q_OBJECT

public:
    explicit SongDetailsProvider(std::shared_ptr<SongRepository> songs, QObject* parent = nullptr)
        : QObject(parent), songs_(std::move(songs)) {}

    std::shared_ptr<SongDetailsWatch> watch(const QString& id);
    // A new handle on the song's watch; QML owns it, and the share ends when it is collected.
    Q_INVOKABLE orvanta::SongDetailsHandle* watchSong(const QString& id);
    // How many ids are watched now.
    std::size_t watchedCount();

private:
    std::shared_ptr<SongRepository> songs_;
    SharedWatches<SongDetailsWatch> watches_;
};

// The song screens' per-id watched songs (reference-counted, see SongDetailsProvider).
extern const Provider<SongDetailsProvider> songDetailsProvider;

}  // namespace orvanta
