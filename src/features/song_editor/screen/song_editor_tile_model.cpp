/*
 * Gives QML each SongEditorTile's fields as the roles tileKey, itemId, title and subtitle.
 * countChanged fires on every row insertion or removal, so count follows the keyed list's updates.
 */
#include "features/song_editor/screen/song_editor_tile_model.h"

namespace orvanta {

SongEditorTileModel::SongEditorTileModel(QObject* parent) : KeyedListModel<SongEditorTile>(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &SongEditorTileModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &SongEditorTileModel::countChanged);
}

QVariant SongEditorTileModel::data(const QModelIndex& index, int role) const {
    // An invalid or out-of-range index gives an empty value.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& tile = items()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case KeyRole: return tile.key;
    case ItemIdRole: return tile.itemId;
    case TitleRole: return tile.title;
    case SubtitleRole: return tile.subtitle;
    default: return {};
    }
}

QHash<int, QByteArray> SongEditorTileModel::roleNames() const {
    return {{KeyRole, "tileKey"}, {ItemIdRole, "itemId"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}};
}

}  // namespace orvanta
