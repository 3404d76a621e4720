/*
 * Builds the version-1 backup JSON from BackupContents: encode writes the root keys, and one
 * function per record type turns a record into an object, calling the child encoders through array
 * for nested lists. Json is nlohmann::ordered_json, so keys come out in the order each function
 * assigns them. Optional records and fields become null rather than being left out, and the two
 * bookmark keys are always null. Durations are written as whole milliseconds and times through
 * formatBackupTime.
 */
#include "core/backup/format/backup_json_encoder.h"

#include "core/backup/format/backup_time_format.h"
#include "core/domain/enum_names.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

// toStdString yields the UTF-8 bytes of the string.
Json text(const QString& value) { return value.toStdString(); }

Json optionalText(const std::optional<QString>& value) { return value ? text(*value) : Json(nullptr); }

template <NamedEnum E>
Json name(E value) {
    return enumName(value).toStdString();
}

// duration_cast truncates toward zero: 1999 µs gives 1 and -1999 µs gives -1; the decoder reads
// whole milliseconds back, so any sub-millisecond part is lost in a round trip.
long long millis(std::chrono::microseconds duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

template <typename T, typename Fn>
Json array(const std::vector<T>& items, Fn&& encodeItem) {
    // Starting from Json::array() makes an empty vector write [] rather than null, which the
    // decoder requires for list keys.
    Json result = Json::array();
    for (const auto& item : items) result.push_back(encodeItem(item));
    return result;
}

Json accents(const std::vector<AccentLevel>& levels) {
    // Each accent becomes its enum name, in the vector's order.
    return array(levels, [](AccentLevel level) { return name(level); });
}

Json audioCue(const std::optional<AudioCue>& cue) {
    if (!cue) return nullptr;
    Json object = Json::object();
    object["type"] = name(cue->type);
    object["voiceText"] = optionalText(cue->voiceText);
    object["voiceIdentifier"] = optionalText(cue->voiceIdentifier);
    object["customFilePath"] = optionalText(cue->customFilePath);
    object["customFileDisplayName"] = optionalText(cue->customFileDisplayName);
    // Always null; decodeAudioCue does not read this key.
    object["customFileBookmarkBase64"] = nullptr;
    object["volumePercent"] = cue->volumePercent;
    return object;
}

Json tempoChange(const SongTempoChange& change) {
    Json object = Json::object();
    object["id"] = text(change.id);
    object["barIndex"] = change.barIndex;
    object["bpm"] = change.bpm;
    object["beatsPerBar"] = change.beatsPerBar;
    object["beatUnit"] = change.beatUnit;
    return object;
}

Json songEvent(const SongEvent& event) {
    Json object = Json::object();
    object["id"] = text(event.id);
    object["barIndex"] = event.barIndex;
    object["label"] = text(event.label);
    object["audioCue"] = audioCue(event.audioCue);
    object["audioCueBarsBefore"] = event.audioCueBarsBefore;
    return object;
}

Json beatPattern(const SongBarBeatPattern& pattern) {
    Json object = Json::object();
    object["id"] = text(pattern.id);
    object["barIndex"] = pattern.barIndex;
    object["accents"] = accents(pattern.accents);
    object["subdivision"] = name(pattern.subdivision);
    // Absent becomes null, which decodeBeatPattern reads back as nullopt.
    object["repeatPass"] = pattern.repeatPass ? Json(*pattern.repeatPass) : Json(nullptr);
    return object;
}

Json alternativeEnding(const SongLoopAlternativeEnding& ending) {
    Json object = Json::object();
    object["id"] = text(ending.id);
    object["repeatPass"] = ending.repeatPass;
    object["lengthBars"] = ending.lengthBars;
    object["tempoChanges"] = array(ending.tempoChanges, tempoChange);
    object["songEvents"] = array(ending.songEvents, songEvent);
    object["beatPatterns"] = array(ending.beatPatterns, beatPattern);
    return object;
}

Json loop(const SongLoop& loop) {
    Json object = Json::object();
    object["id"] = text(loop.id);
    object["startBar"] = loop.startBar;
    object["endBar"] = loop.endBar;
    object["repeatCount"] = loop.repeatCount;
    // Only loops with endings carry the key, so every other loop keeps its four-key form.
    if (!loop.alternativeEndings.empty())
        object["alternativeEndings"] = array(loop.alternativeEndings, alternativeEnding);
    return object;
}

Json linkedAudio(const std::optional<LinkedAudioFile>& audio) {
    if (!audio) return nullptr;
    Json object = Json::object();
    object["filePath"] = text(audio->filePath);
    object["displayName"] = text(audio->displayName);
    // Always null; decodeLinkedAudio does not read this key.
    object["bookmarkBase64"] = nullptr;
    // The field offsetMilliseconds goes out under the key offsetMillis, the name decodeLinkedAudio
    // reads.
    object["offsetMillis"] = audio->offsetMilliseconds;
    object["playInLiveMode"] = audio->playInLiveMode;
    object["volumePercent"] = audio->volumePercent;
    return object;
}

Json song(const Song& song) {
    Json object = Json::object();
    object["id"] = text(song.id);
    object["title"] = text(song.title);
    object["createdAt"] = text(formatBackupTime(song.createdAt));
    object["startBpm"] = song.startBpm;
    object["beatsPerBar"] = song.beatsPerBar;
    object["beatUnit"] = song.beatUnit;
    object["countInBars"] = song.countInBars;
    object["endBar"] = song.endBar;
    object["tempoChanges"] = array(song.tempoChanges, tempoChange);
    object["loops"] = array(song.loops, loop);
    object["songEvents"] = array(song.songEvents, songEvent);
    object["beatPatterns"] = array(song.beatPatterns, beatPattern);
    object["linkedAudio"] = linkedAudio(song.linkedAudio);
    return object;
}

Json transitionStep(const SetlistTransitionStep& step) {
    Json object = Json::object();
    object["id"] = text(step.id);
    object["type"] = name(step.type);
    object["value"] = step.value;
    object["audioCue"] = audioCue(step.audioCue);
    return object;
}

Json setlistItem(const SetlistItem& item) {
    Json object = Json::object();
    object["id"] = text(item.id);
    object["songId"] = text(item.songId);
    object["songTitle"] = text(item.songTitle);
    object["playbackEnabled"] = item.playbackEnabled;
    object["playAttachedAudio"] = item.playAttachedAudio;
    object["transitionSteps"] = array(item.transitionSteps, transitionStep);
    return object;
}

Json setlist(const Setlist& setlist) {
    Json object = Json::object();
    object["id"] = text(setlist.id);
    object["title"] = text(setlist.title);
    object["createdAt"] = text(formatBackupTime(setlist.createdAt));
    object["items"] = array(setlist.items, setlistItem);
    return object;
}

Json intervalSettings(const std::optional<IntervalSettings>& settings) {
    if (!settings) return nullptr;
    Json object = Json::object();
    // These keys come out in a different order than decodeIntervalSettings reads them, which does
    // not matter since the decoder looks each key up by name.
    object["intervalMillis"] = millis(settings->interval);
    object["bpmStepEnabled"] = settings->bpmStepEnabled;
    object["bpmStep"] = settings->bpmStep;
    object["maxDurationMillis"] = settings->maxDuration ? Json(millis(*settings->maxDuration)) : Json(nullptr);
    return object;
}

Json preset(const MetronomePreset& preset) {
    Json object = Json::object();
    object["id"] = text(preset.id);
    object["name"] = text(preset.name);
    object["bpm"] = preset.bpm;
    object["beatsPerBar"] = preset.beatsPerBar;
    object["beatUnit"] = preset.beatUnit;
    object["subdivision"] = name(preset.subdivision);
    // Both keys are always written, though the decoder also accepts files that lack them.
    object["clickSoundSet"] = name(preset.clickSoundSet);
    object["masterVolumePercent"] = preset.masterVolumePercent;
    object["accentPattern"] = accents(preset.accentPattern);
    object["intervalSettings"] = intervalSettings(preset.intervalSettings);
    return object;
}

}  // namespace

QByteArray BackupJsonEncoder::encode(const BackupContents& contents, const QDateTime& exportedAt) {
    Json root = Json::object();
    // The constant 1 is the only version the decoder accepts; exportedAt is written here but not
    // read back by the decoder.
    root["schemaVersion"] = schemaVersion;
    root["exportedAt"] = text(formatBackupTime(exportedAt));
    root["songs"] = array(contents.songs, song);
    root["setlists"] = array(contents.setlists, setlist);
    root["presets"] = array(contents.presets, preset);
    const std::string dumped = root.dump(2);
    // The dumped UTF-8 text is copied byte for byte, with its length given explicitly.
    return QByteArray(dumped.data(), static_cast<qsizetype>(dumped.size()));
}

}  // namespace orvanta
