#pragma once

#include "core/domain/setlist.h"
#include "features/songs/keyed_list_model.h"

namespace orvanta {

// The rows of the setlists list, one per setlist in the list's order, keyed by setlist id.
class SetlistListModel : public KeyedListModel<Setlist> {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, SubtitleRole };

    using KeyedListModel<Setlist>::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "1 song", "<n> songs".
    static QString subtitleOf(const Setlist& setlist);

protected:
    QString keyOf(const Setlist& setlist) const override { return setlist.id; }
};

}  // namespace orvanta
