/*
 * Checks the app schema against hand-written expectations: each table's CREATE statement in
 * creation order, the totals of columns and nullable columns, the column-to-field name conversion
 * and the list of cascade rules. It then checks that propagateUpdates spreads a delete on a parent
 * table to every table reached through those rules, while an insert stays on its own table. The
 * statements are compared as exact strings. Any change to column order, quoting, defaults or CHECK
 * clauses in the schema tables must be copied into expectedStatements.
 */
#include "core/db/app_schema.h"
#include "core/db/table_updates.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// The creation statements, written out by hand column by column from the schema tables.
const char* const expectedStatements[] = {
    R"(CREATE TABLE IF NOT EXISTS "metronome_presets" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, "bpm" INTEGER NOT NULL, "beats_per_bar" INTEGER NOT NULL, "beat_unit" INTEGER NOT NULL, "subdivision" TEXT NOT NULL, "click_sound_set" TEXT NOT NULL DEFAULT 'tock', "master_volume_percent" INTEGER NOT NULL DEFAULT 100, "accent_pattern_json" TEXT NOT NULL, "interval_milliseconds" INTEGER NULL, "interval_bpm_step_enabled" INTEGER NULL CHECK ("interval_bpm_step_enabled" IN (0, 1)), "interval_bpm_step" INTEGER NULL, "interval_max_duration_milliseconds" INTEGER NULL, PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "songs" ("id" TEXT NOT NULL, "title" TEXT NOT NULL, "created_at" INTEGER NOT NULL, "start_bpm" INTEGER NOT NULL, "beats_per_bar" INTEGER NOT NULL, "beat_unit" INTEGER NOT NULL, "count_in_bars" INTEGER NOT NULL, "end_bar" INTEGER NOT NULL, "linked_audio_file_path" TEXT NULL, "linked_audio_display_name" TEXT NULL, "linked_audio_offset_milliseconds" INTEGER NULL, "linked_audio_volume_percent" INTEGER NULL, "linked_audio_play_in_live_mode" INTEGER NULL CHECK ("linked_audio_play_in_live_mode" IN (0, 1)), PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "song_tempo_changes" ("id" TEXT NOT NULL, "song_id" TEXT NOT NULL REFERENCES songs (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "bar_index" INTEGER NOT NULL, "bpm" INTEGER NOT NULL, "beats_per_bar" INTEGER NOT NULL, "beat_unit" INTEGER NOT NULL, PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "song_loops" ("id" TEXT NOT NULL, "song_id" TEXT NOT NULL REFERENCES songs (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "start_bar" INTEGER NOT NULL, "end_bar" INTEGER NOT NULL, "repeat_count" INTEGER NOT NULL, PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "song_loop_alternative_endings" ("id" TEXT NOT NULL, "loop_id" TEXT NOT NULL REFERENCES song_loops (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "repeat_pass" INTEGER NOT NULL, "length_bars" INTEGER NOT NULL, PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "song_alternative_ending_tempo_changes" ("id" TEXT NOT NULL, "alternative_ending_id" TEXT NOT NULL REFERENCES song_loop_alternative_endings (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "bar_index" INTEGER NOT NULL, "bpm" INTEGER NOT NULL, "beats_per_bar" INTEGER NOT NULL, "beat_unit" INTEGER NOT NULL, PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "song_alternative_ending_events" ("id" TEXT NOT NULL, "alternative_ending_id" TEXT NOT NULL REFERENCES song_loop_alternative_endings (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "bar_index" INTEGER NOT NULL, "label" TEXT NOT NULL, "audio_cue_type" TEXT NULL, "audio_cue_voice_text" TEXT NULL, "audio_cue_voice_identifier" TEXT NULL, "audio_cue_custom_file_path" TEXT NULL, "audio_cue_custom_file_display_name" TEXT NULL, "audio_cue_volume_percent" INTEGER NULL, "audio_cue_bars_before" INTEGER NOT NULL, PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "song_alternative_ending_beat_patterns" ("id" TEXT NOT NULL, "alternative_ending_id" TEXT NOT NULL REFERENCES song_loop_alternative_endings (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "bar_index" INTEGER NOT NULL, "accents_json" TEXT NOT NULL, "subdivision" TEXT NOT NULL, PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "song_events" ("id" TEXT NOT NULL, "song_id" TEXT NOT NULL REFERENCES songs (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "bar_index" INTEGER NOT NULL, "label" TEXT NOT NULL, "audio_cue_type" TEXT NULL, "audio_cue_voice_text" TEXT NULL, "audio_cue_voice_identifier" TEXT NULL, "audio_cue_custom_file_path" TEXT NULL, "audio_cue_custom_file_display_name" TEXT NULL, "audio_cue_volume_percent" INTEGER NULL, "audio_cue_bars_before" INTEGER NOT NULL, PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "song_bar_beat_patterns" ("id" TEXT NOT NULL, "song_id" TEXT NOT NULL REFERENCES songs (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "bar_index" INTEGER NOT NULL, "accents_json" TEXT NOT NULL, "subdivision" TEXT NOT NULL, "repeat_pass" INTEGER NULL, PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "song_beatmap_entries" ("id" TEXT NOT NULL, "song_id" TEXT NOT NULL REFERENCES songs (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "playback_bar_index" INTEGER NOT NULL, "bar_label" TEXT NOT NULL, "bar_kind" TEXT NOT NULL, "repeat_pass" INTEGER NOT NULL, "notation_bar_index" INTEGER NULL, "loop_id" TEXT NULL, "alternative_ending_id" TEXT NULL, "alternative_ending_bar_index" INTEGER NULL, "bpm" INTEGER NOT NULL, "beats_per_bar" INTEGER NOT NULL, "beat_unit" INTEGER NOT NULL, "subdivision" TEXT NOT NULL, "accent_pattern_json" TEXT NOT NULL, "events_json" TEXT NOT NULL, "audio_cue_triggers_json" TEXT NOT NULL, PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "setlists" ("id" TEXT NOT NULL, "title" TEXT NOT NULL, "created_at" INTEGER NOT NULL, PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "setlist_items" ("id" TEXT NOT NULL, "setlist_id" TEXT NOT NULL REFERENCES setlists (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "song_id" TEXT NOT NULL, "song_title" TEXT NOT NULL, "playback_enabled" INTEGER NOT NULL CHECK ("playback_enabled" IN (0, 1)), "play_attached_audio" INTEGER NOT NULL CHECK ("play_attached_audio" IN (0, 1)), PRIMARY KEY ("id"));)",
    R"(CREATE TABLE IF NOT EXISTS "setlist_transition_steps" ("id" TEXT NOT NULL, "setlist_item_id" TEXT NOT NULL REFERENCES setlist_items (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "type" TEXT NOT NULL, "value" INTEGER NOT NULL, "audio_cue_type" TEXT NULL, "audio_cue_voice_text" TEXT NULL, "audio_cue_voice_identifier" TEXT NULL, "audio_cue_custom_file_path" TEXT NULL, "audio_cue_custom_file_display_name" TEXT NULL, "audio_cue_volume_percent" INTEGER NULL, PRIMARY KEY ("id"));)",
};

}  // namespace

