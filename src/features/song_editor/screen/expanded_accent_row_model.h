#pragma once

#include "core/widgets/loop_expanded_accent_rows.h"

#include <QAbstractListModel>

#include <vector>

namespace orvanta {

// The rows of the expanded accent preview as a list the form shows lazily (only rows in view get
// delegates). A new list changes only the rows that differ: equal rows keep their delegates, the
// tail is inserted or removed.
class ExpandedAccentRowModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { LabelRole = Qt::UserRole + 1, AccentsRole };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return static_cast<int>(rows_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(std::vector<ExpandedAccentRow> rows);
    const std::vector<ExpandedAccentRow>& rows() const { return rows_; }

signals:
    void countChanged();

private:
    std::vector<ExpandedAccentRow> rows_;
};

}  // namespace orvanta
