/*
 * Fake loaders and builders for export tests: the song and setlist fakes serve entries from maps
 * and throw StateError for unknown ids, the click loader turns each variant into a one-frame
 * impulse of its own level, the linked loader hands back a fixed clip and records each request,
 * and small helpers build clips, songs, setlist items, steps and frame counts.
 */
#include "export_fakes.h"

#include "core/errors/orvanta_error.h"

namespace orvanta::testing {

QCoro::Task<Song> FakeSongLoader::loadSong(QString id) {
    // The id is recorded before the lookup, so failed loads are counted too.
    loaded << id;
    // Thrown inside the coroutine, the error reaches whoever awaits the task.
    if (!songs.contains(id)) throw StateError(QStringLiteral("Song not found: ") + id);
    co_return songs.value(id);
}

QCoro::Task<Setlist> FakeSetlistLoader::loadSetlist(QString id) {
    if (!setlists.contains(id)) throw StateError(QStringLiteral("Setlist not found: ") + id);
    co_return setlists.value(id);
}

float ImpulseClickLoader::valueOf(ClickSoundVariant variant) {
    switch (variant) {
    case ClickSoundVariant::accentHigh: return 0.8f;
    case ClickSoundVariant::accentLow: return 0.4f;
    case ClickSoundVariant::normal: return 0.6f;
    case ClickSoundVariant::subdivision: return 0.2f;
    }
    // Reached only for a value outside the listed variants.
    return 0.0f;
}

QCoro::Task<ExportAudioClip> ImpulseClickLoader::loadClip(ClickSoundSet, ClickSoundVariant variant) {
    co_return impulseClip(valueOf(variant));
}

QCoro::Task<ExportAudioClip> FixedLinkedAudioLoader::loadClip(LinkedAudioFile file) {
    requests.push_back(file);
    co_return ExportAudioClip(clip_);  // a copy: co_return of a member would move from it
}

ExportAudioClip impulseClip(float value, std::size_t frames, int sampleRate) {
    // Samples are interleaved stereo, two per frame; zero frames gives an empty clip with no
    // impulse.
    std::vector<float> samples(frames * 2, 0.0f);
    if (frames > 0) samples[0] = samples[1] = value;
    return ExportAudioClip(std::move(samples), sampleRate, 2);
}

Song plainSong(const QString& id, int bpm, int endBar, int countInBars) {
    Song song;
    song.id = id;
    song.title = id;
    song.startBpm = bpm;
    song.endBar = endBar;
    song.countInBars = countInBars;
    return song;
}

SetlistItem item(const QString& id, const QString& songId, std::vector<SetlistTransitionStep> steps, bool enabled,
                 bool attachedAudio) {
    SetlistItem i;
    i.id = id;
    i.songId = songId;
    i.songTitle = songId;
    i.playbackEnabled = enabled;
    i.playAttachedAudio = attachedAudio;
    i.transitionSteps = std::move(steps);
    return i;
}

SetlistTransitionStep step(SetlistTransitionStepType type, int value, std::optional<AudioCue> cue) {
    return SetlistTransitionStep{QStringLiteral("step"), type, value, std::move(cue)};
}

// Integer division truncates: 1 s gives 44100 frames, and 10 µs gives 0.
long long frameAt(std::chrono::microseconds offset) { return offset.count() * 44100 / 1'000'000; }

}  // namespace orvanta::testing
