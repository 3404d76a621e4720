#pragma once

#include "features/songs/keyed_list_model.h"

#include <QString>

namespace orvanta {

// One tile of the editor's lists (tempo map, loops, events, patterns): its object name, the item
// its menu acts on (empty: no menu), title and subtitle.
struct SongEditorTile {
    QString key;
    QString itemId;
    QString title;
    QString subtitle;
    friend bool operator==(const SongEditorTile&, const SongEditorTile&) = default;
};

// The tiles of one list, keyed by object name, so rows keep their delegates across edits.
class SongEditorTileModel : public KeyedListModel<SongEditorTile> {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { KeyRole = Qt::UserRole + 1, ItemIdRole, TitleRole, SubtitleRole };

    explicit SongEditorTileModel(QObject* parent = nullptr);

    int count() const { return rowCount(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    QString keyOf(const SongEditorTile& tile) const override { return tile.key; }
};

}  // namespace orvanta
