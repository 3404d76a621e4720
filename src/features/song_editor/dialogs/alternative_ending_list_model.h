#pragma once

#include "features/song_editor/dialogs/alternative_ending_draft.h"
#include "features/songs/keyed_list_model.h"

namespace orvanta {

// What one pass row of the loop dialog shows: its draft and the message under "Ending bars".
struct AlternativeEndingRow {
    AlternativeEndingDraft draft;
    QString lengthError;
    friend bool operator==(const AlternativeEndingRow&, const AlternativeEndingRow&) = default;
};

// The loop dialog's pass rows, keyed by pass, so a row keeps its delegate (and the focus of its
// "Ending bars" field) while its draft changes. Each list role is a list of maps
// {itemId, title, subtitle} in the ending's order.
class AlternativeEndingListModel : public KeyedListModel<AlternativeEndingRow> {
    Q_OBJECT

public:
    enum Role {
        PassRole = Qt::UserRole + 1,
        EnabledRole,
        LengthTextRole,
        LengthErrorRole,
        TempoChangesRole,
        SongEventsRole,
        BeatPatternsRole
    };

    using KeyedListModel<AlternativeEndingRow>::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const AlternativeEndingRow& row) const override { return QString::number(row.draft.repeatPass); }
};

}  // namespace orvanta
