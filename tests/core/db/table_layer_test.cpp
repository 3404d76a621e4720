/*
 * Checks the table layer in four groups. First, companions that turn a row into (column, value)
 * pairs for SQL writes, together with per-column integrity checks. Second, the reader that
 * rebuilds a typed row from a ResultRow, optionally under a table prefix, and fails with
 * FormatError on a null or wrongly typed value. Third, the equality, hashing, text and JSON forms
 * of row records. Fourth, Table aliasing, plus a compile-time walk that ties whether each row
 * field is optional to whether its column is nullable. The helpers build a ResultRow from
 * name–value pairs and supply fixed song and preset rows shared by several tests.
 */
#include "core/db/table_rows.h"
#include "core/errors/orvanta_error.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace orvanta;

namespace {

// Splits the pairs into parallel name and value lists and moves the values. The names go into one
// shared, immutable vector, which is what the ResultRow constructor takes as its column headings.
ResultRow makeRow(std::vector<std::pair<QString, SqlValue>> columns) {
    std::vector<QString> names;
    SqlValues values;
    for (auto& [name, value] : columns) {
        names.push_back(name);
        values.push_back(std::move(value));
    }
    return ResultRow(std::make_shared<const std::vector<QString>>(std::move(names)), std::move(values));
}

// Sets eight fields and leaves the other five unset, which the insert test expects to see as the
// five trailing nulls.
SongRow songRow() {
    SongRow row;
    row.id = "s1";
    row.title = "Title";
    // The value is 900 ms past a whole second, so tests can tell seconds from milliseconds. The
    // insert keeps 1700000000, while the JSON form keeps 1700000000900.
    row.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000900);
    row.startBpm = 120;
    row.beatsPerBar = 4;
    row.beatUnit = 4;
    row.countInBars = 0;
    row.endBar = 8;
    return row;
}

// Positional aggregate in field order; the last four optional fields are left empty.
MetronomePresetRow presetRow() {
    return MetronomePresetRow{"p1", "Preset", 100, 4, 4, "one", "blip", 90, R"(["high"])",
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

// Reduces companion output to its SQL column names in order, so column lists can be compared as a
// QStringList.
QStringList names(const std::vector<std::pair<const ColumnSpec*, SqlValue>>& columns) {
    QStringList list;
    for (const auto& [column, value] : columns) list << column->sqlName;
    return list;
}

}  // namespace

TEST(Companion, InsertNamesEveryColumnButRowidAndBindsAbsentOptionalsAsNull) {
    const auto columns = SongsCompanion::insert(songRow()).toColumns();
    // Thirteen columns: every song column except rowid.
    ASSERT_EQ(columns.size(), 13u);
    // Indices 8 to 12 are the fields songRow leaves unset. The streamed name reports any of them
    // that was bound as something other than null.
    for (std::size_t i = 8; i < 13; ++i) EXPECT_TRUE(isNull(columns[i].second)) << columns[i].first->sqlName.toStdString();
    // The creation time loses its fraction of a second.
    EXPECT_EQ(std::get<std::int64_t>(columns[2].second), 1700000000);

    const auto setlist = SetlistsCompanion::insert(SetlistRow{"l1", "Set", QDateTime::fromMSecsSinceEpoch(43200900)});
    EXPECT_EQ(names(setlist.toColumns()), (QStringList{"id", "title", "created_at"}));
    // 43200900 ms is 43200.9 s, and the stored value drops the .9.
    EXPECT_EQ(std::get<std::int64_t>(setlist.toColumns()[2].second), 43200);
}

TEST(Companion, AnAbsentFieldAddsNoColumnAtAll) {
    // without takes the camelCase field name, yet the column it removes is the snake_case SQL one.
    const auto companion = MetronomePresetsCompanion::insert(presetRow()).without(u"clickSoundSet").without(u"masterVolumePercent");
    const auto columns = names(companion.toColumns());
    EXPECT_FALSE(columns.contains("click_sound_set"));
    EXPECT_FALSE(columns.contains("master_volume_percent"));
    // The preset companion has 13 columns, so dropping two leaves 11.
    EXPECT_EQ(columns.size(), 11);
    // Leaving out these two columns is not an integrity failure, even when inserting.
    EXPECT_TRUE(integrityCheck(companion, true).empty());
    // The rendered text ends with rowid marked absent.
    EXPECT_TRUE(companionText(companion, "MetronomePresetsCompanion").endsWith("rowid: Value.absent())"));
}

TEST(IntegrityCheck, ReportsEveryFailingColumnInColumnOrder) {
    struct Case {
        const char* name;
        TableCompanion companion;
        bool inserting;
        std::vector<IntegrityFailure> failures;
    };
    const auto song = SongsCompanion::insert(songRow());
    const auto preset = MetronomePresetsCompanion::insert(presetRow());
    // Failures name the camelCase field, not the SQL column, and come in column order. A null is
    // rejected even where the column has a default, but accepted where the column is nullable.
    // With inserting false, a companion lacking required fields passes.
    const std::vector<Case> cases = {
        {"missing id and title", song.without(u"id").without(u"title"), true,
         {{"id", IntegrityFailureKind::missing}, {"title", IntegrityFailureKind::missing}}},
        {"null name", preset.with(u"name", SqlNull{}), true, {{"name", IntegrityFailureKind::nullNotAllowed}}},
        {"null in a column with a default", preset.with(u"clickSoundSet", SqlNull{}), true,
         {{"clickSoundSet", IntegrityFailureKind::nullNotAllowed}}},
        {"null in a nullable column", song.with(u"linkedAudioFilePath", SqlNull{}), true, {}},
        {"nothing given, not inserting", song.without(u"id").without(u"title").without(u"createdAt"), false, {}},
    };
    // SCOPED_TRACE labels any mismatch with the case name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(integrityCheck(c.companion, c.inserting), c.failures);
    }
    // The throwing form rejects the same missing id with FormatError.
    EXPECT_THROW(requireIntegrity(song.without(u"id"), true), FormatError);
}

