/*
 * Turns domain lists into the compact JSON text stored in columns and back. Encoders build an
 * ordered JSON array of objects with keys written in a fixed order, and accent lists are written
 * directly as text. Decoders run parse first and then check each value through the typed helpers
 * (requireString, nullableInt, requireMap, requireList). The first check that fails throws, so a
 * column yields either a fully decoded list or an error, never part of one. Audio cues are encoded
 * and decoded as nested objects, both inside the cue-trigger lists and on their own.
 */
#include "core/db/json_columns.h"

#include "core/errors/orvanta_error.h"

#include <optional>

namespace orvanta::json_columns {

namespace {

using Json = nlohmann::ordered_json;

// The QString is converted to UTF-8 before parsing, and a syntax error becomes a FormatError that
// carries the library's message.
Json parse(const QString& text) {
    try {
        return Json::parse(text.toStdString());
    } catch (const Json::parse_error& error) {
        throw FormatError(QStringLiteral("Invalid JSON: ") + QString::fromUtf8(error.what()));
    }
}

QString fromJsonString(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

// A key that the object lacks reads as null.
const Json& field(const Json& object, const char* key) {
    // The null is static, so the returned reference stays valid after the call. A missing key and
    // an explicit null look the same to callers: nullable fields accept both, and required strings
    // reject both.
    static const Json null;
    auto found = object.find(key);
    return found == object.end() ? null : *found;
}

QString requireString(const Json& value, const QString& name) {
    // The name is put into the message, e.g. "Beatmap event id must be a string.", so a bad column
    // shows which field failed.
    if (!value.is_string()) throw FormatError(name + QStringLiteral(" must be a string."));
    return fromJsonString(value);
}

std::optional<QString> nullableString(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return requireString(value, QStringLiteral("Nullable string"));
}

std::optional<int> nullableInt(const Json& value) {
    if (value.is_null()) return std::nullopt;
    // Only integer JSON numbers qualify; 2.5 or "3" falls through to the final throw.
    if (value.is_number_integer()) {
        // Large unsigned values are checked before the signed read: 3000000000 arrives unsigned
        // and is rejected here, while -5 passes on to the range check below and returns -5.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
            throw FormatError(QStringLiteral("Nullable int must be an int."));
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    }
    throw FormatError(QStringLiteral("Nullable int must be an int."));
}

// JSON object keys are always strings, so the key check of a map never fails here.
const Json& requireMap(const Json& value, const QString& name) {
    if (!value.is_object()) throw FormatError(name + QStringLiteral(" must decode to a map."));
    return value;
}

// Returns pointers into value, so they are valid only while value lives; each decoder keeps it as
// a local across its loop. Any element that is not an object throws, named "<name> item".
std::vector<const Json*> requireList(const Json& value, const QString& name) {
    if (!value.is_array()) throw FormatError(name + QStringLiteral(" must decode to a list."));
    std::vector<const Json*> items;
    const QString itemName = name + QStringLiteral(" item");
    for (const auto& item : value) items.push_back(&requireMap(item, itemName));
    return items;
}

// An empty optional becomes JSON null, so absent fields are written out as explicit nulls and the
// key set stays the same.
Json nullableJson(const std::optional<QString>& value) { return value ? Json(value->toStdString()) : Json(); }
Json nullableJson(const std::optional<int>& value) { return value ? Json(*value) : Json(); }

}  // namespace

QString encodeAccentLevels(const std::vector<AccentLevel>& accents) {
    // Accent names need no escaping, so the compact text is built directly (the hot path of every
    // beat pattern and played bar).
    QString text;
    // Each accent takes roughly 9 characters (quotes, name and comma) plus the two brackets, e.g.
    // 3 accents reserve 29.
    text.reserve(static_cast<qsizetype>(2 + accents.size() * 9));
    text += QLatin1Char('[');
    for (std::size_t i = 0; i < accents.size(); ++i) {
        if (i > 0) text += QLatin1Char(',');
        const auto index = static_cast<std::size_t>(accents[i]);
        // An enum value outside the name table is written as "?".
        const std::string_view name = index < EnumNames<AccentLevel>::names.size() ? EnumNames<AccentLevel>::names[index]
                                                                                   : std::string_view("?");
        text += QLatin1Char('"');
        text += QLatin1StringView(name.data(), static_cast<qsizetype>(name.size()));
        text += QLatin1Char('"');
    }
    text += QLatin1Char(']');
    return text;
}

std::vector<AccentLevel> decodeAccentLevels(const QString& text) {
    // Unlike the other decoders, items are plain strings here, not objects; each is mapped back
    // through enumFromName.
    const Json value = parse(text);
    if (!value.is_array()) throw FormatError(QStringLiteral("Accent pattern JSON must decode to a list."));
    std::vector<AccentLevel> accents;
    accents.reserve(value.size());
    for (const auto& item : value) {
        if (!item.is_string()) throw FormatError(QStringLiteral("Accent pattern item must be a string."));
        accents.push_back(enumFromName<AccentLevel>(fromJsonString(item)));
    }
    return accents;
}

QString encodeBeatmapEvents(const std::vector<SongBeatmapEvent>& events) {
    // Same text as dumping an empty array, without building one.
    if (events.empty()) return QStringLiteral("[]");
    Json list = Json::array();
    for (const auto& event : events) {
        // ordered_json keeps insertion order, so the keys are dumped in the order they are
        // assigned below.
        Json object = Json::object();
        object["id"] = event.id.toStdString();
        object["kind"] = enumName(event.kind).toStdString();
        object["label"] = event.label.toStdString();
        object["barLabel"] = nullableJson(event.barLabel);
        object["bpm"] = nullableJson(event.bpm);
        object["beatsPerBar"] = nullableJson(event.beatsPerBar);
        object["beatUnit"] = nullableJson(event.beatUnit);
        object["loopStartBar"] = nullableJson(event.loopStartBar);
        object["loopEndBar"] = nullableJson(event.loopEndBar);
        object["loopIteration"] = nullableJson(event.loopIteration);
        object["loopTotalIterations"] = nullableJson(event.loopTotalIterations);
        object["sourceBarIndex"] = nullableJson(event.sourceBarIndex);
        list.push_back(std::move(object));
    }
    return QString::fromStdString(list.dump());
}

std::vector<SongBeatmapEvent> decodeBeatmapEvents(const QString& text) {
    const Json value = parse(text);
    std::vector<SongBeatmapEvent> events;
    for (const Json* item : requireList(value, QStringLiteral("Beatmap events"))) {
        const Json& object = *item;
        SongBeatmapEvent event;
        // id, kind and label are required; the eight int and barLabel fields may be absent or
        // null.
        event.id = requireString(field(object, "id"), QStringLiteral("Beatmap event id"));
        event.kind = enumFromName<SongBeatmapEventKind>(
            requireString(field(object, "kind"), QStringLiteral("Beatmap event kind")));
        event.label = requireString(field(object, "label"), QStringLiteral("Beatmap event label"));
        event.barLabel = nullableString(field(object, "barLabel"));
        event.bpm = nullableInt(field(object, "bpm"));
        event.beatsPerBar = nullableInt(field(object, "beatsPerBar"));
        event.beatUnit = nullableInt(field(object, "beatUnit"));
        event.loopStartBar = nullableInt(field(object, "loopStartBar"));
        event.loopEndBar = nullableInt(field(object, "loopEndBar"));
        event.loopIteration = nullableInt(field(object, "loopIteration"));
        event.loopTotalIterations = nullableInt(field(object, "loopTotalIterations"));
        event.sourceBarIndex = nullableInt(field(object, "sourceBarIndex"));
        events.push_back(std::move(event));
    }
    return events;
}

// Every key is always written; volumePercent is a plain int, never null.
Json encodeAudioCue(const AudioCue& cue) {
    Json object = Json::object();
    object["type"] = enumName(cue.type).toStdString();
    object["voiceText"] = nullableJson(cue.voiceText);
    object["voiceIdentifier"] = nullableJson(cue.voiceIdentifier);
    object["customFilePath"] = nullableJson(cue.customFilePath);
    object["customFileDisplayName"] = nullableJson(cue.customFileDisplayName);
    // Always written as null; decodeAudioCue does not read this key.
    object["customFileBookmarkBase64"] = nullptr;
    object["volumePercent"] = cue.volumePercent;
    return object;
}

AudioCue decodeAudioCue(const Json& map) {
    AudioCue cue;
    cue.type = enumFromName<AudioCueType>(requireString(field(map, "type"), QStringLiteral("AudioCue.type")));
    cue.voiceText = nullableString(field(map, "voiceText"));
    cue.voiceIdentifier = nullableString(field(map, "voiceIdentifier"));
    cue.customFilePath = nullableString(field(map, "customFilePath"));
    cue.customFileDisplayName = nullableString(field(map, "customFileDisplayName"));
    // A missing or null volume reads as 100, so cues stored without that key still decode.
    cue.volumePercent = nullableInt(field(map, "volumePercent")).value_or(100);
    return cue;
}

QString encodeAudioCueTriggers(const std::vector<SongBeatmapAudioCueTrigger>& triggers) {
    if (triggers.empty()) return QStringLiteral("[]");
    Json list = Json::array();
    for (const auto& trigger : triggers) {
        Json object = Json::object();
        object["sourceEventId"] = trigger.sourceEventId.toStdString();
        object["sourceBarLabel"] = trigger.sourceBarLabel.toStdString();
        object["label"] = trigger.label.toStdString();
        object["audioCue"] = encodeAudioCue(trigger.audioCue);
        list.push_back(std::move(object));
    }
    return QString::fromStdString(list.dump());
}

std::vector<SongBeatmapAudioCueTrigger> decodeAudioCueTriggers(const QString& text) {
    const Json value = parse(text);
    std::vector<SongBeatmapAudioCueTrigger> triggers;
    for (const Json* item : requireList(value, QStringLiteral("Beatmap cue triggers"))) {
        const Json& object = *item;
        SongBeatmapAudioCueTrigger trigger;
        // Each field is checked in order, so an error names the first bad field.
        trigger.sourceEventId = requireString(field(object, "sourceEventId"),
                                              QStringLiteral("Beatmap cue trigger sourceEventId"));
        trigger.sourceBarLabel = requireString(field(object, "sourceBarLabel"),
                                               QStringLiteral("Beatmap cue trigger sourceBarLabel"));
        trigger.label = requireString(field(object, "label"), QStringLiteral("Beatmap cue trigger label"));
        // The nested cue must be an object; a missing audioCue reads as null and fails here.
        trigger.audioCue = decodeAudioCue(
            requireMap(field(object, "audioCue"), QStringLiteral("Beatmap cue trigger audio cue")));
        triggers.push_back(std::move(trigger));
    }
    return triggers;
}

}  // namespace orvanta::json_columns
