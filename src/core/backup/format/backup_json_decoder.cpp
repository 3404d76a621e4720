/*
 * Turns backup bytes into BackupContents through a fixed order of checks: parse confirms UTF-8 and
 * JSON syntax, decode checks the object root and schema version 1, then songs, setlists and
 * presets are decoded in that order through ObjectReader and decodeList, and checkUniqueIds runs
 * last over the finished records. Each decodeX function builds one record from a reader over its
 * JSON object, nesting readers for child objects and arrays. ObjectReader and the Json pointers
 * passed around refer into the parsed root, which decode keeps alive until it returns. The first
 * wrong key throws and nothing is returned.
 */
#include "core/backup/format/backup_json_decoder.h"

#include "core/backup/format/backup_time_format.h"
#include "core/domain/enum_names.h"
#include "core/errors/orvanta_error.h"

#include <QSet>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <limits>

namespace orvanta {

namespace {

using Json = nlohmann::json;

QString keyName(const char* key) { return QString::fromLatin1(key); }

// The message is the key followed by the text, e.g. key "bpm" with " must be an integer." gives
// "bpm must be an integer."
[[noreturn]] void fail(const char* key, const char* what) {
    throw FormatError(keyName(key) + QLatin1String(what));
}

// The readers of one JSON object. A missing key reads as null.
class ObjectReader {
public:
    // Holds only a reference, so the JSON object must outlive the reader; every reader here is
    // built over the root or over items inside it, which live until decode returns.
    explicit ObjectReader(const Json& object) : object_(object) {}

    // A function-local static null stands in for a missing key, so a missing key and an explicit
    // null read the same to every reader below, and the required readers reject both with their
    // type message.
    const Json& value(const char* key) const {
        static const Json null;
        const auto it = object_.find(key);
        return it == object_.end() ? null : *it;
    }

    QString text(const char* key) const {
        const Json& v = value(key);
        if (!v.is_string()) fail(key, " must be a string.");
        return QString::fromStdString(v.get_ref<const std::string&>());
    }

    // Only null or a missing key gives nullopt; any other value that is not a string still fails
    // in text.
    std::optional<QString> optionalText(const char* key) const {
        if (value(key).is_null()) return std::nullopt;
        return text(key);
    }

    // nlohmann stores non-negative integers as unsigned, so those are compared as uint64 against
    // max alone (every caller passes a negative min); read as int64, 18446744073709551615 would
    // become -1 and pass the range. A float such as 120.0 is not an integer and fails at the first
    // check.
    std::int64_t integer64(const char* key, std::int64_t min, std::int64_t max) const {
        const Json& v = value(key);
        if (!v.is_number_integer()) fail(key, " must be an integer.");
        const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                                                 : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
        // E.g. for integer this reads "bpm must be an integer between -2147483648 and 2147483647."
        if (!fits)
            throw FormatError(QStringLiteral("%1 must be an integer between %2 and %3.").arg(keyName(key)).arg(min).arg(max));
        // Once in range, the value converts to int64 unchanged whether it was stored signed or
        // unsigned.
        return v.get<std::int64_t>();
    }

