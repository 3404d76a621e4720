/*
 * Several list models and single heading rows are shown as one flat list, in the order they were
 * appended. Each part's roles are matched by name to shared role numbers. Row counts, lookups and
 * offsets come from walking the parts in order, so each costs time in the number of parts. A
 * part's own row signals are passed on shifted by the rows of the parts before it, computed at the
 * moment the signal arrives.
 */
#include "features/song_editor/screen/concatenated_list_model.h"

namespace orvanta {

// A role name already known keeps its number; a new name takes the next free one. For example, if
// part A has "title" and part B has "title" and "colour", both titles share FirstPartRole and
// "colour" gets FirstPartRole + 1.
void ConcatenatedListModel::append(QAbstractListModel* part, int kind, int section) {
    Part added{part, kind, section, {}, {}, false};
    const QHash<int, QByteArray> names = part->roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        int role = roleNames_.key(it.value(), -1);
        if (role < 0) {
            role = nextRole_++;
            roleNames_.insert(role, it.value());
        }
        added.sourceRoles.insert(role, it.key());
        added.ownRoles.insert(it.key(), role);
    }
    // The part's index, captured by the forwarding lambdas below; parts are only ever appended
    // here, so it keeps naming this part.
    const std::size_t at = parts_.size();
    const int rows = part->rowCount();
    // The insert is announced before the push so that rowCount() still gives the old total; an
    // empty part announces nothing, because an insert of no rows has last < first.
    if (rows > 0) beginInsertRows({}, rowCount(), rowCount() + rows - 1);
    parts_.push_back(std::move(added));
    if (rows > 0) endInsertRows();

    // At the "about to" signals the part still has its old rows, so the offsets are those of now.
    connect(part, &QAbstractItemModel::rowsAboutToBeInserted, this, [this, at](const QModelIndex&, int first, int last) {
        // The rows of the parts before this one, which the "about to" signal must not yet count as
        // changed.
        const int offset = offsetOf(at);
        beginInsertRows({}, offset + first, offset + last);
    });
    // The closing signals need no rows, only the matching begin call that came before.
    connect(part, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(part, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, at](const QModelIndex&, int first, int last) {
        const int offset = offsetOf(at);
        beginRemoveRows({}, offset + first, offset + last);
    });
    connect(part, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    // The destination is in the part's own rows, so it shifts by the same offset as the moved
    // range.
    connect(part, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this, at](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                const int offset = offsetOf(at);
                beginMoveRows({}, offset + first, offset + last, {}, offset + destination);
            });
    connect(part, &QAbstractItemModel::rowsMoved, this, [this] { endMoveRows(); });
    connect(part, &QAbstractItemModel::dataChanged, this,
            [this, at](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                const int offset = offsetOf(at);
                // The part's roles are turned into ours; any role with no mapping is dropped from
                // the list.
                emit dataChanged(index(offset + from.row()), index(offset + to.row()), ownRolesOf(parts_[at], roles));
            });
    // A reset of any one part resets the whole list.
    connect(part, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(part, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(part, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { emit layoutAboutToBeChanged(); });
    connect(part, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
}

void ConcatenatedListModel::appendRow(int kind, int section) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    // With no model and single set, rowsOf counts this part as exactly one row.
    parts_.push_back({nullptr, kind, section, {}, {}, true});
    endInsertRows();
}

int ConcatenatedListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // The total row count is the offset just past the last part.
    return offsetOf(parts_.size());
}

QVariant ConcatenatedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto [partIndex, row] = locate(index.row());
    if (partIndex < 0) return {};
    const Part& part = parts_[static_cast<std::size_t>(partIndex)];
    // Kind, section and part row are answered for every part, headings included.
    if (role == KindRole) return part.kind;
    if (role == SectionRole) return part.section;
    if (role == PartRowRole) return row;
    const auto source = part.sourceRoles.constFind(role);
    // A heading, a role the part lacks, or a part whose model is gone (the QPointer is null) gives
    // an empty value.
    if (source == part.sourceRoles.cend() || !part.model) return {};
    return part.model->data(part.model->index(row), source.value());
}

int ConcatenatedListModel::offsetOf(std::size_t index) const {
    int offset = 0;
    for (std::size_t i = 0; i < index && i < parts_.size(); ++i)
        offset += rowsOf(parts_[i]);
    return offset;
}

// For example, with parts of 3, 1 and 5 rows, row 6 becomes 3 after the first part, then 2 after
// the second, and lands in part 2 at row 2.
std::pair<int, int> ConcatenatedListModel::locate(int row) const {
    if (row < 0) return {-1, -1};
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const int rows = rowsOf(parts_[i]);
        if (row < rows) return {static_cast<int>(i), row};
        row -= rows;
    }
    return {-1, -1};
}

// Roles the part has no mapping for are left out, and order is kept.
QList<int> ConcatenatedListModel::ownRolesOf(const Part& part, const QList<int>& roles) const {
    QList<int> own;
    own.reserve(roles.size());
    for (int role : roles)
        if (const auto it = part.ownRoles.constFind(role); it != part.ownRoles.cend()) own.append(it.value());
    return own;
}

}  // namespace orvanta
