/*
 * Holds accent preview rows as a list model and updates it in place. A new list first removes the
 * extra tail rows, then replaces each run of differing rows in the shared prefix with one
 * dataChanged signal, then inserts any new tail rows.
 */
#include "features/song_editor/screen/expanded_accent_row_model.h"

#include <QVariantList>

#include <algorithm>

namespace orvanta {

QVariant ExpandedAccentRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == LabelRole) return row.label();
    if (role == AccentsRole) {
        QVariantList accents;
        accents.reserve(static_cast<qsizetype>(row.accents.size()));
        // Each accent level goes out as its integer value.
        for (AccentLevel level : row.accents) accents.append(static_cast<int>(level));
        return accents;
    }
    return {};
}

QHash<int, QByteArray> ExpandedAccentRowModel::roleNames() const {
    return {{LabelRole, "label"}, {AccentsRole, "accents"}};
}

void ExpandedAccentRowModel::setRows(std::vector<ExpandedAccentRow> next) {
    const int oldCount = count();
    const int newCount = static_cast<int>(next.size());
    const int common = std::min(oldCount, newCount);
    // The tail is removed first, so the comparison below covers only the rows both lists share.
    if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        rows_.resize(static_cast<std::size_t>(newCount));
        endRemoveRows();
    }
    // Runs of changed rows, one signal each.
    int row = 0;
    while (row < common) {
        if (rows_[static_cast<std::size_t>(row)] == next[static_cast<std::size_t>(row)]) {
            ++row;
            continue;
        }
        const int first = row;
        // The run goes on until an equal row or the end of the shared rows is reached; for
        // example, old and new rows differing at rows 1, 2 and 4 give two signals: rows 1 to 2,
        // then row 4.
        while (row < common && !(rows_[static_cast<std::size_t>(row)] == next[static_cast<std::size_t>(row)])) {
            rows_[static_cast<std::size_t>(row)] = std::move(next[static_cast<std::size_t>(row)]);
            ++row;
        }
        emit dataChanged(index(first), index(row - 1));
    }
    if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        rows_.insert(rows_.end(), std::make_move_iterator(next.begin() + oldCount), std::make_move_iterator(next.end()));
        endInsertRows();
    }
    // The count is notified only when the number of rows changes, not when rows are merely
    // replaced.
    if (newCount != oldCount) emit countChanged();
}

}  // namespace orvanta
