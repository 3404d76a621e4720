/*
 * Turns a song or setlist export source into rendered-ready projects: songs are loaded through the
 * collaborators, checked for a positive BPM, built into a beatmap, and handed to placeSong, which
 * adds backing audio, then clicks, then cues. A setlist is handled in two passes. The first loads
 * every playback-enabled song and its backing file, and one loadClips call decodes all of them.
 * The second walks the songs with a running position, where each item's transition steps add
 * count-in and pause time before its song. In the split layout a manual wait closes the current
 * part. Warnings are merged without duplicates, and all times are in microseconds.
 */
#include "core/export/export_project_source_resolver.h"

#include "core/timing/beat_duration.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

namespace orvanta {

namespace {

using std::chrono::microseconds;

const Logger& log() {
    // A function-local static, built on first use and shared by every call.
    static const Logger logger(QStringLiteral("ExportProjectSourceResolver"));
    return logger;
}

void validateSongBpm(const Song& song) {
    // Zero or negative BPM is rejected before any beatmap is built, with the bad value carried in
    // the error.
    if (song.startBpm <= 0)
        throw ArgumentError(QStringLiteral("startBpm"), QStringLiteral("BPM must be greater than zero."), song.startBpm);
}

// Appends only entries not yet present, keeping first-found order: ["A"] merged with ["B", "A"]
// gives ["A", "B"].
QStringList mergeWarnings(QStringList warnings, const QStringList& more) {
    for (const auto& w : more)
        if (!warnings.contains(w)) warnings << w;
    return warnings;
}

bool isVoiceCue(const std::optional<AudioCue>& cue) { return cue && cue->type == AudioCueType::voice; }

QStringList warningsForSong(const Song& song) {
    // Returns at the first voice cue, so a song yields at most one warning however many cues it
    // has.
    for (const auto& event : song.songEvents)
        if (isVoiceCue(event.audioCue)) return {ExportProjectSourceResolver::kVoiceCueWarning};
    return {};
}

QStringList warningsForSetlist(const Setlist& setlist) {
    QStringList warnings;
    for (const auto& item : setlist.items) {
        // Items that do not play add no warnings, matching resolveSetlist, which skips them too.
        if (!item.playbackEnabled) continue;
        for (const auto& step : item.transitionSteps) {
            QStringList found;
            if (isVoiceCue(step.audioCue)) found << ExportProjectSourceResolver::kVoiceCueWarning;
            if (step.type == SetlistTransitionStepType::manual) found << ExportProjectSourceResolver::kManualWaitWarning;
            // Only the not-split layout uses this list; there a manual wait shortens the
            // transition instead of cutting a part, hence its warning.
            warnings = mergeWarnings(warnings, found);
        }
    }
    return warnings;
}

// The leading count-in bars of a beatmap.
microseconds countInDurationFromBeatmap(const SongBeatmap& beatmap) {
    microseconds total{0};
    for (const auto& entry : beatmap.entries()) {
        // Only the leading run of count-in bars counts; the first bar of another kind ends the
        // sum.
        if (entry.barKind != SongBeatmapBarKind::countIn) break;
        // Each bar adds one beat duration times its beats per bar, so two 4/4 count-in bars add
        // eight beats.
        total += beatDuration(entry.bpm, entry.beatUnit) * entry.beatsPerBar;
    }
    return total;
}

QString tempoMapText(const SongBeatmap& beatmap) {
    QStringList items;
    const SongBeatmapEntry* last = nullptr;
    for (const auto& entry : beatmap.entries()) {
        // A bar with the same tempo and meter as the last listed one is skipped, so only changes
        // appear, e.g. "bar 1: 120bpm 4/4, bar 9: 140bpm 4/4".
        if (last && last->bpm == entry.bpm && last->beatsPerBar == entry.beatsPerBar && last->beatUnit == entry.beatUnit)
            continue;
        items << QStringLiteral("bar %1: %2bpm %3/%4")
                     .arg(entry.barLabel)
                     .arg(entry.bpm)
                     .arg(entry.beatsPerBar)
                     .arg(entry.beatUnit);
        last = &entry;
    }
    return items.join(QStringLiteral(", "));
}

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

bool hasSound(const ResolvedExportProject& project) {
    // A part counts as audible if it lasts at least one microsecond or holds any event; a
    // zero-length empty part is dropped.
    return project.duration.count() >= 1 || !project.audioEvents.empty();
}

}  // namespace

const QString ExportProjectSourceResolver::kVoiceCueWarning =
    QStringLiteral("Voice cues cannot be exported \u2013 system TTS does not support audio capture.");
const QString ExportProjectSourceResolver::kManualWaitWarning =
    QStringLiteral("Manual wait steps are skipped during export \u2013 transitions will be shorter than live.");

ExportProjectSourceResolver::ExportProjectSourceResolver(Collaborators collaborators) : c_(std::move(collaborators)) {}

QCoro::Task<std::vector<ResolvedExportProject>> ExportProjectSourceResolver::resolveProjects(
    ExportSource source, ExportContentOptions options, ExportMp3Layout layout, CancellationToken cancellation) const {
    // Every task is made in a statement of its own and then awaited: gcc 12 destroys the
    // temporaries of a co_await expression twice.
    if (const auto* song = std::get_if<SongExportSource>(&source)) {
        auto task = resolveSong(*song, options, cancellation);
        co_return co_await std::move(task);
    }
    // The layout matters only for setlists: cutOnManual becomes the split flag.
    auto task = resolveSetlist(std::get<SetlistExportSource>(source), options, layout == ExportMp3Layout::cutOnManual,
                               cancellation);
    co_return co_await std::move(task);
}

microseconds ExportProjectSourceResolver::barDurationForSongStart(const Song& song) const {
    // The tempo and meter at bar 1 of the next song set the length of the transition's count-in
    // bars, so they are checked here separately from startBpm.
    const TempoMapState state = tempoMap_.resolveAtBar(song, 1);
    if (state.bpm <= 0)
        throw ArgumentError(QStringLiteral("bpm"), QStringLiteral("BPM must be greater than zero."), state.bpm);
    return beatDuration(state.bpm, state.beatUnit) * state.beatsPerBar;
}

QCoro::Task<std::optional<LinkedAudioFile>> ExportProjectSourceResolver::liveLinkedAudio(
    std::optional<LinkedAudioFile> file) const {
    // No file, or a file not played live, exports no backing audio.
    if (!file || !file->playInLiveMode) co_return std::nullopt;
    // Without a repair function the file is used exactly as stored.
    if (!c_.repairLinkedAudioPath) co_return file;
    auto repairing = c_.repairLinkedAudioPath(*file);
    LinkedAudioFile repaired = co_await std::move(repairing);
    // Logs only when the repair actually changed the path.
    if (repaired.filePath != file->filePath)
        log().info(QStringLiteral("Repaired linked audio path: %1 \u2192 %2").arg(file->filePath, repaired.filePath));
    co_return repaired;
}

QCoro::Task<std::optional<LinkedAudioFile>> ExportProjectSourceResolver::exportedLinkedAudio(
    const Song& song, bool attached, const ExportContentOptions& options) const {
    // attached is always true for a single song; for setlist items it is playAttachedAudio.
    if (!options.includeLinkedAudio || !attached) co_return std::nullopt;
    auto repairing = liveLinkedAudio(song.linkedAudio);
    co_return co_await std::move(repairing);
}

QCoro::Task<ResolvedExportProject> ExportProjectSourceResolver::placeSong(
    const SongBeatmap& beatmap, const std::optional<LinkedAudioFile>& linkedAudio,
    const LinkedAudioExportAugmenter::LoadedClips& clips, std::optional<microseconds> linkedAudioMaxDuration,
    microseconds linkedAudioOffset, microseconds clickOffset, const ExportContentOptions& options,
    ResolvedExportProject project, const CancellationToken& cancellation) const {
    // Checked before any work, and again after the click track, which is awaited.
    cancellation.throwIfCancelled();
    // The backing clip is cut to linkedAudioMaxDuration when one is given; a single song passes
    // none.
    if (linkedAudio)
        project = LinkedAudioExportAugmenter::place(*linkedAudio, clips, std::move(project), linkedAudioMaxDuration,
                                                    linkedAudioOffset);
    if (options.includeClickTrack) {
        auto placing = c_.clickAugmenter->augment(beatmap, options.clickSoundSet, std::move(project),
                                                  options.clickVolumePercent / 100.0, clickOffset);
        project = co_await std::move(placing);
        cancellation.throwIfCancelled();
    }
    if (options.includeCues) {
        auto placing =
            c_.cueAugmenter->augment(beatmap, std::move(project), options.cueVolumePercent / 100.0, clickOffset);
        project = co_await std::move(placing);
    }
    co_return project;
}

QCoro::Task<std::vector<ResolvedExportProject>> ExportProjectSourceResolver::resolveSong(
    SongExportSource source, ExportContentOptions options, CancellationToken cancellation) const {
    auto loading = c_.songLoader->loadSong(source.songId);
    const Song song = co_await std::move(loading);
    validateSongBpm(song);
    // With count-in switched off, the song is copied with zero count-in bars, so its beatmap
    // starts on the first song bar.
    const Song exported = options.includeCountIn ? song : song.copyWith({.countInBars = 0});
    const SongBeatmap beatmap = builder_.build(exported);
    // The project's duration includes the count-in bars when they are kept.
    const microseconds duration = mapper_.calculateBeatmapDuration(beatmap);

    auto repairing = exportedLinkedAudio(song, true, options);
    const std::optional<LinkedAudioFile> linkedAudio = co_await std::move(repairing);
    LinkedAudioExportAugmenter::LoadedClips clips;
    if (linkedAudio) {
        auto decoding = c_.linkedAudioAugmenter->loadClips({*linkedAudio}, cancellation);
        clips = co_await std::move(decoding);
    }
    ResolvedExportProject project{source, duration, kExportAudioFormat, {}, warningsForSong(song)};
    // The backing audio starts after the count-in while clicks and cues start at zero; with no
    // count-in both start at zero.
    auto placing = placeSong(beatmap, linkedAudio, clips, std::nullopt, countInDurationFromBeatmap(beatmap),
                             microseconds{0}, options, std::move(project), cancellation);
    project = co_await std::move(placing);

    log().info(QStringLiteral("Beatmap: %1 bars, tempo map: [%2]").arg(beatmap.size()).arg(tempoMapText(beatmap)));
    // Duration is logged in whole milliseconds by integer division, e.g. 2,499,999 µs logs as
    // 2499.
    log().info(QStringLiteral("Resolved song export: duration=%1ms, audioEvents=%2, clickTrack=%3, linkedAudio=%4, "
                              "cues=%5, countIn=%6")
                   .arg(duration.count() / 1000)
                   .arg(project.audioEvents.size())
                   .arg(boolText(options.includeClickTrack), boolText(options.includeLinkedAudio),
                        boolText(options.includeCues), boolText(options.includeCountIn)));
    co_return std::vector<ResolvedExportProject>{std::move(project)};
}

QCoro::Task<std::vector<ResolvedExportProject>> ExportProjectSourceResolver::resolveSetlist(
    SetlistExportSource source, ExportContentOptions options, bool split, CancellationToken cancellation) const {
    auto loadingSetlist = c_.setlistLoader->loadSetlist(source.setlistId);
    const Setlist setlist = co_await std::move(loadingSetlist);

    // First every played song and its backing file, so that the distinct files decode together.
    struct PlayedItem {
        // Points into setlist.items; setlist is a local that lives until the coroutine ends.
        const SetlistItem* item;
        Song song;
        std::optional<LinkedAudioFile> linkedAudio;
    };
    std::vector<PlayedItem> played;
    std::vector<LinkedAudioFile> backingFiles;
    for (const auto& item : setlist.items) {
        if (!item.playbackEnabled) continue;
        cancellation.throwIfCancelled();
        // Songs load one after another, each awaited before the next starts.
        auto loading = c_.songLoader->loadSong(item.songId);
        Song song = co_await std::move(loading);
        validateSongBpm(song);
        auto repairing = exportedLinkedAudio(song, item.playAttachedAudio, options);
        std::optional<LinkedAudioFile> linkedAudio = co_await std::move(repairing);
        if (linkedAudio) backingFiles.push_back(*linkedAudio);
        played.push_back({&item, std::move(song), std::move(linkedAudio)});
    }
    // Called even when no song has a backing file, with an empty list.
    auto decoding = c_.linkedAudioAugmenter->loadClips(std::move(backingFiles), cancellation);
    const LinkedAudioExportAugmenter::LoadedClips clips = co_await std::move(decoding);

    std::vector<ResolvedExportProject> parts;
    // Every part starts from this template; only source and format carry over.
    const ResolvedExportProject empty{source, microseconds{0}, kExportAudioFormat, {}, {}};
    ResolvedExportProject current = empty;
    // In the split layout warnings are gathered per part instead: voice cues in the step loop
    // below and song warnings after each song. Manual waits raise no warning there because they
    // become part boundaries.
    if (!split) current.warnings = warningsForSetlist(setlist);
    microseconds position{0};  // where the current part's next transition begins

    for (const auto& [itemOf, song, linkedAudio] : played) {
        const SetlistItem& item = *itemOf;
        // Transition: count-in and pause steps take time; in the split layout a manual wait
        // closes the current part, and only count-in steps after the last wait count into the
        // song's count-in (those before it are silence in the part the wait closes).
        microseconds songStart = position;
        int countInBars = 0;
        for (const auto& step : item.transitionSteps) {
            if (split && isVoiceCue(step.audioCue)) current.warnings = mergeWarnings(current.warnings, {kVoiceCueWarning});
            const SetlistTransitionAction action = stepRunner_.resolveAction(step);
            if (const auto* countIn = std::get_if<CountInBarsAction>(&action)) {
                // Count-in steps are timed with the next song's opening bar: 2 bars of 2 s each
                // move the song's start 4 s later.
                songStart += barDurationForSongStart(song) * countIn->bars;
                countInBars += countIn->bars;
            } else if (const auto* pause = std::get_if<PauseTimerAction>(&action)) {
                songStart += pause->duration;
            } else if (split && std::holds_alternative<ManualWaitAction>(action)) {
                // The closed part ends where the wait occurs, so count-ins and pauses before the
                // wait stay in it as silence.
                current.duration = songStart;
                if (hasSound(current)) parts.push_back(std::move(current));
                current = empty;
                // The new part starts at zero, and count-in bars before the wait no longer count
                // into this song's count-in.
                songStart = microseconds{0};
                countInBars = 0;
            }
        }

        // The song's own count-in is replaced by the bars counted from this item's steps, or by
        // none when count-in is off.
        const Song exported = song.copyWith({.countInBars = options.includeCountIn ? countInBars : 0});
        const SongBeatmap beatmap = builder_.build(exported);
        const microseconds countIn = countInDurationFromBeatmap(beatmap);
        // The beatmap length without its count-in bars; it also caps the backing audio, so a
        // longer file cannot run into the next transition.
        const microseconds songLength = mapper_.calculateBeatmapDuration(beatmap) - countIn;
        // Backing audio starts at songStart, while clicks and cues start countIn earlier so
        // count-in clicks fill the transition's count-in time: songStart 10 s with a 4 s count-in
        // places clicks from 6 s.
        auto placing = placeSong(beatmap, linkedAudio, clips, songLength, songStart, songStart - countIn, options,
                                 std::move(current), cancellation);
        current = co_await std::move(placing);
        // The next item's transition begins where this song ends.
        position = songStart + songLength;
        current.duration = position;
        current.warnings = mergeWarnings(current.warnings, warningsForSong(song));
    }

    // Without splitting there is exactly one project, even when it is silent.
    if (!split) co_return std::vector<ResolvedExportProject>{std::move(current)};
    // The last part is kept only if audible, so a split result can be empty.
    if (hasSound(current)) parts.push_back(std::move(current));
    co_return parts;
}

}  // namespace orvanta
