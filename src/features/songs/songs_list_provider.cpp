/*
 * Follows the repository's all-songs stream into a SongListModel and lets QML look up one listed
 * song by id.
 */
#include "features/songs/songs_list_provider.h"

#include "app/registry/registry.h"
#include "app/state/library_entries.h"

#include <QVariantMap>

namespace orvanta {

SongsListProvider::SongsListProvider(std::shared_ptr<SongRepository> songs, QObject* parent)
    : WatchedListProvider(parent), songs_(std::move(songs)) {
    // Subscribed in the constructor, so the rows start following the stream as soon as the
    // provider exists.
    follow(songs_->watchAllSongs(), model_);
}

QVariantMap SongsListProvider::song(const QString& id) const {
    // A linear scan of the rows delivered so far, so an id not yet emitted gives an empty map.
    for (const Song& song : model_.items()) {
        if (song.id != id) continue;
        return {{QStringLiteral("songId"), song.id},
                {QStringLiteral("title"), song.title},
                {QStringLiteral("subtitle"), SongListModel::subtitleOf(song)}};
    }
    return {};
}

const Provider<SongsListProvider> songsListProvider{
    QStringLiteral("songsListProvider"),
    [](Registry& registry) { return std::make_shared<SongsListProvider>(registry.get(songRepositoryProvider)); }};

}  // namespace orvanta
