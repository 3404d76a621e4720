/*
 * Reads each row of the keyed song list out as an id, a title and a subtitle of tempo and metre
 * for QML views.
 */
#include "features/songs/song_list_model.h"

namespace orvanta {

QString SongListModel::subtitleOf(const Song& song) {
    // For example, a song at 96 BPM in 6/8 reads "96 BPM · 6/8".
    return QStringLiteral("%1 BPM \u00b7 %2/%3").arg(song.startBpm).arg(song.beatsPerBar).arg(song.beatUnit);
}

QVariant SongListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Song& song = items()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole: return song.id;
    // DisplayRole falls through to the title, so plain views show it.
    case Qt::DisplayRole:
    case TitleRole: return song.title;
    case SubtitleRole: return subtitleOf(song);
    default: return {};
    }
}

QHash<int, QByteArray> SongListModel::roleNames() const {
    return {{IdRole, "songId"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}};
}

}  // namespace orvanta
