#pragma once

#include "core/domain/song.h"
#include "features/songs/keyed_list_model.h"

namespace orvanta {

// The rows of the songs list, one per song in the list's order, keyed by song id.
class SongListModel : public KeyedListModel<Song> {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, SubtitleRole };

    using KeyedListModel<Song>::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "<start tempo> BPM · <beats per bar>/<beat unit>".
    static QString subtitleOf(const Song& song);

protected:
    QString keyOf(const Song& song) const override { return song.id; }
};

}  // namespace orvanta
