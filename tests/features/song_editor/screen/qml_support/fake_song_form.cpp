/*
 * Implements the fake song form that QML tests bind to. Each change to linked audio, whether set
 * from QML or replaced through the item target interface, emits itemsChanged, so the bound
 * properties are read again. registry() prefers the registry of the QML engine that created the
 * form. writeWave gives tests a real audio file to link.
 */
#include "fake_song_form.h"

#include "app/app_qml.h"
#include "app/state/file_entries.h"

#include "core/decoding/audio_fixtures.h"

#include <QQmlEngine>

#include <sndfile.h>

#include <cmath>

namespace orvanta::testing {

// Gives the song a fixed id.
FakeSongForm::FakeSongForm(QObject* parent) : QObject(parent) { song.id = QStringLiteral("song-1"); }

void FakeSongForm::setLinkedAudio(const QString& path, const QString& name, int offsetMillis, int volumePercent,
                                  bool playInLiveMode) {
    song.linkedAudio = LinkedAudioFile{path, name, offsetMillis, volumePercent, playInLiveMode};
    emit itemsChanged();
}

void FakeSongForm::replaceLinkedAudio(std::optional<LinkedAudioFile> file) {
    // The base class updates the song first, so slots reading the properties after the signal see
    // the new file.
    FakeItemTarget::replaceLinkedAudio(std::move(file));
    emit itemsChanged();
}

Registry& FakeSongForm::registry() const {
    // qmlEngine(this) is null for a form not created by QML, so the base class's registry is used
    // instead.
    Registry* registry = App::registryFor(qmlEngine(this));
    return registry ? *registry : FakeItemTarget::registry();
}

QString FakeSongForm::writeWave(const QString& path, int millis) const {
    const int rate = 8000;
    // At 8000 Hz, 1500 ms gives 8000 * 1500 / 1000 = 12000 frames; the long long keeps the product
    // from overflowing int.
    const long long frames = static_cast<long long>(rate) * millis / 1000;
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (long long i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // sin² lies in 0..1 and the second factor in 0.2..1, so the envelope stays between 0.15
        // and 0.95 and scales a 220 Hz sine.
        const double envelope = 0.15 + 0.8 * std::pow(std::sin(t * 2.3), 2) * (0.6 + 0.4 * std::sin(t * 17.0));
        samples[static_cast<std::size_t>(i)] = static_cast<float>(envelope * std::sin(2 * M_PI * 220 * t));
    }
    try {
        writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, samples);
    } catch (const std::exception&) {
        // An empty string tells the QML caller that writing failed.
        return {};
    }
    return path;
}

}  // namespace orvanta::testing