// The expected count of fourteen comes from the length of expectedStatements. ASSERT_EQ stops the
// test before the loop can index past the array when a table is added or removed. In the expected
// order, every table comes after the table its REFERENCES clause names: songs comes before
// song_tempo_changes, and song_loops comes before song_loop_alternative_endings.
TEST(Schema, CreatesFourteenTablesInOrderWithTheWrittenStatements) {
    const auto tables = schema::allSchemaEntities();
    ASSERT_EQ(tables.size(), std::size(expectedStatements));
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // The trace tags each mismatch with the table's SQL name, so a failure names which of the
        // fourteen statements differs.
        SCOPED_TRACE(tables[i]->sqlName.toStdString());
        EXPECT_EQ(tables[i]->createStatement().toStdString(), expectedStatements[i]);
    }
}

// The totals match the statements above, table by table. For example, songs has 13 columns, 5 of
// them nullable. song_beatmap_entries has 18 columns with 4 nullable. The three event tables and
// the transition steps table each add six nullable cue columns: 6 + 6 + 6 + 6 = 24 of the 32.
TEST(Schema, CountsColumnsAndNullableColumnsAsWritten) {
    int columns = 0;
    int nullableColumns = 0;
    for (const TableSpec* table : schema::allSchemaEntities()) {
        for (const auto& column : table->columns) {
            ++columns;
            nullableColumns += column.nullable ? 1 : 0;
        }
    }
    EXPECT_EQ(columns, 127);
    EXPECT_EQ(nullableColumns, 32);
}

