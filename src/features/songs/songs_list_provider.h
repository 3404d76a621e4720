#pragma once

#include "app/registry/provider.h"
#include "core/async/subscription.h"
#include "core/repositories/song_repository.h"
#include "features/songs/song_list_model.h"

#include <QObject>
#include <QString>

#include <memory>

namespace orvanta {

// Every stored song, fully loaded, newest first: the repository's all-songs stream, watched from
// the first read for as long as the provider lives. The rows follow each emission through the
// keyed model; the state says whether the first list or an error has come.
class SongsListProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)
    Q_PROPERTY(orvanta::SongListModel* model READ model CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Status { Loading, Ready, Error };
    Q_ENUM(Status)

    explicit SongsListProvider(std::shared_ptr<SongRepository> songs, QObject* parent = nullptr);

    Status status() const { return status_; }
    // "Error: <error>" while the last emission was an error.
    QString errorText() const { return errorText_; }
    SongListModel* model() { return &model_; }
    int count() const { return model_.rowCount(); }
    const std::vector<Song>& songs() const { return model_.items(); }
    // The listed song of that id, or none.
    Q_INVOKABLE QVariantMap song(const QString& id) const;

signals:
    void statusChanged();
    void countChanged();
    // After every emission (a new list or an error).
    void emitted();

private:
    void setStatus(Status status, QString errorText);

    std::shared_ptr<SongRepository> songs_;
    SongListModel model_;
    Status status_ = Status::Loading;
    QString errorText_;
    Subscription subscription_;
};

// The watched list of every song, kept for the registry's lifetime once read.
extern const Provider<SongsListProvider> songsListProvider;

}  // namespace orvanta
