// orvanta_backup_inspect: reads a backup file exactly as a restore would (same decoding, same
// validation, no database) and prints every song's beatmap, as the text dump or, with --json,
// as one JSON object. A file the restore would refuse prints the restore's error and exits 1.
//
//   orvanta_backup_inspect [--json] <backup.json>

#include "core/timing/song_beatmap_text_dump.h"
#include "core/timing/song_playback_beatmap.h"
#include "core/timing/song_playback_timeline_mapper.h"
#include "core/backup/format/backup_reader.h"
#include "core/domain/enum_names.h"
#include "core/errors/orvanta_error.h"

#include <QFile>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>

using namespace orvanta;

namespace {

using Json = nlohmann::ordered_json;

// QString::toStdString yields UTF-8, so non-ASCII labels survive in the JSON.
Json text(const QString& value) { return value.toStdString(); }

// Maps each element through item into a JSON array in the same order; an empty vector gives [].
template <typename T, typename Fn>
Json list(const std::vector<T>& items, Fn&& item) {
    Json result = Json::array();
    for (const auto& value : items) result.push_back(item(value));
    return result;
}

// Builds one object per beatmap entry, in the beatmap's order; startUs is the count of the elapsed
// duration the mapper returns for that played bar.
Json playedBarsJson(const SongBeatmap& beatmap) {
    const SongPlaybackTimelineMapper mapper;
    Json bars = Json::array();
    for (const auto& entry : beatmap.entries()) {
        Json bar = Json::object();
        bar["playedBar"] = entry.playbackBarIndex;
        bar["label"] = text(entry.barLabel);
        bar["kind"] = text(enumName(entry.barKind));
        bar["repeatPass"] = entry.repeatPass;
        // A played bar without a notation bar index gets null instead of losing the key, so every
        // bar object has the same keys.
        bar["notationBar"] = entry.notationBarIndex ? Json(*entry.notationBarIndex) : Json(nullptr);
        bar["tempo"] = entry.bpm;
        bar["beatsPerBar"] = entry.beatsPerBar;
        bar["beatUnit"] = entry.beatUnit;
        bar["subdivision"] = text(enumName(entry.subdivision));
        bar["accents"] = list(entry.accentPattern, [](AccentLevel level) { return text(enumName(level)); });
        bar["events"] = list(entry.events, [](const SongBeatmapEvent& event) { return text(event.label); });
        bar["cueTriggers"] =
            list(entry.audioCueTriggers, [](const SongBeatmapAudioCueTrigger& trigger) { return text(trigger.label); });
        // Lists the same triggers as cueTriggers in the same order, so the two arrays pair up by
        // index.
        bar["cueTriggerSourceBarLabels"] = list(
            entry.audioCueTriggers, [](const SongBeatmapAudioCueTrigger& trigger) { return text(trigger.sourceBarLabel); });
        bar["startUs"] = mapper.calculateBeatmapElapsedAtPlaybackBar(beatmap, entry.playbackBarIndex).count();
        bars.push_back(std::move(bar));
    }
    return bars;
}

int usage() {
    std::cerr << "usage: orvanta_backup_inspect [--json] <backup.json>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    QString path;
    // Accepts --json anywhere and one path not starting with '-'; a second path or any other
    // option prints usage and exits 2.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("--json"))
            json = true;
        else if (path.isEmpty() && !arg.startsWith(QLatin1Char('-')))
            path = arg;
        else
            return usage();
    }
    // Reached when there were no arguments or only --json.
    if (path.isEmpty()) return usage();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "Cannot read " << path.toStdString() << ": " << file.errorString().toStdString() << "\n";
        return 1;
    }
    try {
        // Any std::exception from the reader or the builder lands in the catch below with exit 1;
        // in text mode, songs before the failing one are already printed.
        const BackupContents contents = BackupReader::read(file.readAll());
        const SongPlaybackBeatmapBuilder builder;
        const SongPlaybackTimelineMapper mapper;
        Json songs = Json::array();
        for (const auto& song : contents.songs) {
            const SongBeatmap beatmap = builder.build(song);
            if (!json) {
                std::cout << "# " << song.id.toStdString() << " " << song.title.toStdString() << "\n"
                          << songBeatmapTextDump(beatmap).toStdString() << "\n";
                continue;
            }
            Json object = Json::object();
            object["id"] = text(song.id);
            object["title"] = text(song.title);
            object["durationUs"] = mapper.calculateBeatmapDuration(beatmap).count();
            object["playedBars"] = playedBarsJson(beatmap);
            songs.push_back(std::move(object));
        }
        // JSON output is written only after every song is built, as one {"songs": [...]} object
        // indented by two spaces.
        if (json) std::cout << Json{{"songs", std::move(songs)}}.dump(2) << "\n";
    } catch (const std::exception& error) {
        // errorText turns the exception into the message printed on stderr.
        std::cerr << errorText(error).toStdString() << "\n";
        return 1;
    }
    return 0;
}
