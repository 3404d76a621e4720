/*
 * Feeds a song list model from the repository's all-songs stream. The stream is opened either by
 * watch or, in QML, at componentComplete through the engine's registry. Each delivery replaces
 * every row, marks the source loaded and emits changed.
 */
#include "features/setlists/screen/song_browser_source.h"

#include "app/app_qml.h"
#include "app/registry/registry.h"
#include "app/state/library_entries.h"

#include <QQmlEngine>

namespace orvanta {

void SongBrowserSource::watch(SongRepository& songs) {
    // Assigning subscription_ replaces any earlier subscription.
    subscription_ = songs.watchAllSongs().subscribe([this](const std::vector<Song>& list) {
        model_.setItems(list);
        loaded_ = true;
        emit changed();
    });
}

void SongBrowserSource::componentComplete() {
    // Skips QML setup when watch was already called.
    if (subscription_.isActive()) return;
    if (Registry* registry = App::registryFor(qmlEngine(this))) watch(registry->read(songRepositoryProvider));
}

QVariantMap SongBrowserSource::song(int row) const {
    // A negative row or one past the end gives an empty map.
    if (row < 0 || row >= model_.rowCount()) return {};
    const Song& song = model_.items()[static_cast<std::size_t>(row)];
    return {{QStringLiteral("songId"), song.id}, {QStringLiteral("title"), song.title}};
}

}  // namespace orvanta