    int integer(const char* key) const {
        // The range passed is int's own, so the narrowing cast cannot change the value.
        return static_cast<int>(integer64(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }

    std::optional<int> optionalInteger(const char* key) const {
        // Null or missing gives nullopt; a present value must still pass integer.
        if (value(key).is_null()) return std::nullopt;
        return integer(key);
    }

    // Whole milliseconds that fit a microsecond duration.
    std::chrono::microseconds millis(const char* key) const {
        // Dividing by 1000 keeps the conversion to microseconds inside int64: the largest accepted
        // value, 9223372036854775 ms, becomes 9223372036854775000 µs, still below the int64
        // maximum.
        constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1000;
        return std::chrono::milliseconds(integer64(key, -limit, limit));
    }

    std::optional<std::chrono::microseconds> optionalMillis(const char* key) const {
        if (value(key).is_null()) return std::nullopt;
        return millis(key);
    }

    bool flag(const char* key) const {
        const Json& v = value(key);
        // Only JSON true and false pass; 0 and 1 fail.
        if (!v.is_boolean()) fail(key, " must be a boolean.");
        return v.get<bool>();
    }

    // Returns a pointer into the parsed JSON, not a copy; null or missing gives nullptr and any
    // other non-object fails.
    const Json* optionalObject(const char* key) const {
        const Json& v = value(key);
        if (v.is_null()) return nullptr;
        if (!v.is_object()) fail(key, " must be a JSON object.");
        return &v;
    }

    // The whole array is type-checked before decodeList decodes any item, so a non-object anywhere
    // in it fails before that array's first record is built.
    std::vector<const Json*> objects(const char* key) const {
        const Json& v = value(key);
        if (!v.is_array()) fail(key, " must be a JSON array.");
        std::vector<const Json*> result;
        for (const auto& item : v) {
            if (!item.is_object()) fail(key, " must contain JSON objects.");
            result.push_back(&item);
        }
        return result;
    }

    // Same all-items-first check for strings; each becomes a QString read as UTF-8.
    std::vector<QString> texts(const char* key) const {
        const Json& v = value(key);
        if (!v.is_array()) fail(key, " must be a JSON array.");
        std::vector<QString> result;
        for (const auto& item : v) {
            if (!item.is_string()) fail(key, " must contain strings.");
            result.push_back(QString::fromStdString(item.get_ref<const std::string&>()));
        }
        return result;
    }

    // The key must hold a string; that text and the key name are handed to parseBackupTime.
    QDateTime time(const char* key) const { return parseBackupTime(text(key), keyName(key)); }

    // Static so decodePreset can map a name it read through optionalText; an unknown name is
    // rethrown as an ArgumentError that carries the key, the original message and the name.
    template <NamedEnum E>
    static E enumValue(const QString& name, const char* key) {
        try {
            return enumFromName<E>(name);
        } catch (const ArgumentError& error) {
            throw ArgumentError(keyName(key), error.message(), name);
        }
    }

    template <NamedEnum E>
    E enumeration(const char* key) const {
        return enumValue<E>(text(key), key);
    }

    // Names are mapped in array order and the first unknown one stops the read.
    template <NamedEnum E>
    std::vector<E> enumerations(const char* key) const {
        std::vector<E> result;
        for (const auto& name : texts(key)) result.push_back(enumValue<E>(name, key));
        return result;
    }

private:
    const Json& object_;
};

// Each array item gets its own ObjectReader, and the result keeps the array's order.
template <typename T, typename Fn>
std::vector<T> decodeList(const ObjectReader& reader, const char* key, Fn&& decodeItem) {
    std::vector<T> result;
    for (const Json* item : reader.objects(key)) result.push_back(decodeItem(ObjectReader(*item)));
    return result;
}

AudioCue decodeAudioCue(const ObjectReader& r) {
    AudioCue cue;
    cue.type = r.enumeration<AudioCueType>("type");
    cue.voiceText = r.optionalText("voiceText");
    cue.voiceIdentifier = r.optionalText("voiceIdentifier");
    cue.customFilePath = r.optionalText("customFilePath");
    cue.customFileDisplayName = r.optionalText("customFileDisplayName");
    cue.volumePercent = r.integer("volumePercent");
    return cue;
}

SongTempoChange decodeTempoChange(const ObjectReader& r) {
    SongTempoChange change;
    change.id = r.text("id");
    change.barIndex = r.integer("barIndex");
    change.bpm = r.integer("bpm");
    change.beatsPerBar = r.integer("beatsPerBar");
    change.beatUnit = r.integer("beatUnit");
    return change;
}

SongEvent decodeSongEvent(const ObjectReader& r) {
    // The cue is looked up first, so a non-object audioCue is reported before any other key of the
    // event; missing or null leaves audioCue as a default SongEvent has it.
    const Json* cue = r.optionalObject("audioCue");
    SongEvent event;
    event.id = r.text("id");
    event.barIndex = r.integer("barIndex");
    event.label = r.text("label");
    if (cue) event.audioCue = decodeAudioCue(ObjectReader(*cue));
    event.audioCueBarsBefore = r.integer("audioCueBarsBefore");
    return event;
}

SongBarBeatPattern decodeBeatPattern(const ObjectReader& r) {
    SongBarBeatPattern pattern;
    pattern.id = r.text("id");
    pattern.barIndex = r.integer("barIndex");
    pattern.accents = r.enumerations<AccentLevel>("accents");
    pattern.subdivision = r.enumeration<Subdivision>("subdivision");
    pattern.repeatPass = r.optionalInteger("repeatPass");
    return pattern;
}

SongLoopAlternativeEnding decodeAlternativeEnding(const ObjectReader& r) {
    SongLoopAlternativeEnding ending;
    ending.id = r.text("id");
    ending.repeatPass = r.integer("repeatPass");
    ending.lengthBars = r.integer("lengthBars");
    ending.tempoChanges = decodeList<SongTempoChange>(r, "tempoChanges", decodeTempoChange);
    ending.songEvents = decodeList<SongEvent>(r, "songEvents", decodeSongEvent);
    ending.beatPatterns = decodeList<SongBarBeatPattern>(r, "beatPatterns", decodeBeatPattern);
    return ending;
}

SongLoop decodeLoop(const ObjectReader& r) {
    SongLoop loop;
    loop.id = r.text("id");
    loop.startBar = r.integer("startBar");
    loop.endBar = r.integer("endBar");
    loop.repeatCount = r.integer("repeatCount");
    // Files written without endings (or by older versions) have no such key.
    if (!r.value("alternativeEndings").is_null())
        loop.alternativeEndings = decodeList<SongLoopAlternativeEnding>(r, "alternativeEndings", decodeAlternativeEnding);
    return loop;
}

// The offset is read from the key offsetMillis; the bookmarkBase64 key the encoder writes is not
// read.
LinkedAudioFile decodeLinkedAudio(const ObjectReader& r) {
    LinkedAudioFile audio;
    audio.filePath = r.text("filePath");
    audio.displayName = r.text("displayName");
    audio.offsetMilliseconds = r.integer("offsetMillis");
    audio.volumePercent = r.integer("volumePercent");
    audio.playInLiveMode = r.flag("playInLiveMode");
    return audio;
}

Song decodeSong(const ObjectReader& r) {
    // The type of linkedAudio is checked before any other key of the song, so that fault is
    // reported first.
    const Json* linkedAudio = r.optionalObject("linkedAudio");
    Song song;
    song.id = r.text("id");
    song.title = r.text("title");
    song.createdAt = r.time("createdAt");
    song.startBpm = r.integer("startBpm");
    song.beatsPerBar = r.integer("beatsPerBar");
    song.beatUnit = r.integer("beatUnit");
    song.countInBars = r.integer("countInBars");
    song.endBar = r.integer("endBar");
    song.tempoChanges = decodeList<SongTempoChange>(r, "tempoChanges", decodeTempoChange);
    song.loops = decodeList<SongLoop>(r, "loops", decodeLoop);
    song.songEvents = decodeList<SongEvent>(r, "songEvents", decodeSongEvent);
    song.beatPatterns = decodeList<SongBarBeatPattern>(r, "beatPatterns", decodeBeatPattern);
    if (linkedAudio) song.linkedAudio = decodeLinkedAudio(ObjectReader(*linkedAudio));
    return song;
}

SetlistTransitionStep decodeTransitionStep(const ObjectReader& r) {
    // As with song events, a non-object audioCue is reported before the step's other keys.
    const Json* cue = r.optionalObject("audioCue");
    SetlistTransitionStep step;
    step.id = r.text("id");
    step.type = r.enumeration<SetlistTransitionStepType>("type");
    step.value = r.integer("value");
    if (cue) step.audioCue = decodeAudioCue(ObjectReader(*cue));
    return step;
}

SetlistItem decodeSetlistItem(const ObjectReader& r) {
    SetlistItem item;
    item.id = r.text("id");
    item.songId = r.text("songId");
    item.songTitle = r.text("songTitle");
    item.playbackEnabled = r.flag("playbackEnabled");
    item.playAttachedAudio = r.flag("playAttachedAudio");
    item.transitionSteps = decodeList<SetlistTransitionStep>(r, "transitionSteps", decodeTransitionStep);
    return item;
}

Setlist decodeSetlist(const ObjectReader& r) {
    Setlist setlist;
    setlist.id = r.text("id");
    setlist.title = r.text("title");
    setlist.createdAt = r.time("createdAt");
    setlist.items = decodeList<SetlistItem>(r, "items", decodeSetlistItem);
    return setlist;
}

IntervalSettings decodeIntervalSettings(const ObjectReader& r) {
    IntervalSettings settings;
    // maxDurationMillis may be null or missing; intervalMillis is required.
    settings.maxDuration = r.optionalMillis("maxDurationMillis");
    settings.interval = r.millis("intervalMillis");
    settings.bpmStepEnabled = r.flag("bpmStepEnabled");
    settings.bpmStep = r.integer("bpmStep");
    return settings;
}

MetronomePreset decodePreset(const ObjectReader& r) {
    const Json* interval = r.optionalObject("intervalSettings");
    MetronomePreset preset;
    preset.id = r.text("id");
    preset.name = r.text("name");
    preset.bpm = r.integer("bpm");
    preset.beatsPerBar = r.integer("beatsPerBar");
    preset.beatUnit = r.integer("beatUnit");
    preset.subdivision = r.enumeration<Subdivision>("subdivision");
    // Presets of older files may lack the click kit and the volume.
    const auto soundSet = r.optionalText("clickSoundSet");
    // Missing or null falls back to ClickSoundSet::tock; a string that names no kit still fails
    // through enumValue with the key.
    preset.clickSoundSet = soundSet ? ObjectReader::enumValue<ClickSoundSet>(*soundSet, "clickSoundSet") : ClickSoundSet::tock;
    // Missing or null gives 100; a present non-integer still fails.
    preset.masterVolumePercent = r.optionalInteger("masterVolumePercent").value_or(100);
    preset.accentPattern = r.enumerations<AccentLevel>("accentPattern");
    if (interval) preset.intervalSettings = decodeIntervalSettings(ObjectReader(*interval));
    return preset;
}

// Ids are primary keys table by table: two records with one id would silently merge on restore.
class IdRegistry {
public:
    // seen_[table] creates the table's set on first use, so ids must be unique within a table but
    // may repeat across tables: a song and a preset both with id "x" pass, while two tempo changes
    // with id "t" under different songs fail.
    void add(const char* table, const QString& id) {
        auto& ids = seen_[table];
        if (ids.contains(id))
            throw FormatError(QStringLiteral("Duplicate %1 id in backup: %2.").arg(QLatin1String(table), id));
        ids.insert(id);
    }

private:
    std::map<std::string, QSet<QString>> seen_;
};

template <typename T>
void addIds(IdRegistry& registry, const char* table, const std::vector<T>& records) {
    for (const auto& record : records) registry.add(table, record.id);
}

// The walk goes songs, then each song's children depth first, then setlists with their items and
// steps, then presets, so the first duplicate in this order is the one reported; tempo changes,
// events and beat patterns of alternative endings are counted as tables of their own, apart from
// the song's.
void checkUniqueIds(const BackupContents& contents) {
    IdRegistry ids;
    addIds(ids, "song", contents.songs);
    for (const auto& song : contents.songs) {
        addIds(ids, "tempo change", song.tempoChanges);
        addIds(ids, "loop", song.loops);
        for (const auto& loop : song.loops) {
            addIds(ids, "alternative ending", loop.alternativeEndings);
            for (const auto& ending : loop.alternativeEndings) {
                addIds(ids, "alternative ending tempo change", ending.tempoChanges);
                addIds(ids, "alternative ending event", ending.songEvents);
                addIds(ids, "alternative ending beat pattern", ending.beatPatterns);
            }
        }
        addIds(ids, "song event", song.songEvents);
        addIds(ids, "beat pattern", song.beatPatterns);
    }
    addIds(ids, "setlist", contents.setlists);
    for (const auto& setlist : contents.setlists) {
        addIds(ids, "setlist item", setlist.items);
        for (const auto& item : setlist.items) addIds(ids, "transition step", item.transitionSteps);
    }
    addIds(ids, "preset", contents.presets);
}

Json parse(const QByteArray& bytes) {
    // Decoding once only to learn whether hasError gets set; the resulting QString is discarded.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(utf8.decode(bytes));
    if (utf8.hasError()) throw FormatError(QStringLiteral("Backup is not valid UTF-8 text."));
    try {
        // nlohmann parses the raw bytes, not the decoded text, and its parse_error text is
        // appended to the message.
        return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const Json::parse_error& error) {
        throw FormatError(QStringLiteral("Backup is not valid JSON: %1").arg(QString::fromUtf8(error.what())));
    }
}

}  // namespace

// Order of checks: UTF-8, JSON syntax, object root, schemaVersion, then the three lists, then id
// uniqueness; the exportedAt key is not read.
BackupContents BackupJsonDecoder::decode(const QByteArray& bytes) {
    const Json root = parse(bytes);
    if (!root.is_object()) throw FormatError(QStringLiteral("Backup root must be a JSON object."));
    const ObjectReader reader(root);
    // A missing schemaVersion reads as null here and fails as not an integer.
    const Json& version = reader.value("schemaVersion");
    if (!version.is_number_integer()) fail("schemaVersion", " must be an integer.");
    // E.g. 2 gives "Unsupported backup schema version: 2."; 1.0 already failed as not an integer.
    if (version != 1)
        throw FormatError(QStringLiteral("Unsupported backup schema version: %1.").arg(QString::fromStdString(version.dump())));

    BackupContents contents;
    contents.songs = decodeList<Song>(reader, "songs", decodeSong);
    contents.setlists = decodeList<Setlist>(reader, "setlists", decodeSetlist);
    contents.presets = decodeList<MetronomePreset>(reader, "presets", decodePreset);
    // Runs only after every record has decoded, so a type fault anywhere is reported ahead of any
    // duplicate id.
    checkUniqueIds(contents);
    return contents;
}

}  // namespace orvanta
