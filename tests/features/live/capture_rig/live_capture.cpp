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

#include <cmath>
#include <stdexcept>

namespace orvanta::testing {

namespace {

constexpr float kImpulse = -0.25f;

bool isSilenceOrBurst(float sample) {
    return std::fabs(sample) < 1e-6f || std::fabs(sample - BurstClickKit::amplitude) < 1e-6f;
}

// One second of mono backing audio: the impulse, then silence.
QString writeBackingFile(const QString& folder) {
    std::vector<float> samples(44100, 0.0f);
    samples[0] = kImpulse;
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("capture_backing.wav"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(WaveFileEncoder::encode(1, samples)) < 0)
        throw std::runtime_error("cannot write the backing file");
    return path;
}

}  // namespace

LiveCapture* LiveCapture::create(QQmlEngine* qmlEngine, QJSEngine*) {
    auto* capture = new LiveCapture(*App::registryFor(qmlEngine));
    QQmlEngine::setObjectOwnership(capture, QQmlEngine::JavaScriptOwnership);
    return capture;
}

void LiveCapture::useSong(int countInBars) {
    // As the application does before it shows anything: the audio start-up (engine, then settings).
    AudioInit& audioInit = registry_.read(audioInitProvider);
    audioInit.start();
    awaitTask(audioInit.whenDone());
    if (audioInit.failed()) throw std::runtime_error(audioInit.errorText().toStdString());

    AudioMixerController& mixer = registry_.read(audioMixerControllerProvider);
    mixer.setMetronomeVolumePercent(100);
    mixer.setSongVolumePercent(100);
    mixer.setCueVolumePercent(100);
    mixer.setTransitionVolumePercent(100);
    registry_.read(metronomeScreenControllerProvider).setMasterVolumePercent(100);

    const QString support = awaitTask(registry_.read(linkedAudioStoragePathProvider).getApplicationSupportPath());
    Song song{.id = QStringLiteral("capture-%1").arg(countInBars),
              .title = QStringLiteral("Capture"),
              .createdAt = QDateTime::currentDateTime(),
              .startBpm = 120,
              .beatsPerBar = 4,
              .beatUnit = 4,
              .countInBars = countInBars,
              .endBar = 2,
              .linkedAudio = LinkedAudioFile{.filePath = writeBackingFile(QDir(support).filePath(linkedAudioFolderName())),
                                             .displayName = QStringLiteral("capture_backing.wav")}};
    SongRepository& songs = registry_.read(songRepositoryProvider);
    awaitTask(songs.saveSong(song));
    awaitTask(songs.regenerateBeatmap(song.id));
    registry_.read(liveViewContextProvider).setState(SongViewContext{song});
    mark_ = registry_.read(captureAudioProvider).recording->frames.load();
}

int LiveCapture::framesSinceMark() const {
    return static_cast<int>(registry_.read(captureAudioProvider).recording->frames.load() - mark_);
}

int LiveCapture::skippedClicks() const {
    const auto* transport = dynamic_cast<const AudioEngineLiveMetronomeTransport*>(&registry_.read(liveMetronomeTransportProvider));
    return transport ? static_cast<int>(transport->skippedClickCount()) : 0;
}

QVariantList LiveCapture::clicks() const {
    const auto kept = registry_.read(captureAudioProvider).recording->kept().subspan(2 * mark_);
    QVariantList clicks;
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
    for (std::size_t frame = 0; frame < kept.size() / 2; ++frame) {
        const float left = kept[2 * frame];
        const float right = kept[2 * frame + 1];
        if (isSilenceOrBurst(left) && isSilenceOrBurst(right)) continue;
        found.append(QVariantMap{{QStringLiteral("frame"), static_cast<int>(frame)},
                                 {QStringLiteral("left"), left},
                                 {QStringLiteral("right"), right}});
    }
    return found;
}

}  // namespace orvanta::testing
