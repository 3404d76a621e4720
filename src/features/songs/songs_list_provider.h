#pragma once

#include "app/registry/provider.h"
#include "core/repositories/song_repository.h"
#include "features/songs/song_list_model.h"
#include "features/songs/watched_list_provider.h"

#include <QString>

#include <memory>

namespace orvanta {

// Every stored song, fully loaded, newest first: the repository's all-songs stream, watched from
// the first read for as long as the provider lives. The rows follow each emission through the
// keyed model; the state says whether the first list or an error has come.
class SongsListProvider : public WatchedListProvider {
    Q_OBJECT
    Q_PROPERTY(orvanta::SongListModel* model READ model CONSTANT)

public:
    explicit SongsListProvider(std::shared_ptr<SongRepository> songs, QObject* parent = nullptr);

    SongListModel* model() { return &model_; }
    const std::vector<Song>& songs() const { return model_.items(); }
    // The listed song of that id, or none.
    Q_INVOKABLE QVariantMap song(const QString& id) const;

private:
    std::shared_ptr<SongRepository> songs_;
    SongListModel model_;
};

// The watched list of every song, kept for the registry's lifetime once read.
extern const Provider<SongsListProvider> songsListProvider;

}  // namespace orvanta
