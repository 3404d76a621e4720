/*
 * Declares one row record per table, each with a RowTraits specialization that ties the record to
 * its TableSpec, names the record and its companion, and lists member pointers in column order. A
 * companion alias per table, Companion<Row>, is declared from each record type. Every record
 * defaults equality, so rows compare field by field. Song child rows name their parent by songId,
 * loopId or alternativeEndingId, and setlist rows by setlistId or setlistItemId. toSongEventRow
 * lets song events and ending events share one reading path.
 */
#pragma once

#include "core/db/app_schema.h"
#include "core/db/row_record.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <tuple>

namespace orvanta {

// Row records: one read-only value per table row, fields in column order, named after the columns in
// lower camel case; a nullable column gives an optional field. Each has a typed companion for writes.

struct MetronomePresetRow {
    // First field, matching the first column; every record here starts with a text id.
    QString id;
    QString name;
    // Integer columns default to zero, so a default-built row has defined values and compares
    // equal to another default-built row.
    std::int64_t bpm = 0;
    std::int64_t beatsPerBar = 0;
    std::int64_t beatUnit = 0;
    QString subdivision;
    QString clickSoundSet;
    std::int64_t masterVolumePercent = 0;
    // JSON kept as text; this layer stores and compares it as a plain string without parsing it.
    QString accentPatternJson;
    // The interval settings are each optional: a NULL column gives an empty optional, which stays
    // distinct from zero.
    std::optional<std::int64_t> intervalMilliseconds;
    // Optional bool: the column can be unset, true or false, three states in all.
    std::optional<bool> intervalBpmStepEnabled;
    std::optional<std::int64_t> intervalBpmStep;
    std::optional<std::int64_t> intervalMaxDurationMilliseconds;
    // Defaulted equality compares every field in declaration order, optionals included, so two
    // rows are equal only when all their fields match.
    friend bool operator==(const MetronomePresetRow&, const MetronomePresetRow&) = default;
};

// Specialization that ties the record to its table; the MetronomePresetsCompanion alias below is
// declared from this record type.
template <>
struct RowTraits<MetronomePresetRow> {
    // Text names for the record and its companion, spelled the same as the C++ names declared in
    // this file.
    static constexpr const char* recordName = "MetronomePresetRow";
    static constexpr const char* companionName = "MetronomePresetsCompanion";
    // TableCompanion keeps a pointer to the spec this returns, so the spec must outlive every
    // companion made from it.
    static const TableSpec& table() { return schema::metronomePresets(); }
    // Thirteen member pointers, one per field in declaration order; that order has to match the
    // table's column order for positions to line up.
    static constexpr auto fields = std::make_tuple(&MetronomePresetRow::id, &MetronomePresetRow::name,
        &MetronomePresetRow::bpm, &MetronomePresetRow::beatsPerBar, &MetronomePresetRow::beatUnit,
        &MetronomePresetRow::subdivision, &MetronomePresetRow::clickSoundSet,
        &MetronomePresetRow::masterVolumePercent, &MetronomePresetRow::accentPatternJson,
        &MetronomePresetRow::intervalMilliseconds, &MetronomePresetRow::intervalBpmStepEnabled,
        &MetronomePresetRow::intervalBpmStep, &MetronomePresetRow::intervalMaxDurationMilliseconds);
};
using MetronomePresetsCompanion = Companion<MetronomePresetRow>;

struct SongRow {
    QString id;
    QString title;
    // SongStore lists songs by created_at descending, then id ascending, so this field decides
    // where a song appears.
    QDateTime createdAt;
    std::int64_t startBpm = 0;
    std::int64_t beatsPerBar = 0;
    std::int64_t beatUnit = 0;
    std::int64_t countInBars = 0;
    std::int64_t endBar = 0;
    // Each linked-audio field is its own optional, so the record does not tie them together; one
    // may be present while another is empty.
    std::optional<QString> linkedAudioFilePath;
    std::optional<QString> linkedAudioDisplayName;
    std::optional<std::int64_t> linkedAudioOffsetMilliseconds;
    std::optional<std::int64_t> linkedAudioVolumePercent;
    std::optional<bool> linkedAudioPlayInLiveMode;
    friend bool operator==(const SongRow&, const SongRow&) = default;
};

// Ties SongRow to the songs table spec; renameSong writes only the title column of such a row.
template <>
struct RowTraits<SongRow> {
    static constexpr const char* recordName = "SongRow";
    static constexpr const char* companionName = "SongsCompanion";
    static const TableSpec& table() { return schema::songs(); }
    // with and without find a column by the field names in the table spec, so this tuple's order
    // plays no part in that lookup.
    static constexpr auto fields = std::make_tuple(&SongRow::id, &SongRow::title, &SongRow::createdAt,
        &SongRow::startBpm, &SongRow::beatsPerBar, &SongRow::beatUnit, &SongRow::countInBars, &SongRow::endBar,
        &SongRow::linkedAudioFilePath, &SongRow::linkedAudioDisplayName,
        &SongRow::linkedAudioOffsetMilliseconds, &SongRow::linkedAudioVolumePercent,
        &SongRow::linkedAudioPlayInLiveMode);
};
using SongsCompanion = Companion<SongRow>;

struct SongTempoChangeRow {
    QString id;
    // Links the row to its song; saveSong replaces every child row of a song in one transaction,
    // and deleteSong removes them by cascade.
    QString songId;
    // Position within the song's list; SongStore reads every child list in sort_order, so this
    // value, not insertion order, fixes the list.
    std::int64_t sortOrder = 0;
    std::int64_t barIndex = 0;
    std::int64_t bpm = 0;
    std::int64_t beatsPerBar = 0;
    std::int64_t beatUnit = 0;
    friend bool operator==(const SongTempoChangeRow&, const SongTempoChangeRow&) = default;
};

template <>
struct RowTraits<SongTempoChangeRow> {
    static constexpr const char* recordName = "SongTempoChangeRow";
    static constexpr const char* companionName = "SongTempoChangesCompanion";
    static const TableSpec& table() { return schema::songTempoChanges(); }
    // Seven fields, the same layout as SongAlternativeEndingTempoChangeRow except for the parent
    // key, which there is alternativeEndingId.
    static constexpr auto fields = std::make_tuple(&SongTempoChangeRow::id, &SongTempoChangeRow::songId,
        &SongTempoChangeRow::sortOrder, &SongTempoChangeRow::barIndex, &SongTempoChangeRow::bpm,
        &SongTempoChangeRow::beatsPerBar, &SongTempoChangeRow::beatUnit);
};
using SongTempoChangesCompanion = Companion<SongTempoChangeRow>;

// Parent of SongLoopAlternativeEndingRow rows, which point back to it through loopId.
struct SongLoopRow {
    QString id;
    QString songId;
    std::int64_t sortOrder = 0;
    std::int64_t startBar = 0;
    std::int64_t endBar = 0;
    std::int64_t repeatCount = 0;
    friend bool operator==(const SongLoopRow&, const SongLoopRow&) = default;
};

template <>
struct RowTraits<SongLoopRow> {
    static constexpr const char* recordName = "SongLoopRow";
    static constexpr const char* companionName = "SongLoopsCompanion";
    static const TableSpec& table() { return schema::songLoops(); }
    static constexpr auto fields = std::make_tuple(&SongLoopRow::id, &SongLoopRow::songId,
        &SongLoopRow::sortOrder, &SongLoopRow::startBar, &SongLoopRow::endBar, &SongLoopRow::repeatCount);
};
using SongLoopsCompanion = Companion<SongLoopRow>;

struct SongLoopAlternativeEndingRow {
    QString id;
    // Points to a loop rather than to the song; an ending reaches its song only through its loop.
    QString loopId;
    std::int64_t sortOrder = 0;
    // A required integer here, while SongBarBeatPatternRow keeps repeatPass optional.
    std::int64_t repeatPass = 0;
    std::int64_t lengthBars = 0;
    friend bool operator==(const SongLoopAlternativeEndingRow&, const SongLoopAlternativeEndingRow&) = default;
};

template <>
struct RowTraits<SongLoopAlternativeEndingRow> {
    static constexpr const char* recordName = "SongLoopAlternativeEndingRow";
    static constexpr const char* companionName = "SongLoopAlternativeEndingsCompanion";
    static const TableSpec& table() { return schema::songLoopAlternativeEndings(); }
    static constexpr auto fields = std::make_tuple(&SongLoopAlternativeEndingRow::id,
        &SongLoopAlternativeEndingRow::loopId, &SongLoopAlternativeEndingRow::sortOrder,
        &SongLoopAlternativeEndingRow::repeatPass, &SongLoopAlternativeEndingRow::lengthBars);
};
using SongLoopAlternativeEndingsCompanion = Companion<SongLoopAlternativeEndingRow>;

struct SongAlternativeEndingTempoChangeRow {
    QString id;
    // The same parent key is used by all three ending child tables here: tempo changes, events and
    // beat patterns.
    QString alternativeEndingId;
    std::int64_t sortOrder = 0;
    std::int64_t barIndex = 0;
    std::int64_t bpm = 0;
    std::int64_t beatsPerBar = 0;
    std::int64_t beatUnit = 0;
    friend bool operator==(const SongAlternativeEndingTempoChangeRow&, const SongAlternativeEndingTempoChangeRow&) = default;
};

template <>
struct RowTraits<SongAlternativeEndingTempoChangeRow> {
    static constexpr const char* recordName = "SongAlternativeEndingTempoChangeRow";
    static constexpr const char* companionName = "SongAlternativeEndingTempoChangesCompanion";
    static const TableSpec& table() { return schema::songAlternativeEndingTempoChanges(); }
    static constexpr auto fields = std::make_tuple(&SongAlternativeEndingTempoChangeRow::id,
        &SongAlternativeEndingTempoChangeRow::alternativeEndingId,
        &SongAlternativeEndingTempoChangeRow::sortOrder, &SongAlternativeEndingTempoChangeRow::barIndex,
        &SongAlternativeEndingTempoChangeRow::bpm, &SongAlternativeEndingTempoChangeRow::beatsPerBar,
        &SongAlternativeEndingTempoChangeRow::beatUnit);
};
using SongAlternativeEndingTempoChangesCompanion = Companion<SongAlternativeEndingTempoChangeRow>;

// Same fields as SongEventRow apart from the parent key, which lets toSongEventRow copy each field
// across in order.
struct SongAlternativeEndingEventRow {
    QString id;
    QString alternativeEndingId;
    std::int64_t sortOrder = 0;
    std::int64_t barIndex = 0;
    QString label;
    // Every audioCue field is optional except audioCueBarsBefore, which always holds a number and
    // defaults to zero.
    std::optional<QString> audioCueType;
    std::optional<QString> audioCueVoiceText;
    std::optional<QString> audioCueVoiceIdentifier;
    std::optional<QString> audioCueCustomFilePath;
    std::optional<QString> audioCueCustomFileDisplayName;
    std::optional<std::int64_t> audioCueVolumePercent;
    std::int64_t audioCueBarsBefore = 0;
    friend bool operator==(const SongAlternativeEndingEventRow&, const SongAlternativeEndingEventRow&) = default;
};

template <>
struct RowTraits<SongAlternativeEndingEventRow> {
    static constexpr const char* recordName = "SongAlternativeEndingEventRow";
    static constexpr const char* companionName = "SongAlternativeEndingEventsCompanion";
    static const TableSpec& table() { return schema::songAlternativeEndingEvents(); }
    // Twelve fields; positions here match SongEventRow's tuple, parent key aside.
    static constexpr auto fields = std::make_tuple(&SongAlternativeEndingEventRow::id,
        &SongAlternativeEndingEventRow::alternativeEndingId, &SongAlternativeEndingEventRow::sortOrder,
        &SongAlternativeEndingEventRow::barIndex, &SongAlternativeEndingEventRow::label,
        &SongAlternativeEndingEventRow::audioCueType, &SongAlternativeEndingEventRow::audioCueVoiceText,
        &SongAlternativeEndingEventRow::audioCueVoiceIdentifier,
        &SongAlternativeEndingEventRow::audioCueCustomFilePath,
        &SongAlternativeEndingEventRow::audioCueCustomFileDisplayName,
        &SongAlternativeEndingEventRow::audioCueVolumePercent,
        &SongAlternativeEndingEventRow::audioCueBarsBefore);
};
using SongAlternativeEndingEventsCompanion = Companion<SongAlternativeEndingEventRow>;

struct SongAlternativeEndingBeatPatternRow {
    QString id;
    QString alternativeEndingId;
    std::int64_t sortOrder = 0;
    std::int64_t barIndex = 0;
    // Accents stored as JSON text next to the subdivision text, with no parsing at this layer.
    QString accentsJson;
    QString subdivision;
    friend bool operator==(const SongAlternativeEndingBeatPatternRow&, const SongAlternativeEndingBeatPatternRow&) = default;
};

template <>
struct RowTraits<SongAlternativeEndingBeatPatternRow> {
    static constexpr const char* recordName = "SongAlternativeEndingBeatPatternRow";
    static constexpr const char* companionName = "SongAlternativeEndingBeatPatternsCompanion";
    static const TableSpec& table() { return schema::songAlternativeEndingBeatPatterns(); }
    static constexpr auto fields = std::make_tuple(&SongAlternativeEndingBeatPatternRow::id,
        &SongAlternativeEndingBeatPatternRow::alternativeEndingId,
        &SongAlternativeEndingBeatPatternRow::sortOrder, &SongAlternativeEndingBeatPatternRow::barIndex,
        &SongAlternativeEndingBeatPatternRow::accentsJson, &SongAlternativeEndingBeatPatternRow::subdivision);
};
using SongAlternativeEndingBeatPatternsCompanion = Companion<SongAlternativeEndingBeatPatternRow>;

// Holds both song events and ending events; an ending event arrives with an empty songId.
struct SongEventRow {
    QString id;
    // Empty when the row came from toSongEventRow rather than from the song events table.
    QString songId;
    std::int64_t sortOrder = 0;
    std::int64_t barIndex = 0;
    QString label;
    std::optional<QString> audioCueType;
    std::optional<QString> audioCueVoiceText;
    std::optional<QString> audioCueVoiceIdentifier;
    std::optional<QString> audioCueCustomFilePath;
    std::optional<QString> audioCueCustomFileDisplayName;
    std::optional<std::int64_t> audioCueVolumePercent;
    std::int64_t audioCueBarsBefore = 0;
    friend bool operator==(const SongEventRow&, const SongEventRow&) = default;
};

template <>
struct RowTraits<SongEventRow> {
    static constexpr const char* recordName = "SongEventRow";
    static constexpr const char* companionName = "SongEventsCompanion";
    static const TableSpec& table() { return schema::songEvents(); }
    static constexpr auto fields = std::make_tuple(&SongEventRow::id, &SongEventRow::songId,
        &SongEventRow::sortOrder, &SongEventRow::barIndex, &SongEventRow::label, &SongEventRow::audioCueType,
        &SongEventRow::audioCueVoiceText, &SongEventRow::audioCueVoiceIdentifier,
        &SongEventRow::audioCueCustomFilePath, &SongEventRow::audioCueCustomFileDisplayName,
        &SongEventRow::audioCueVolumePercent, &SongEventRow::audioCueBarsBefore);
};
using SongEventsCompanion = Companion<SongEventRow>;

// A whole-song bar beat pattern; unlike the ending version it carries a repeat pass.
struct SongBarBeatPatternRow {
    QString id;
    QString songId;
    std::int64_t sortOrder = 0;
    std::int64_t barIndex = 0;
    QString accentsJson;
    QString subdivision;
    // Optional, so a NULL here stays distinct from pass 0, which a plain integer could not
    // express.
    std::optional<std::int64_t> repeatPass;
    friend bool operator==(const SongBarBeatPatternRow&, const SongBarBeatPatternRow&) = default;
};

template <>
struct RowTraits<SongBarBeatPatternRow> {
    static constexpr const char* recordName = "SongBarBeatPatternRow";
    static constexpr const char* companionName = "SongBarBeatPatternsCompanion";
    static const TableSpec& table() { return schema::songBarBeatPatterns(); }
    static constexpr auto fields = std::make_tuple(&SongBarBeatPatternRow::id, &SongBarBeatPatternRow::songId,
        &SongBarBeatPatternRow::sortOrder, &SongBarBeatPatternRow::barIndex,
        &SongBarBeatPatternRow::accentsJson, &SongBarBeatPatternRow::subdivision,
        &SongBarBeatPatternRow::repeatPass);
};
using SongBarBeatPatternsCompanion = Companion<SongBarBeatPatternRow>;

// saveSong leaves stored beatmap rows as they are, so this is the song child table it does not
// replace.
struct SongBeatmapEntryRow {
    QString id;
    QString songId;
    std::int64_t sortOrder = 0;
    // Two bar counts sit side by side: the playback position, always set, and the notation
    // position, which may be empty.
    std::int64_t playbackBarIndex = 0;
    QString barLabel;
    QString barKind;
    std::int64_t repeatPass = 0;
    std::optional<std::int64_t> notationBarIndex;
    // Optional links by id to a loop and an ending; each may be empty independently of the other.
    std::optional<QString> loopId;
    std::optional<QString> alternativeEndingId;
    std::optional<std::int64_t> alternativeEndingBarIndex;
    std::int64_t bpm = 0;
    std::int64_t beatsPerBar = 0;
    std::int64_t beatUnit = 0;
    QString subdivision;
    QString accentPatternJson;
    // Three required JSON text columns, held here as plain strings.
    QString eventsJson;
    QString audioCueTriggersJson;
    friend bool operator==(const SongBeatmapEntryRow&, const SongBeatmapEntryRow&) = default;
};

template <>
struct RowTraits<SongBeatmapEntryRow> {
    static constexpr const char* recordName = "SongBeatmapEntryRow";
    static constexpr const char* companionName = "SongBeatmapEntriesCompanion";
    static const TableSpec& table() { return schema::songBeatmapEntries(); }
    // Eighteen member pointers, the widest record here, still well within the 64 bits that
    // presentMask can mark.
    static constexpr auto fields = std::make_tuple(&SongBeatmapEntryRow::id, &SongBeatmapEntryRow::songId,
        &SongBeatmapEntryRow::sortOrder, &SongBeatmapEntryRow::playbackBarIndex, &SongBeatmapEntryRow::barLabel,
        &SongBeatmapEntryRow::barKind, &SongBeatmapEntryRow::repeatPass, &SongBeatmapEntryRow::notationBarIndex,
        &SongBeatmapEntryRow::loopId, &SongBeatmapEntryRow::alternativeEndingId,
        &SongBeatmapEntryRow::alternativeEndingBarIndex, &SongBeatmapEntryRow::bpm,
        &SongBeatmapEntryRow::beatsPerBar, &SongBeatmapEntryRow::beatUnit, &SongBeatmapEntryRow::subdivision,
        &SongBeatmapEntryRow::accentPatternJson, &SongBeatmapEntryRow::eventsJson,
        &SongBeatmapEntryRow::audioCueTriggersJson);
};
using SongBeatmapEntriesCompanion = Companion<SongBeatmapEntryRow>;

// Parent of SetlistItemRow rows through setlistId.
struct SetlistRow {
    QString id;
    QString title;
    QDateTime createdAt;
    friend bool operator==(const SetlistRow&, const SetlistRow&) = default;
};

template <>
struct RowTraits<SetlistRow> {
    static constexpr const char* recordName = "SetlistRow";
    static constexpr const char* companionName = "SetlistsCompanion";
    static const TableSpec& table() { return schema::setlists(); }
    static constexpr auto fields = std::make_tuple(&SetlistRow::id, &SetlistRow::title, &SetlistRow::createdAt);
};
using SetlistsCompanion = Companion<SetlistRow>;

struct SetlistItemRow {
    QString id;
    QString setlistId;
    std::int64_t sortOrder = 0;
    // Refers to a song by id, while songTitle holds a title on the item itself, separate from the
    // songs row.
    QString songId;
    QString songTitle;
    // Plain bools that default to false; as non-optional fields they are non-nullable columns, so
    // every row states both flags.
    bool playbackEnabled = false;
    bool playAttachedAudio = false;
    friend bool operator==(const SetlistItemRow&, const SetlistItemRow&) = default;
};

template <>
struct RowTraits<SetlistItemRow> {
    static constexpr const char* recordName = "SetlistItemRow";
    static constexpr const char* companionName = "SetlistItemsCompanion";
    static const TableSpec& table() { return schema::setlistItems(); }
    static constexpr auto fields = std::make_tuple(&SetlistItemRow::id, &SetlistItemRow::setlistId,
        &SetlistItemRow::sortOrder, &SetlistItemRow::songId, &SetlistItemRow::songTitle,
        &SetlistItemRow::playbackEnabled, &SetlistItemRow::playAttachedAudio);
};
using SetlistItemsCompanion = Companion<SetlistItemRow>;

struct SetlistTransitionStepRow {
    QString id;
    // Parent key: a step belongs to a setlist item, not directly to a setlist.
    QString setlistItemId;
    std::int64_t sortOrder = 0;
    QString type;
    std::int64_t value = 0;
    // The same cue fields as the event rows, without audioCueBarsBefore.
    std::optional<QString> audioCueType;
    std::optional<QString> audioCueVoiceText;
    std::optional<QString> audioCueVoiceIdentifier;
    std::optional<QString> audioCueCustomFilePath;
    std::optional<QString> audioCueCustomFileDisplayName;
    std::optional<std::int64_t> audioCueVolumePercent;
    friend bool operator==(const SetlistTransitionStepRow&, const SetlistTransitionStepRow&) = default;
};

template <>
struct RowTraits<SetlistTransitionStepRow> {
    static constexpr const char* recordName = "SetlistTransitionStepRow";
    static constexpr const char* companionName = "SetlistTransitionStepsCompanion";
    static const TableSpec& table() { return schema::setlistTransitionSteps(); }
    // Eleven member pointers in column order.
    static constexpr auto fields = std::make_tuple(&SetlistTransitionStepRow::id,
        &SetlistTransitionStepRow::setlistItemId, &SetlistTransitionStepRow::sortOrder,
        &SetlistTransitionStepRow::type, &SetlistTransitionStepRow::value,
        &SetlistTransitionStepRow::audioCueType, &SetlistTransitionStepRow::audioCueVoiceText,
        &SetlistTransitionStepRow::audioCueVoiceIdentifier, &SetlistTransitionStepRow::audioCueCustomFilePath,
        &SetlistTransitionStepRow::audioCueCustomFileDisplayName,
        &SetlistTransitionStepRow::audioCueVolumePercent);
};
using SetlistTransitionStepsCompanion = Companion<SetlistTransitionStepRow>;

// The one mapping of song events reads both kinds of event row: an ending event row becomes a song
// event row with an empty songId.
SongEventRow toSongEventRow(const SongAlternativeEndingEventRow& row);

}  // namespace orvanta
