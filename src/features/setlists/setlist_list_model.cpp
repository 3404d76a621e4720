/*
 * Answers the setlists list's per-row queries: each row is the setlist at that position, with its
 * id, its title and a song-count subtitle as roles.
 */
#include "features/setlists/setlist_list_model.h"

namespace orvanta {

// Counts items, not distinct songs: 1 item reads "1 song"; 0 or 3 items read "0 songs" or "3
// songs".
QString SetlistListModel::subtitleOf(const Setlist& setlist) {
    const auto count = setlist.items.size();
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("song") : QStringLiteral("songs"));
}

QVariant SetlistListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Setlist& setlist = items()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole: return setlist.id;
    // The display role shares the title.
    case Qt::DisplayRole:
    case TitleRole: return setlist.title;
    case SubtitleRole: return subtitleOf(setlist);
    default: return {};
    }
}

QHash<int, QByteArray> SetlistListModel::roleNames() const {
    return {{IdRole, "setlistId"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}};
}

}  // namespace orvanta
