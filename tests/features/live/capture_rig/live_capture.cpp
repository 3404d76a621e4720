/*
 * Gives QML capture tests a handle on the application's own registry. startAudio runs the app's
 * audio start-up and puts every volume at 100 percent. useSong and useSetlist store songs whose
 * backing is a generated WAV holding impulses at chosen frames, set the live view context, and
 * then note the recording's frame count as the mark. clicks, impulses and lowestLevel read the
 * interleaved stereo recording from that mark on, so frame 0 in their results is the frame at
 * which the context was set. useSong or useSetlist must therefore be called before any of these
 * reads.
 */
#include "live_capture.h"

#include "app/app_qml.h"
#include "app/audio_init.h"
#include "app/registry/registry.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "app/state/live_view_context_notifier.h"
#include "capture_audio.h"
#include "core/audio/fakes/burst_click_kit_client.h"
#include "core/audio/fakes/click_onsets.h"
#include "core/audio/wave_file_encoder.h"
#include "core/files/app_linked_audio_file_storage.h"
#include "features/live/audio_engine_live_metronome_transport.h"
#include "features/live/live_screen_controller_provider.h"
#include "features/metronome/screen/metronome_screen_controller_provider.h"
#include "support/await_task.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvanta::testing {

namespace {

// A negative sample. isSilenceOrBursts accepts only whole multiples of the burst amplitude that
// round to zero or more, so a sample like this is reported by impulses().
constexpr float kImpulse = -0.25f;

// Silence, one burst or overlapping bursts.
bool isSilenceOrBursts(float sample) {
    // A sample passes when it lies within 1e-6 of a whole number of burst amplitudes and that
    // number is not negative. For example, 2 × amplitude gives 2.0 and passes, while −1 ×
    // amplitude fails the bursts > -0.5 test.
    const float bursts = sample / BurstClickKit::amplitude;
    return std::fabs(bursts - std::round(bursts)) * BurstClickKit::amplitude < 1e-6f && bursts > -0.5f;
}

// Mono backing audio of `seconds`: silence with an impulse at each of the given frames.
QString writeBackingFile(const QString& folder, const QString& name, double seconds, const std::vector<int>& impulses) {
    // The length is in frames at 44,100 Hz. at() throws for an impulse frame past the end, so
    // every impulse must fit inside `seconds`.
    std::vector<float> samples(static_cast<std::size_t>(seconds * 44100.0), 0.0f);
    for (const int frame : impulses) samples.at(static_cast<std::size_t>(frame)) = kImpulse;
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // Encoded as one channel. A failure to open or to write ends the capture with an exception.
    if (!file.open(QIODevice::WriteOnly) || file.write(WaveFileEncoder::encode(1, samples)) < 0)
        throw std::runtime_error("cannot write the backing file");
    return path;
}

}  // namespace

LiveCapture* LiveCapture::create(QQmlEngine* qmlEngine, QJSEngine*) {
    // JavaScript ownership leaves the object's lifetime to the QML engine that created it.
    auto* capture = new LiveCapture(*App::registryFor(qmlEngine));
    QQmlEngine::setObjectOwnership(capture, QQmlEngine::JavaScriptOwnership);
    return capture;
}

void LiveCapture::startAudio() {
    // As the application does before it shows anything: the audio start-up (engine, then settings).
    AudioInit& audioInit = registry_.read(audioInitProvider);
    audioInit.start();
    awaitTask(audioInit.whenDone());
    // A failed start-up is turned into an exception carrying the start-up's own error text.
    if (audioInit.failed()) throw std::runtime_error(audioInit.errorText().toStdString());

    AudioMixerController& mixer = registry_.read(audioMixerControllerProvider);
    mixer.setMetronomeVolumePercent(100);
    mixer.setSongVolumePercent(100);
    mixer.setCueVolumePercent(100);
    mixer.setTransitionVolumePercent(100);
    registry_.read(metronomeScreenControllerProvider).setMasterVolumePercent(100);
}

Song LiveCapture::storeSong(const QString& id, int countInBars, const std::vector<int>& backingImpulses) {
    const QString support = awaitTask(registry_.read(linkedAudioStoragePathProvider).getApplicationSupportPath());
    const QString folder = QDir(support).filePath(linkedAudioFolderName());
    const QString name = id + QStringLiteral(".wav");
    // The file is long enough to hold the last impulse, but never shorter than one second. For
    // {0}, 1/44100 s rounds up to 1.0 s. back() is taken as the largest frame, so the list must be
    // non-empty and sorted.
    const double seconds = std::max(1.0, (backingImpulses.back() + 1) / 44100.0);
    Song song{.id = id,
              .title = QStringLiteral("Capture"),
              .createdAt = QDateTime::currentDateTime(),
              .startBpm = 120,
              .beatsPerBar = 4,
              .beatUnit = 4,
              .countInBars = countInBars,
              .endBar = 2,
              .linkedAudio = LinkedAudioFile{.filePath = writeBackingFile(folder, name, seconds, backingImpulses),
                                             .displayName = name}};
    SongRepository& songs = registry_.read(songRepositoryProvider);
    awaitTask(songs.saveSong(song));
    // Saved first, then its beatmap regenerated from the stored song.
    awaitTask(songs.regenerateBeatmap(song.id));
    return song;
}

