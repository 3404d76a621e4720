#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>

#include <vector>

namespace orvanta {

// Several list models shown as one list, one after another, so a single view builds only the rows
// in sight whichever part they belong to. Each part's rows carry the part's `kind` and `section`
// and their row within the part (roles "kind", "section", "partRow") besides the roles of its own
// model, reached by name. The parts' own
// inserts, moves, removals and changes are passed on at their offset: no reset, so the view keeps
// its delegates and its scroll position.
class ConcatenatedListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { KindRole = Qt::UserRole + 1, SectionRole, PartRowRole, FirstPartRole };

    using QAbstractListModel::QAbstractListModel;

    // Adds a part at the end; roles of the same name in several parts share one role.
    void append(QAbstractListModel* part, int kind, int section = -1);
    // Adds one row of its own at the end (a heading), with no roles but its kind and section.
    void appendRow(int kind, int section = -1);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return roleNames_; }

private:
    struct Part {
        QPointer<QAbstractListModel> model;  // none: one row of its own
        int kind;
        int section;
        QHash<int, int> sourceRoles;  // ours -> the part's
        QHash<int, int> ownRoles;     // the part's -> ours
        bool single = false;
    };

    static int rowsOf(const Part& part) { return part.model ? part.model->rowCount() : part.single ? 1 : 0; }
    // The first row of part `index` in the whole list.
    int offsetOf(std::size_t index) const;
    // The part holding `row`, and the row within it (-1 when none).
    std::pair<int, int> locate(int row) const;
    QList<int> ownRolesOf(const Part& part, const QList<int>& roles) const;

    std::vector<Part> parts_;
    int nextRole_ = FirstPartRole;
    QHash<int, QByteArray> roleNames_{{KindRole, "kind"}, {SectionRole, "section"}, {PartRowRole, "partRow"}};
};

}  // namespace orvanta
