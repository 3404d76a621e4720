/*
 * Declares the application's database tables as column lists. Each table is built once in a
 * function-local static and handed out by reference for the life of the process. Shared column
 * groups (the six audio-cue columns, the event and tempo-change layouts) come from small helpers
 * and are reused by tables that differ only in their owner column. allSchemaEntities fixes the
 * creation order. ownerColumns walks that list for each column whose clause starts with
 * "REFERENCES ", and the propagation rules and owner indexes are derived from those pairs in the
 * same order.
 */
#include "core/db/app_schema.h"

namespace orvanta::schema {

namespace {

// The six columns of an optional audio cue, as every cue-carrying table declares them.
std::vector<ColumnSpec> audioCueColumns() {
    // All six are nullable because a row without a cue stores null in each; this is also the order
    // the columns take in every table that appends them.
    return {nullable(textColumn("audio_cue_type")),
            nullable(textColumn("audio_cue_voice_text")),
            nullable(textColumn("audio_cue_voice_identifier")),
            nullable(textColumn("audio_cue_custom_file_path")),
            nullable(textColumn("audio_cue_custom_file_display_name")),
            nullable(integerColumn("audio_cue_volume_percent"))};
}

// The name is read as Latin-1, which holds for the plain ASCII table names passed in this file.
TableSpec table(const char* name, std::vector<ColumnSpec> columns) {
    return TableSpec{QString::fromLatin1(name), std::move(columns)};
}

// A comma fold appends each argument vector to the result in argument order, so concat(a, b, c)
// yields a's columns, then b's, then c's; the parts are taken by value.
template <typename... Parts>
std::vector<ColumnSpec> concat(Parts... parts) {
    std::vector<ColumnSpec> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

// Twelve columns: id, the owner, sort_order, bar_index and label, then the six cue columns, then
// audio_cue_bars_before; only the owner differs between song_events and
// song_alternative_ending_events.
std::vector<ColumnSpec> eventColumns(ColumnSpec owner) {
    return concat(std::vector<ColumnSpec>{textColumn("id"), std::move(owner), integerColumn("sort_order"),
                                          integerColumn("bar_index"), textColumn("label")},
                  audioCueColumns(), std::vector<ColumnSpec>{integerColumn("audio_cue_bars_before")});
}

// Seven columns shared by song and alternative-ending tempo changes; only the owner column passed
// in differs.
std::vector<ColumnSpec> tempoChangeColumns(ColumnSpec owner) {
    return {textColumn("id"),          std::move(owner),          integerColumn("sort_order"),
            integerColumn("bar_index"), integerColumn("bpm"),      integerColumn("beats_per_bar"),
            integerColumn("beat_unit")};
}

}  // namespace

// A function-local static is initialised once, on first call, and C++ makes that initialisation
// thread-safe, so every call returns the same object; each table function below follows this
// pattern.
const TableSpec& metronomePresets() {
    static const TableSpec spec = table(
        "metronome_presets",
        {textColumn("id"), textColumn("name"), integerColumn("bpm"), integerColumn("beats_per_bar"),
         integerColumn("beat_unit"), textColumn("subdivision"), withDefault(textColumn("click_sound_set"), "'tock'"),
         withDefault(integerColumn("master_volume_percent"), "100"), textColumn("accent_pattern_json"),
         nullable(integerColumn("interval_milliseconds")), nullable(booleanColumn("interval_bpm_step_enabled")),
         nullable(integerColumn("interval_bpm_step")), nullable(integerColumn("interval_max_duration_milliseconds"))});
    return spec;
}

const TableSpec& songs() {
    static const TableSpec spec = table(
        "songs", {textColumn("id"), textColumn("title"), dateTimeColumn("created_at"), integerColumn("start_bpm"),
                  integerColumn("beats_per_bar"), integerColumn("beat_unit"), integerColumn("count_in_bars"),
                  integerColumn("end_bar"), nullable(textColumn("linked_audio_file_path")),
                  nullable(textColumn("linked_audio_display_name")),
                  nullable(integerColumn("linked_audio_offset_milliseconds")),
                  nullable(integerColumn("linked_audio_volume_percent")),
                  nullable(booleanColumn("linked_audio_play_in_live_mode"))});
    return spec;
}

const TableSpec& songTempoChanges() {
    static const TableSpec spec =
        table("song_tempo_changes", tempoChangeColumns(references(textColumn("song_id"), "songs")));
    return spec;
}

// Alternative endings hang off loops through loop_id, so owners chain songs, then song_loops, then
// song_loop_alternative_endings.
const TableSpec& songLoops() {
    static const TableSpec spec =
        table("song_loops", {textColumn("id"), references(textColumn("song_id"), "songs"), integerColumn("sort_order"),
                             integerColumn("start_bar"), integerColumn("end_bar"), integerColumn("repeat_count")});
    return spec;
}

const TableSpec& songLoopAlternativeEndings() {
    static const TableSpec spec =
        table("song_loop_alternative_endings",
              {textColumn("id"), references(textColumn("loop_id"), "song_loops"), integerColumn("sort_order"),
               integerColumn("repeat_pass"), integerColumn("length_bars")});
    return spec;
}

const TableSpec& songAlternativeEndingTempoChanges() {
    static const TableSpec spec = table(
        "song_alternative_ending_tempo_changes",
        tempoChangeColumns(references(textColumn("alternative_ending_id"), "song_loop_alternative_endings")));
    return spec;
}

const TableSpec& songAlternativeEndingEvents() {
    static const TableSpec spec =
        table("song_alternative_ending_events",
              eventColumns(references(textColumn("alternative_ending_id"), "song_loop_alternative_endings")));
    return spec;
}

const TableSpec& songAlternativeEndingBeatPatterns() {
    static const TableSpec spec =
        table("song_alternative_ending_beat_patterns",
              {textColumn("id"), references(textColumn("alternative_ending_id"), "song_loop_alternative_endings"),
               integerColumn("sort_order"), integerColumn("bar_index"), textColumn("accents_json"),
               textColumn("subdivision")});
    return spec;
}

const TableSpec& songEvents() {
    static const TableSpec spec = table("song_events", eventColumns(references(textColumn("song_id"), "songs")));
    return spec;
}

const TableSpec& songBarBeatPatterns() {
    static const TableSpec spec = table(
        "song_bar_beat_patterns",
        {textColumn("id"), references(textColumn("song_id"), "songs"), integerColumn("sort_order"),
         integerColumn("bar_index"), textColumn("accents_json"), textColumn("subdivision"),
         nullable(integerColumn("repeat_pass"))});
    return spec;
}

// loop_id and alternative_ending_id are plain nullable text with no references clause, so
// ownerColumns lists only song_id for this table.
const TableSpec& songBeatmapEntries() {
    static const TableSpec spec = table(
        "song_beatmap_entries",
        {textColumn("id"), references(textColumn("song_id"), "songs"), integerColumn("sort_order"),
         integerColumn("playback_bar_index"), textColumn("bar_label"), textColumn("bar_kind"),
         integerColumn("repeat_pass"), nullable(integerColumn("notation_bar_index")), nullable(textColumn("loop_id")),
         nullable(textColumn("alternative_ending_id")), nullable(integerColumn("alternative_ending_bar_index")),
         integerColumn("bpm"), integerColumn("beats_per_bar"), integerColumn("beat_unit"), textColumn("subdivision"),
         textColumn("accent_pattern_json"), textColumn("events_json"), textColumn("audio_cue_triggers_json")});
    return spec;
}

const TableSpec& setlists() {
    static const TableSpec spec =
        table("setlists", {textColumn("id"), textColumn("title"), dateTimeColumn("created_at")});
    return spec;
}

// song_id is plain text here, not a reference, so setlist_id is this table's only owner column.
const TableSpec& setlistItems() {
    static const TableSpec spec = table(
        "setlist_items", {textColumn("id"), references(textColumn("setlist_id"), "setlists"),
                          integerColumn("sort_order"), textColumn("song_id"), textColumn("song_title"),
                          booleanColumn("playback_enabled"), booleanColumn("play_attached_audio")});
    return spec;
}

const TableSpec& setlistTransitionSteps() {
    static const TableSpec spec =
        table("setlist_transition_steps",
              concat(std::vector<ColumnSpec>{textColumn("id"), references(textColumn("setlist_item_id"), "setlist_items"),
                                             integerColumn("sort_order"), textColumn("type"), integerColumn("value")},
                     audioCueColumns()));
    return spec;
}

// Each parent comes before its children, so creating tables in this order finds every referenced
// table already present; each call builds a new vector of pointers to the same statics.
std::vector<const TableSpec*> allSchemaEntities() {
    return {&metronomePresets(),
            &songs(),
            &songTempoChanges(),
            &songLoops(),
            &songLoopAlternativeEndings(),
            &songAlternativeEndingTempoChanges(),
            &songAlternativeEndingEvents(),
            &songAlternativeEndingBeatPatterns(),
            &songEvents(),
            &songBarBeatPatterns(),
            &songBeatmapEntries(),
            &setlists(),
            &setlistItems(),
            &setlistTransitionSteps()};
}

// A linear, case-sensitive scan over a freshly built list; returns the first exact match.
const TableSpec* tableNamed(const QString& sqlName) {
    for (const TableSpec* spec : allSchemaEntities())
        if (spec->sqlName == sqlName) return spec;
    return nullptr;
}

// Looks each owner table back up and takes the word after "REFERENCES" from its clause as the
// parent. For example, song_tempo_changes.song_id with the clause "REFERENCES songs (id) ON DELETE
// CASCADE" gives section 1 "songs", so the rule is (songs, song_tempo_changes).
const std::vector<std::pair<QString, QString>>& changePropagationRules() {
    static const std::vector<std::pair<QString, QString>> rules = [] {
        std::vector<std::pair<QString, QString>> list;
        for (const auto& [table, column] : ownerColumns()) {
            const ColumnSpec& owner = tableNamed(table)->column(column);
            // "REFERENCES <parent> (id) ON DELETE CASCADE"
            const QString parent = owner.clause->section(QLatin1Char(' '), 1, 1);
            list.emplace_back(parent, table);
        }
        return list;
    }();
    return rules;
}

// Only clauses beginning exactly "REFERENCES " count; with the tables above that is one owner
// column in each of the 11 child tables.
const std::vector<std::pair<QString, QString>>& ownerColumns() {
    static const std::vector<std::pair<QString, QString>> owners = [] {
        std::vector<std::pair<QString, QString>> list;
        for (const TableSpec* spec : allSchemaEntities())
            for (const ColumnSpec& column : spec->columns)
                if (column.clause && column.clause->startsWith(QStringLiteral("REFERENCES ")))
                    list.emplace_back(spec->sqlName, column.sqlName);
        return list;
    }();
    return owners;
}

// Index names are "<table>_by_<column>", e.g. ("song_events", "song_id") gives
// "song_events_by_song_id".
std::vector<QString> ownerIndexNames() {
    std::vector<QString> names;
    for (const auto& [table, column] : ownerColumns()) names.push_back(table + QStringLiteral("_by_") + column);
    return names;
}

// Pairs names[i] with ownerColumns()[i], which holds because ownerIndexNames derives its list from
// the same pairs in the same order; IF NOT EXISTS lets the statements run again on a database that
// already has the indexes.
std::vector<QString> ownerIndexStatements() {
    std::vector<QString> statements;
    const auto names = ownerIndexNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& [table, column] = ownerColumns()[i];
        statements.push_back(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON \"%2\" (\"%3\");")
                                 .arg(names[i], table, column));
    }
    return statements;
}

}  // namespace orvanta::schema
