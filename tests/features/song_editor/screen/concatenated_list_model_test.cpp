/*
 * Checks that ConcatenatedListModel shows headings, two tile models and an expanded-row model as
 * one flat list. Each row reports its kind, section and row within its part through extra roles,
 * and role names shared by parts become one role. Recorder logs the list's signals, so the tests
 * can check that a part's inserts, removals, moves and changes are re-emitted shifted by that
 * part's starting row.
 */
#include "features/song_editor/screen/concatenated_list_model.h"
#include "features/song_editor/screen/expanded_accent_row_model.h"
#include "features/song_editor/screen/song_editor_tile_model.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace orvanta {
namespace {

// The key fills the first two fields, and the title and subtitle get distinct prefixes, so each
// role's value shows which tile and which role it came from.
SongEditorTile tile(const QString& key) { return {key, key, QStringLiteral("Title ") + key, QStringLiteral("Sub ") + key}; }

std::vector<SongEditorTile> tiles(const QStringList& keys) {
    std::vector<SongEditorTile> list;
    for (const QString& key : keys) list.push_back(tile(key));
    return list;
}

// The whole list's signals in order, and what a view reading it at each signal's end would see.
struct Recorder {
    QStringList events;
    // Every signal is logged as the list's own row numbers, which keeps the offsets applied by the
    // list visible in the expected strings.
    explicit Recorder(QAbstractItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            events << QStringLiteral("insert %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            events << QStringLiteral("remove %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                             events << QStringLiteral("move %1-%2 to %3").arg(first).arg(last).arg(to);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& from, const QModelIndex& to) {
            events << QStringLiteral("change %1-%2").arg(from.row()).arg(to.row());
        });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { events << QStringLiteral("reset"); });
    }
};

QString role(const ConcatenatedListModel& model, int row, const QByteArray& name) {
    // The role number is looked up by name in the merged roleNames, so the tests never depend on
    // the numbers the list assigns.
    return model.data(model.index(row), model.roleNames().key(name)).toString();
}

// Heading, tiles a, heading, tiles b, expanded rows: the parts' keys in list order.
QStringList keysOf(const ConcatenatedListModel& model) {
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row) {
        const int kind = model.data(model.index(row), ConcatenatedListModel::KindRole).toInt();
        // Kind 0 marks a heading row, kind 1 a tile and kind 2 an expanded row, matching the kinds
        // Parts passes when it appends each part.
        keys << (kind == 0 ? QStringLiteral("#") : kind == 1 ? role(model, row, "tileKey") : role(model, row, "label"));
    }
    return keys;
}

struct Parts {
    SongEditorTileModel first;
    SongEditorTileModel second;
    ExpandedAccentRowModel expanded;
    ConcatenatedListModel list;
    // The order of appends fixes the rows: heading 0, a1–a2 at 1–2, heading 3, b1–b3 at 4–6, and
    // expanded rows from 7 on. The second number on a heading or tile part is the section that
    // SectionRole reports.
    Parts() {
        first.setItems(tiles({"a1", "a2"}));
        second.setItems(tiles({"b1", "b2", "b3"}));
        list.appendRow(0, 0);
        list.append(&first, 1, 0);
        list.appendRow(0, 1);
        list.append(&second, 1, 1);
        list.append(&expanded, 2);
    }
};

TEST(ConcatenatedListModelTest, ThePartsFollowOneAnotherWithTheirKindSectionAndRoles) {
    Parts parts;
    ExpandedAccentRow bar{3, {AccentLevel::high}, {}, {}};
    parts.expanded.setRows({bar});
    EXPECT_EQ(keysOf(parts.list), (QStringList{"#", "a1", "a2", "#", "b1", "b2", "b3", "Bar 3"}));
    const auto& list = parts.list;
    EXPECT_EQ(list.data(list.index(3), ConcatenatedListModel::SectionRole).toInt(), 1);
    EXPECT_EQ(list.data(list.index(5), ConcatenatedListModel::SectionRole).toInt(), 1);
    // PartRowRole counts within the part: list row 5 is b2, at index 1 of the second part, and row
    // 7 is the first expanded row.
    EXPECT_EQ(list.data(list.index(5), ConcatenatedListModel::PartRowRole).toInt(), 1);
    EXPECT_EQ(list.data(list.index(7), ConcatenatedListModel::PartRowRole).toInt(), 0);
    EXPECT_EQ(role(list, 5, "subtitle"), "Sub b2");
    // Roles of one name are one role; a part answers only its own.
    EXPECT_EQ(list.roleNames().keys(QByteArray("title")).size(), 1);
    // A heading answers no tile role, a tile answers no expanded-row role, and row 8, one past the
    // end, answers nothing.
    EXPECT_FALSE(list.data(list.index(0), list.roleNames().key("title")).isValid());
    EXPECT_FALSE(list.data(list.index(2), list.roleNames().key("label")).isValid());
    EXPECT_FALSE(list.data(list.index(8), ConcatenatedListModel::KindRole).isValid());
}

// A part's own change reaches the list at the part's offset, never as a reset.
TEST(ConcatenatedListModelTest, APartsChangesArePassedOnAtItsOffset) {
    struct Case {
        const char* name;
        std::function<void(Parts&)> change;
        QStringList events;
        QStringList keys;
    };
    // Each expected event is the part's change shifted by its offset. b9 inserted at part row 1
    // becomes row 5; a1 removed at 0 becomes row 1; b3 moved from 2 to 0 becomes 6 to 4; an edited
    // b3 becomes row 6. Expanded rows start at 7.
    const std::vector<Case> cases{
        {"insert into the second part", [](Parts& p) { p.second.setItems(tiles({"b1", "b9", "b2", "b3"})); },
         {"insert 5-5"}, {"#", "a1", "a2", "#", "b1", "b9", "b2", "b3"}},
        {"remove from the first part", [](Parts& p) { p.first.setItems(tiles({"a2"})); },
         {"remove 1-1"}, {"#", "a2", "#", "b1", "b2", "b3"}},
        {"move within the second part", [](Parts& p) { p.second.setItems(tiles({"b3", "b1", "b2"})); },
         {"move 6-6 to 4"}, {"#", "a1", "a2", "#", "b3", "b1", "b2"}},
        {"change in the second part",
         [](Parts& p) {
             auto next = tiles({"b1", "b2", "b3"});
             next[2].title = QStringLiteral("Edited");
             p.second.setItems(next);
         },
         {"change 6-6"}, {"#", "a1", "a2", "#", "b1", "b2", "b3"}},
        {"rows after every tile", [](Parts& p) { p.expanded.setRows({{1, {}, {}, {}}, {2, {}, {}, {}}}); },
         {"insert 7-8"}, {"#", "a1", "a2", "#", "b1", "b2", "b3", "Bar 1", "Bar 2"}},
        {"the first part emptied", [](Parts& p) { p.first.setItems({}); },
         {"remove 1-2"}, {"#", "#", "b1", "b2", "b3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parts parts;
        // A fresh Parts per case, with the Recorder attached only after construction, so the setup
        // appends are not logged and only the change's own signals are.
        Recorder recorder(parts.list);
        c.change(parts);
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(keysOf(parts.list), c.keys);
    }
}

}  // namespace
}  // namespace orvanta
