#pragma once

#include "core/domain/setlist_item.h"
#include "features/songs/keyed_list_model.h"

namespace orvanta {

// The rows of the setlist editor, one per item in play order, keyed by item id so a row keeps its
// delegate when the items are reordered. Each row carries its steps as a list of maps
// {stepId, title, subtitle} in the item's order.
class SetlistItemListModel : public KeyedListModel<SetlistItem> {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, SongTitleRole, PlaybackEnabledRole, PlayAttachedAudioRole, StepsRole };

    using KeyedListModel<SetlistItem>::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const SetlistItem& item) const override { return item.id; }
};

}  // namespace orvanta
