/*
 * Checks that ExpandedAccentRowModel::setRows compares the new list with the current rows instead
 * of resetting. Changed rows raise dataChanged, extra rows are inserted and missing rows are
 * removed. Recorder turns each model signal into a short string, so the test can assert the exact
 * order of signals.
 */
#include "features/song_editor/screen/expanded_accent_row_model.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvanta {
namespace {

// A row for the given bar whose first accent is first and whose second is normal; the last two
// fields stay empty.
ExpandedAccentRow row(int bar, AccentLevel first = AccentLevel::normal) { return {bar, {first, AccentLevel::normal}, {}, {}}; }

std::vector<ExpandedAccentRow> rows(int count) {
    std::vector<ExpandedAccentRow> list;
    for (int bar = 1; bar <= count; ++bar) list.push_back(row(bar));
    return list;
}

// The model's signals in order: "insert 3-4", "change 1-1", "remove 2-4".
struct Recorder {
    QStringList events;
    explicit Recorder(ExpandedAccentRowModel& model) {
        // Only signals emitted after construction are recorded, so the recorder is made after the
        // model's first fill.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            events << QStringLiteral("insert %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            events << QStringLiteral("remove %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& from, const QModelIndex& to) {
            events << QStringLiteral("change %1-%2").arg(from.row()).arg(to.row());
        });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { events << QStringLiteral("reset"); });
    }
};

// Equal rows keep their delegates: a new list touches only the rows that differ and the tail.
TEST(ExpandedAccentRowModelTest, ANewListChangesOnlyTheRowsThatDiffer) {
    ExpandedAccentRowModel model;
    model.setRows(rows(3));
    Recorder recorder(model);

    auto grown = rows(5);
    // Only index 1 (bar 2, now high) differs from the three stored rows, and indexes 3 and 4 are
    // new, hence "change 1-1" then "insert 3-4".
    grown[1] = row(2, AccentLevel::high);
    model.setRows(grown);
    EXPECT_EQ(recorder.events, (QStringList{"change 1-1", "insert 3-4"}));
    EXPECT_EQ(model.count(), 5);
    EXPECT_EQ(model.data(model.index(1), ExpandedAccentRowModel::AccentsRole).toList().front().toInt(),
              static_cast<int>(AccentLevel::high));
    EXPECT_EQ(model.data(model.index(4), ExpandedAccentRowModel::LabelRole).toString(), "Bar 5");

    recorder.events.clear();
    // An equal list raises no signal at all.
    model.setRows(grown);
    EXPECT_TRUE(recorder.events.isEmpty());

    // Going from five rows to rows(2): indexes 2-4 are removed first, then index 1, which was set
    // to high, is reported changed back to normal.
    model.setRows(rows(2));
    EXPECT_EQ(recorder.events, (QStringList{"remove 2-4", "change 1-1"}));
    EXPECT_EQ(model.count(), 2);
}

}  // namespace
}  // namespace orvanta