void LiveCapture::useSong(int countInBars) {
    startAudio();
    // A single impulse at frame 0. The id carries the count-in, for example "capture-1".
    const Song song = storeSong(QStringLiteral("capture-%1").arg(countInBars), countInBars, {0});
    registry_.read(liveViewContextProvider).setState(SongViewContext{song});
    // The mark is taken after the context is set, so later reads start at the moment the live view
    // was given the song.
    mark_ = registry_.read(captureAudioProvider).recording->frames.load();
}

void LiveCapture::useSetlist(const QVariantList& firstBackingImpulses) {
    startAudio();
    std::vector<int> impulses;
    for (const QVariant& frame : firstBackingImpulses) impulses.push_back(frame.toInt());
    // Only the first song carries the caller's impulses. Both songs have no count-in.
    const Song first = storeSong(QStringLiteral("capture-set-a"), 0, impulses);
    const Song second = storeSong(QStringLiteral("capture-set-b"), 0, {0});
    Setlist setlist{.id = QStringLiteral("capture-set"), .title = QStringLiteral("Capture set"),
                    .createdAt = QDateTime::currentDateTime()};
    for (const Song& song : {first, second}) {
        setlist.items.push_back(SetlistItem{.id = song.id + QStringLiteral("-item"), .songId = song.id,
                                            .songTitle = song.title});
    }
    awaitTask(registry_.read(setlistRepositoryProvider).saveSetlist(setlist));
    registry_.read(liveViewContextProvider).setState(SetlistViewContext{setlist});
    mark_ = registry_.read(captureAudioProvider).recording->frames.load();
}

int LiveCapture::framesSinceMark() const {
    return static_cast<int>(registry_.read(captureAudioProvider).recording->frames.load() - mark_);
}

int LiveCapture::skippedClicks() const {
    // Reports 0 when the registered transport is not the audio engine transport.
    const auto* transport = dynamic_cast<const AudioEngineLiveMetronomeTransport*>(&registry_.read(liveMetronomeTransportProvider));
    return transport ? static_cast<int>(transport->skippedClickCount()) : 0;
}

QVariantList LiveCapture::clicks() const {
    // The recording is interleaved left and right, so frame mark_ begins at sample 2 × mark_.
    const auto kept = registry_.read(captureAudioProvider).recording->kept().subspan(2 * mark_);
    QVariantList clicks;
    // Onsets are searched from the start of the slice. Each onset's kind is the letter
    // BurstClickKit gives for its length.
    for (const ClickOnset& onset : findOnsets(kept, 0)) {
        clicks.append(QVariantMap{{QStringLiteral("frame"), static_cast<int>(onset.frame)},
                                  {QStringLiteral("kind"), QString(QChar::fromLatin1(BurstClickKit::kindOf(onset.length)))},
                                  {QStringLiteral("level"), onset.level}});
    }
    return clicks;
}

QVariantList LiveCapture::impulses() const {
    const auto kept = registry_.read(captureAudioProvider).recording->kept().subspan(2 * mark_);
    QVariantList found;
    // Frames where both channels are silence or whole bursts are skipped. Every other frame is
    // reported with both channel values.
    for (std::size_t frame = 0; frame < kept.size() / 2; ++frame) {
        const float left = kept[2 * frame];
        const float right = kept[2 * frame + 1];
        if (isSilenceOrBursts(left) && isSilenceOrBursts(right)) continue;
        found.append(QVariantMap{{QStringLiteral("frame"), static_cast<int>(frame)},
                                 {QStringLiteral("left"), left},
                                 {QStringLiteral("right"), right}});
    }
    return found;
}

double LiveCapture::lowestLevel(int frame, int count) const {
    const auto kept = registry_.read(captureAudioProvider).recording->kept().subspan(2 * mark_);
    double lowest = std::numeric_limits<double>::infinity();
    // Reads the left channel over [frame, frame + count). Frames past the end of the recording
    // count as 0, and a count of 0 returns infinity.
    for (std::size_t f = static_cast<std::size_t>(frame); f < static_cast<std::size_t>(frame + count); ++f)
        lowest = std::min(lowest, f < kept.size() / 2 ? static_cast<double>(kept[2 * f]) : 0.0);
    return lowest;
}

}  // namespace orvanta::testing
