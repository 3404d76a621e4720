#include "features/songs/songs_list_provider.h"

#include "app/registry/registry.h"
#include "app/state/library_entries.h"
#include "core/errors/orvanta_error.h"

#include <QVariantMap>

namespace orvanta {

SongsListProvider::SongsListProvider(std::shared_ptr<SongRepository> songs, QObject* parent)
    : QObject(parent), songs_(std::move(songs)) {
    subscription_ = songs_->watchAllSongs().subscribe(
        [this](const std::vector<Song>& list) {
            const int before = model_.rowCount();
            model_.setItems(list);
            setStatus(Status::Ready, {});
            if (model_.rowCount() != before) emit countChanged();
            emit emitted();
        },
        [this](std::exception_ptr error) {
            setStatus(Status::Error, QStringLiteral("Error: ") + orvanta::errorText(error));
            emit emitted();
        });
}

void SongsListProvider::setStatus(Status status, QString errorText) {
    if (status == status_ && errorText == errorText_) return;
    status_ = status;
    errorText_ = std::move(errorText);
    emit statusChanged();
}

QVariantMap SongsListProvider::song(const QString& id) const {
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
