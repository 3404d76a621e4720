#pragma once

#include <QAbstractListModel>
#include <QString>

#include <algorithm>
#include <QSet>
#include <vector>

namespace orvanta {

// A list model brought to each new list by key: rows whose key left are removed, rows that moved
// are moved, new keys are inserted, and rows whose value changed get dataChanged, so views keep
// their scroll position and delegates. Never a reset. T has operator== and keyOf(T) a QString.
template <typename T>
class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(items_.size());
    }
    const std::vector<T>& items() const { return items_; }

    void setItems(const std::vector<T>& next) {
        QSet<QString> nextKeys;
        nextKeys.reserve(next.size());
        for (const T& item : next) nextKeys.insert(keyOf(item));
        removeRowsNotIn(nextKeys);
        QSet<QString> kept;
        kept.reserve(items_.size());
        for (const T& item : items_) kept.insert(keyOf(item));
        const int wantedCount = static_cast<int>(next.size());
        for (int row = 0; row < wantedCount; ++row) {
            const T& wanted = next[static_cast<std::size_t>(row)];
            const QString key = keyOf(wanted);
            if (row < rowCount() && keyOf(items_[static_cast<std::size_t>(row)]) == key) {
                replace(row, wanted);
                continue;
            }
            if (kept.contains(key)) {
                const int from = findFrom(row + 1, key);
                beginMoveRows({}, from, from, {}, row);
                T moved = std::move(items_[static_cast<std::size_t>(from)]);
                items_.erase(items_.begin() + from);
                items_.insert(items_.begin() + row, std::move(moved));
                endMoveRows();
                replace(row, wanted);
                continue;
            }
            // New keys side by side arrive in one insert (a first fill of thousands of rows is one).
            int last = row;
            while (last + 1 < wantedCount && !kept.contains(keyOf(next[static_cast<std::size_t>(last + 1)]))) ++last;
            beginInsertRows({}, row, last);
            items_.insert(items_.begin() + row, next.begin() + row, next.begin() + last + 1);
            endInsertRows();
            row = last;
        }
    }

protected:
    virtual QString keyOf(const T& item) const = 0;

private:
    void removeRowsNotIn(const QSet<QString>& keys) {
        // From the end, one signal per run of neighbouring rows.
        int row = rowCount() - 1;
        while (row >= 0) {
            if (keys.contains(keyOf(items_[static_cast<std::size_t>(row)]))) {
                --row;
                continue;
            }
            int first = row;
            while (first > 0 && !keys.contains(keyOf(items_[static_cast<std::size_t>(first - 1)]))) --first;
            beginRemoveRows({}, first, row);
            items_.erase(items_.begin() + first, items_.begin() + row + 1);
            endRemoveRows();
            row = first - 1;
        }
    }

    int findFrom(int start, const QString& key) const {
        for (int row = start; row < rowCount(); ++row)
            if (keyOf(items_[static_cast<std::size_t>(row)]) == key) return row;
        return -1;
    }

    void replace(int row, const T& value) {
        T& current = items_[static_cast<std::size_t>(row)];
        if (current == value) return;
        current = value;
        const QModelIndex at = index(row);
        emit dataChanged(at, at);
    }

    std::vector<T> items_;
};

}  // namespace orvanta
