#pragma once

#include "core/async/subscription.h"
#include "features/songs/song_list_model.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

class SongRepository;

// The song browser's songs: a stream of all songs of its own, opened when the browser is built and
// ended with it. A failing stream leaves it loading.
class SongBrowserSource : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(orvanta::SongListModel* model READ model CONSTANT)

public:
    explicit SongBrowserSource(QObject* parent = nullptr) : QObject(parent) {}

    // Outside QML: the repository to watch (QML takes the engine registry's).
    void watch(SongRepository& songs);

    bool loaded() const { return loaded_; }
    int count() const { return model_.rowCount(); }
    SongListModel* model() { return &model_; }
    // {songId, title} of the row, empty outside the list.
    Q_INVOKABLE QVariantMap song(int row) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    SongListModel model_;
    bool loaded_ = false;
    Subscription subscription_;
};

}  // namespace orvanta
