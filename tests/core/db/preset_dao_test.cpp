/*
 * Tests PresetDao against a real database file. The checks cover how optional interval settings
 * map to four nullable columns in whole milliseconds, the list order, replacing a row on a
 * repeated id, when the watch stream emits, and failure on an unknown stored enum name. The
 * fixture opens AppDatabase on a temporary file. Tests write through the DAO and wait with
 * awaitIdle before reading or altering rows through a separate raw connection.
 */
#include "core/db/preset_dao.h"

#include "core/errors/orvanta_error.h"
#include "support/await_task.h"
#include "db_test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

namespace {

// Builds a preset with fixed non-default values in every field, so a stored-then-read preset
// cannot pass by coincidence with defaults. Interval settings are optional.
MetronomePreset preset(const QString& id, const QString& name, std::optional<IntervalSettings> interval = std::nullopt) {
    MetronomePreset result;
    result.id = id;
    result.name = name;
    result.bpm = 132;
    result.beatsPerBar = 3;
    result.beatUnit = 8;
    result.subdivision = Subdivision::four;
    result.accentPattern = {AccentLevel::high, AccentLevel::low, AccentLevel::mute};
    result.clickSoundSet = ClickSoundSet::metalKit;
    result.masterVolumePercent = 65;
    result.intervalSettings = interval;
    return result;
}

struct PresetDaoTest : ::testing::Test {
    TempDir dir;
    QString file = dir.filePath("orvanta.sqlite");
    AppDatabase database{testDatabaseOptions(file)};
    PresetDao& presets = database.presetDao();

    std::vector<MetronomePreset> all() { return awaitTask(presets.getAllPresets()); }
};

}  // namespace

TEST_F(PresetDaoTest, IntervalSettingsStoreAsWholeMillisecondsOrNulls) {
    const auto none = preset(QStringLiteral("1"), QStringLiteral("Plain"));
    const auto open = preset(QStringLiteral("2"), QStringLiteral("Open"), IntervalSettings{90s, true, 3, std::nullopt});
    // 1'500'999 microseconds is 1500.999 ms, which is stored as 1500: the fraction is truncated,
    // not rounded.
    const auto capped = preset(QStringLiteral("3"), QStringLiteral("Capped"),
                               IntervalSettings{1'500'999us, false, 5, 600s});
    for (const auto& p : {none, open, capped}) awaitTask(presets.savePreset(p));
    awaitIdle(database);

    auto raw = openRaw(file);
    // A preset without interval settings leaves all four interval columns NULL.
    EXPECT_EQ(raw->execAndGet("SELECT count(*) FROM metronome_presets WHERE id = '1' AND interval_milliseconds IS NULL"
                              " AND interval_bpm_step_enabled IS NULL AND interval_bpm_step IS NULL"
                              " AND interval_max_duration_milliseconds IS NULL")
                  .getInt(),
              1);
    EXPECT_EQ(raw->execAndGet("SELECT interval_milliseconds FROM metronome_presets WHERE id = '3'").getInt64(), 1500);
    EXPECT_TRUE(raw->execAndGet("SELECT interval_max_duration_milliseconds FROM metronome_presets WHERE id = '2'").isNull());

    auto cappedAsStored = capped;
    cappedAsStored.intervalSettings->interval = 1500ms;
    // The list is sorted by name (Capped, Open, Plain), and the capped interval reads back at
    // whole-millisecond precision.
    EXPECT_EQ(all(), (std::vector{cappedAsStored, open, none}));
}

// Interval settings are read only when interval_milliseconds is not NULL. The other columns then
// fall back to false, 5 and no maximum when NULL.
TEST_F(PresetDaoTest, IntervalColumnsCountOnlyWithAStoredInterval) {
    awaitTask(presets.savePreset(preset(QStringLiteral("1"), QStringLiteral("A"))));
    awaitTask(presets.savePreset(preset(QStringLiteral("2"), QStringLiteral("B"))));
    awaitIdle(database);
    auto raw = openRaw(file);
    raw->exec("UPDATE metronome_presets SET interval_milliseconds = 60000 WHERE id = '1'");
    raw->exec("UPDATE metronome_presets SET interval_bpm_step_enabled = 1, interval_bpm_step = 9,"
              " interval_max_duration_milliseconds = 120000 WHERE id = '2'");
    const auto loaded = all();
    EXPECT_EQ(loaded[0].intervalSettings, (IntervalSettings{60s, false, 5, std::nullopt}));
    // Step columns without an interval value are ignored, giving no settings.
    EXPECT_EQ(loaded[1].intervalSettings, std::nullopt);
}

// "A" (0x41) sorts before "a" (0x61), and the two presets named "a" are then ordered by id, 1
// before 3.
TEST_F(PresetDaoTest, ListsByNameInByteOrderThenById) {
    for (const auto& [id, name] : std::vector<std::pair<QString, QString>>{{"4", "b"}, {"3", "a"}, {"2", "A"}, {"1", "a"}})
        awaitTask(presets.savePreset(preset(id, name)));
    std::vector<QString> order;
    for (const auto& p : all()) order.push_back(p.name + p.id);
    EXPECT_EQ(order, (std::vector<QString>{"A2", "a1", "a3", "b4"}));
}

TEST_F(PresetDaoTest, SavingAnExistingIdReplacesEveryColumn) {
    awaitTask(presets.savePreset(preset(QStringLiteral("1"), QStringLiteral("Old"), IntervalSettings{30s, true, 2, 60s})));
    auto replacement = preset(QStringLiteral("1"), QStringLiteral("New"));
    replacement.bpm = 60;
    replacement.clickSoundSet = ClickSoundSet::blip;
    replacement.accentPattern = {};
    awaitTask(presets.savePreset(replacement));
    EXPECT_EQ(all(), std::vector{replacement});
}

// Listening emits the current list once, so the first value is the empty initial list.
TEST_F(PresetDaoTest, WatchEmitsAfterSavesAndAfterDeletesThatRemovedARow) {
    StreamRecorder<std::vector<MetronomePreset>> watch;
    watch.listen(presets.watchAllPresets());
    awaitIdle(database);
    ASSERT_EQ(watch.values.size(), 1u);

    const auto p = preset(QStringLiteral("1"), QStringLiteral("One"));
    awaitTask(presets.savePreset(p));
    awaitTask(presets.savePreset(p));  // an unchanged upsert still counts as a write
    // Deleting an id that matches no row emits nothing; the count after the next idle is 3:
    // initial plus two saves.
    awaitTask(presets.deletePreset(QStringLiteral("missing")));
    awaitIdle(database);
    ASSERT_EQ(watch.values.size(), 3u);
    EXPECT_EQ(watch.values.back(), std::vector{p});

    awaitTask(presets.deletePreset(p.id));
    awaitIdle(database);
    ASSERT_EQ(watch.values.size(), 4u);
    EXPECT_TRUE(watch.values.back().empty());
}

// 'cowbell' names no ClickSoundSet value, so reading the row throws ArgumentError and the whole
// list fails rather than skipping the row.
TEST_F(PresetDaoTest, AStoredNameThatNamesNoValueFailsTheList) {
    awaitTask(presets.savePreset(preset(QStringLiteral("1"), QStringLiteral("One"))));
    awaitIdle(database);
    openRaw(file)->exec("UPDATE metronome_presets SET click_sound_set = 'cowbell'");
    EXPECT_THROW(all(), ArgumentError);
}
