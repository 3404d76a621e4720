/*
 * Checks that MetronomePresetListModel turns each list from a preset stream into keyed row changes
 * instead of a reset. It also checks that the model reports a failure and recovers. ModelLog
 * writes down every signal the model sends during one step, so any reset or extra row change shows
 * up in the expectations. idsOf reads the rows back through PresetIdRole to confirm the final
 * order.
 */
#include "features/metronome/metronome_preset_list_model.h"

#include "core/errors/orvanta_error.h"

#include <QSignalSpy>
#include <QStringList>

#include "features/metronome/metronome_controller_fakes.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Only the id, name, tempo, subdivision and one accent are set. Beats and unit stay at the
// struct's defaults, which the subtitle below shows as 4/4.
MetronomePreset preset(QString id, QString name, int bpm = 120) {
    return MetronomePreset{.id = std::move(id), .name = std::move(name), .bpm = bpm, .subdivision = Subdivision::two,
                           .accentPattern = {AccentLevel::high}};
}

QStringList idsOf(const MetronomePresetListModel& model) {
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row), MetronomePresetListModel::PresetIdRole).toString();
    return ids;
}

// Every signal the model sends, as text, so a reset would show.
struct ModelLog {
    QStringList events;
    // Every connection uses this object as its context, so the connections end when the log is
    // destroyed. A fresh log per step therefore sees only that step's signals.
    QObject context;  // disconnects with the log
    explicit ModelLog(MetronomePresetListModel& m) {
        QObject::connect(&m, &QAbstractItemModel::modelReset, &context, [this] { events << "reset"; });
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, &context, [this](auto, int a, int) { events << QStringLiteral("insert %1").arg(a); });
        QObject::connect(&m, &QAbstractItemModel::rowsRemoved, &context, [this](auto, int a, int) { events << QStringLiteral("remove %1").arg(a); });
        // rowsMoved passes the first moved row and the destination row. "move 1 0" means the row
        // at 1 went to the top.
        QObject::connect(&m, &QAbstractItemModel::rowsMoved, &context,
                         [this](auto, int a, int, auto, int to) { events << QStringLiteral("move %1 %2").arg(a).arg(to); });
        QObject::connect(&m, &QAbstractItemModel::dataChanged, &context, [this](auto a, auto) { events << QStringLiteral("change %1").arg(a.row()); });
    }
};

TEST(MetronomePresetListModel, AppliesEachListAsKeyedRowChanges) {
    StreamController<std::vector<MetronomePreset>> source;
    MetronomePresetListModel model(source.stream());
    EXPECT_EQ(model.status(), MetronomePresetListModel::Status::Loading);

    struct Step {
        std::vector<MetronomePreset> list;
        QStringList ids;
        QStringList events;
    };
    // Each step applies a whole list and expects the minimal edit. Inserting "c" between "a" and
    // "b" is one insert at row 1, and changing a's tempo is one change at row 0. Going from a, c,
    // b to b, a removes "c" at row 1 and then moves "b" from row 1 to 0. Resending an identical
    // list sends no signal, and emptying the list removes rows from the bottom up.
    const std::vector<Step> steps{
        {{}, {}, {}},
        {{preset("a", "A"), preset("b", "B")}, {"a", "b"}, {"insert 0", "insert 1"}},
        {{preset("a", "A"), preset("c", "C"), preset("b", "B")}, {"a", "c", "b"}, {"insert 1"}},
        {{preset("a", "A", 90), preset("c", "C"), preset("b", "B")}, {"a", "c", "b"}, {"change 0"}},
        {{preset("b", "B"), preset("a", "A", 90)}, {"b", "a"}, {"remove 1", "move 1 0"}},
        {{preset("b", "B"), preset("a", "A", 90)}, {"b", "a"}, {}},
        {{}, {}, {"remove 1", "remove 0"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        ModelLog log(model);
        source.add(steps[i].list);
        // Even the first, empty list moves the status from Loading to Ready.
        EXPECT_EQ(model.status(), MetronomePresetListModel::Status::Ready);
        EXPECT_EQ(idsOf(model), steps[i].ids);
        EXPECT_EQ(log.events, steps[i].events);
    }
}

TEST(MetronomePresetListModel, ShowsAFailureAndRecoversWithTheNextList) {
    StreamController<std::vector<MetronomePreset>> source;
    MetronomePresetListModel model(source.stream());
    // A stream error sets Failed and shows the exception's message as the error text.
    source.addError(std::make_exception_ptr(IoError("database is locked")));
    EXPECT_EQ(model.status(), MetronomePresetListModel::Status::Failed);
    EXPECT_EQ(model.errorText(), "database is locked");
    // The next list restores Ready without any reload call. Subdivision::two shows as "2 pulses"
    // in the subtitle.
    source.add({preset("a", "Warm-up")});
    EXPECT_EQ(model.status(), MetronomePresetListModel::Status::Ready);
    EXPECT_EQ(model.data(model.index(0), MetronomePresetListModel::NameRole).toString(), "Warm-up");
    EXPECT_EQ(model.data(model.index(0), MetronomePresetListModel::SubtitleRole).toString(), "120 BPM · 4/4 · 2 pulses");
    EXPECT_EQ(model.presetWithId("a")->name, "Warm-up");
    EXPECT_FALSE(model.presetWithId("zz"));
}

}  // namespace
}  // namespace orvanta