// Each word after an underscore is capitalised and the underscores are dropped, so "beats_per_bar"
// becomes "beatsPerBar". A name with no underscore, such as "id", comes back unchanged.
TEST(Schema, FieldNamesAreTheColumnNamesInLowerCamelCase) {
    EXPECT_EQ(fieldNameOf(u"beats_per_bar"), QStringLiteral("beatsPerBar"));
    EXPECT_EQ(fieldNameOf(u"interval_max_duration_milliseconds"), QStringLiteral("intervalMaxDurationMilliseconds"));
    EXPECT_EQ(fieldNameOf(u"id"), QStringLiteral("id"));
}

// There is one (parent, child) pair for each column declared REFERENCES ... ON DELETE CASCADE,
// listed in the order the child tables are created. song_beatmap_entries.loop_id,
// song_beatmap_entries.alternative_ending_id and setlist_items.song_id carry no REFERENCES clause,
// so they add no pair. That is why no songs → setlist_items rule appears.
TEST(Schema, PropagationRulesFollowTheCascadingKeysInOrder) {
    const std::vector<std::pair<QString, QString>> expected = {
        {"songs", "song_tempo_changes"},
        {"songs", "song_loops"},
        {"song_loops", "song_loop_alternative_endings"},
        {"song_loop_alternative_endings", "song_alternative_ending_tempo_changes"},
        {"song_loop_alternative_endings", "song_alternative_ending_events"},
        {"song_loop_alternative_endings", "song_alternative_ending_beat_patterns"},
        {"songs", "song_events"},
        {"songs", "song_bar_beat_patterns"},
        {"songs", "song_beatmap_entries"},
        {"setlists", "setlist_items"},
        {"setlist_items", "setlist_transition_steps"},
    };
    // The comparison is between vectors, so both the order of the rules and any repeated rule make
    // the test fail.
    EXPECT_EQ(schema::changePropagationRules(), expected);
}

// Removal follows the rules transitively. Deleting a song reaches the three ending tables through
// song_loops and song_loop_alternative_endings. Deleting from metronome_presets, which no rule
// names, touches only that table. An insert into songs stays on songs, even though songs is a
// parent.
TEST(TableUpdates, DeletesCascadeThroughTheRulesAndInsertsStayPut) {
    struct Case {
        TableUpdate update;
        std::set<QString> tables;
    };
    // Each case pairs a single update with every table it must reach, the updated table included.
    const std::vector<Case> cases = {
        {{"songs", TableUpdateKind::remove},
         {"songs", "song_tempo_changes", "song_loops", "song_loop_alternative_endings",
          "song_alternative_ending_tempo_changes", "song_alternative_ending_events",
          "song_alternative_ending_beat_patterns", "song_events", "song_bar_beat_patterns", "song_beatmap_entries"}},
        {{"songs", TableUpdateKind::insert}, {"songs"}},
        {{"setlists", TableUpdateKind::remove}, {"setlists", "setlist_items", "setlist_transition_steps"}},
        {{"song_loops", TableUpdateKind::remove},
         {"song_loops", "song_loop_alternative_endings", "song_alternative_ending_tempo_changes",
          "song_alternative_ending_events", "song_alternative_ending_beat_patterns"}},
        {{"metronome_presets", TableUpdateKind::remove}, {"metronome_presets"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.update.table.toStdString());
        // The expected tables are held in a std::set, so the order of the propagated updates does
        // not matter here. Only which tables they name is checked.
        EXPECT_EQ(tablesOf(propagateUpdates({c.update})), c.tables);
    }
    // Nine song child tables besides songs itself.
    EXPECT_EQ(tablesOf(propagateUpdates({{"songs", TableUpdateKind::remove}})).size(), 10u);
}
