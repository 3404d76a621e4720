/*
 * Streams one song per id from the repository into a shared SongDetailsWatch and gives QML a
 * handle on it. watch() goes through SharedWatches, so every handle for one id shares one watch
 * and one repository subscription, and the handle only forwards the watch's changed signal.
 */
#include "features/songs/song_details_provider.h"

#include "app/registry/registry.h"
#include "app/state/library_entries.h"
#include "core/errors/orvanta_error.h"

#include <QQmlEngine>

namespace orvanta {

SongDetailsWatch::SongDetailsWatch(SongRepository& songs, QString id) : id_(std::move(id)) {
    subscription_ = songs.watchSongById(id_).subscribe(
        [this](const std::optional<Song>& song) {
            // A value clears any earlier error, but an error keeps the last song, so exists can
            // stay true while errorText is set.
            song_ = song;
            errorText_.clear();
            loaded_ = true;
            emit changed();
        },
        [this](std::exception_ptr error) {
            errorText_ = orvanta::errorText(error);
            loaded_ = true;
            emit changed();
        });
}

std::shared_ptr<SongDetailsWatch> SongDetailsProvider::watch(const QString& id) {
    return watches_.get(id, [&] { return std::make_shared<SongDetailsWatch>(*songs_, id); });
}

SongDetailsHandle::SongDetailsHandle(std::shared_ptr<SongDetailsWatch> watch, QObject* parent)
    : QObject(parent), watch_(std::move(watch)) {
    connect(watch_.get(), &SongDetailsWatch::changed, this, &SongDetailsHandle::changed);
}

SongDetailsHandle* SongDetailsProvider::watchSong(const QString& id) {
    auto* handle = new SongDetailsHandle(watch(id));
    // With JavaScript ownership, QML's collector deletes the handle. That drops one shared_ptr on
    // the watch, and the last drop ends the stream.
    QQmlEngine::setObjectOwnership(handle, QQmlEngine::JavaScriptOwnership);
    return handle;
}

std::size_t SongDetailsProvider::watchedCount() { return watches_.count(); }

const Provider<SongDetailsProvider> songDetailsProvider{
    QStringLiteral("songDetailsProvider"),
    [](Registry& registry) { return std::make_shared<SongDetailsProvider>(registry.get(songRepositoryProvider)); }};

}  // namespace orvanta