TEST(RowReader, ReadsByColumnTypeStrictlyAndUnderAPrefix) {
    // Keys carry the songs. prefix and the extra column named other is ignored.
    // linked_audio_file_path is left out on purpose, to show how a missing nullable column reads.
    const auto full = makeRow({{"songs.id", QString("s1")}, {"songs.title", QString("T")},
                               {"songs.created_at", std::int64_t{0}}, {"songs.start_bpm", std::int64_t{120}},
                               {"songs.beats_per_bar", std::int64_t{4}}, {"songs.beat_unit", std::int64_t{4}},
                               {"songs.count_in_bars", std::int64_t{1}}, {"songs.end_bar", std::int64_t{8}},
                               {"songs.linked_audio_play_in_live_mode", std::int64_t{2}}, {"other", QString("x")}});
    // With the prefix u"songs", each column is looked up as songs. followed by its SQL name.
    const SongRow row = readRow<SongRow>(full, u"songs");
    EXPECT_EQ(row.createdAt, QDateTime::fromSecsSinceEpoch(0));
    // created_at is read as seconds since the epoch into a local-time QDateTime.
    EXPECT_EQ(row.createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(row.linkedAudioPlayInLiveMode, true);  // any value but 0 reads as true
    EXPECT_FALSE(row.linkedAudioFilePath);            // a nullable column the row lacks reads as null

    // Without the prefix the keys are not found, and id is the first NOT NULL column read.
    try {
        readRow<SongRow>(full);
        FAIL() << "read without prefix succeeded";
    } catch (const FormatError& error) {
        // The message names the column with its table, even though the bare id key was the one not
        // found.
        EXPECT_EQ(error.text(), "songs.id must not be null.");
    }

    struct Case {
        const char* column;
        SqlValue value;
        const char* message;
    };
    // Each case rebuilds a complete, valid, unprefixed row and spoils one value. The message names
    // the expected storage class and the one found.
    const std::vector<Case> cases = {
        {"start_bpm", QString("fast"), "songs.start_bpm must be an integer, found text."},
        {"start_bpm", 1.5, "songs.start_bpm must be an integer, found real."},
        {"title", std::int64_t{5}, "songs.title must be text, found integer."},
        {"title", QByteArray("x"), "songs.title must be text, found blob."},
        {"end_bar", SqlNull{}, "songs.end_bar must not be null."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        std::vector<std::pair<QString, SqlValue>> columns;
        // Reuses the insert output, so every other column holds exactly what a write would bind.
        for (const auto& [column, value] : SongsCompanion::insert(songRow()).toColumns())
            columns.emplace_back(column->sqlName, column->sqlName == c.column ? c.value : value);
        try {
            readRow<SongRow>(makeRow(columns));
            FAIL() << "read succeeded";
        } catch (const FormatError& error) {
            EXPECT_EQ(error.text(), c.message);
        }
    }
}

TEST(RowRecord, ComparesHashesAndPrintsFieldByField) {
    // Fields are given in declaration order; rowText prints them the same way, with an empty
    // optional shown as null.
    SongBarBeatPatternRow a{"p", "s", 0, 1, "[]", "one", std::nullopt};
    SongBarBeatPatternRow b = a;
    EXPECT_EQ(a, b);
    // Equal rows must hash alike, and the changed sortOrder must break equality.
    EXPECT_EQ(rowHash(a), rowHash(b));
    b.sortOrder = 1;
    EXPECT_NE(a, b);
    EXPECT_EQ(rowText(a), "SongBarBeatPatternRow(id: p, songId: s, sortOrder: 0, barIndex: 1, accentsJson: [], "
                          "subdivision: one, repeatPass: null)");
    const auto json = rowToJson(songRow());
    // The JSON form keeps the creation time in milliseconds, unlike the SQL column.
    EXPECT_EQ(json["createdAt"], 1700000000900);
    EXPECT_TRUE(json["linkedAudioFilePath"].is_null());
    // Keys follow field order; alphabetical order would start with beatUnit instead.
    EXPECT_EQ(json.begin().key(), "id");
}

TEST(RowRecord, EndingEventRowBecomesASongEventRowWithAnEmptySongId) {
    const SongAlternativeEndingEventRow ending{"e", "ending", 2, 3, "Label", "voice", "Hi", "v", "/f", "f", 70, 1};
    // The second field, "ending", has no counterpart. The result's song id is empty and every
    // other field is copied in place.
    const SongEventRow row = toSongEventRow(ending);
    EXPECT_EQ(row, (SongEventRow{"e", "", 2, 3, "Label", "voice", "Hi", "v", "/f", "f", 70, 1}));
}

TEST(Table, AliasCopyKeepsTheEntityNameAndEqualsOnlyItsOwnAlias) {
    const Table songs(schema::songs());
    // Aliasing copies the table under a new name. Comparison and hashing take the alias into
    // account, so the copy differs from the original while two unaliased songs tables agree.
    const Table excluded = songs.aliasedAs("excluded");
    EXPECT_EQ(excluded.entityName(), "songs");
    EXPECT_EQ(excluded.aliasedName(), "excluded");
    EXPECT_FALSE(excluded == songs);
    EXPECT_TRUE(Table(schema::songs()) == songs);
    EXPECT_EQ(qHash(Table(schema::songs())), qHash(songs));
}

TEST(RowTraits, FieldTypesMatchTheColumnTypes) {
    // Every row field's type follows its column: booleans and date-times are not plain integers.
    auto check = [](auto row) {
        using Row = decltype(row);
        const TableSpec& table = RowTraits<Row>::table();
        // Fields are matched to columns by index, so the field tuple must have exactly one entry
        // per column, in the same order.
        ASSERT_EQ(std::tuple_size_v<std::decay_t<decltype(RowTraits<Row>::fields)>>, table.columns.size());
        row_detail::forEachField<Row>([&](auto member, std::size_t i) {
            using T = typename row_detail::FieldType<decltype(member)>::type;
            const ColumnSpec& column = table.columns[i];
            // A field counts as optional when its type has a value_type. QString also has one, so
            // it is excluded explicitly.
            constexpr bool optional = requires { typename T::value_type; } && !std::is_same_v<T, QString>;
            EXPECT_EQ(optional, column.nullable) << column.sqlName.toStdString();
        });
    };
    check(MetronomePresetRow{});
    check(SongRow{});
    check(SongTempoChangeRow{});
    check(SongLoopRow{});
    check(SongLoopAlternativeEndingRow{});
    check(SongAlternativeEndingTempoChangeRow{});
    check(SongAlternativeEndingEventRow{});
    check(SongAlternativeEndingBeatPatternRow{});
    check(SongEventRow{});
    check(SongBarBeatPatternRow{});
    check(SongBeatmapEntryRow{});
    check(SetlistRow{});
    check(SetlistItemRow{});
    check(SetlistTransitionStepRow{});
}
