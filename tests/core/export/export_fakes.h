#pragma once

#include "core/domain/export_source_loaders.h"
#include "core/audio/i_audio_engine.h"
#include "core/decoding/linked_audio_clip_loader.h"
#include "core/domain/setlist.h"
#include "core/domain/song.h"

#include <QMap>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

namespace orvanta::testing {

class FakeSongLoader : public SongExportSourceLoader {
public:
    QMap<QString, Song> songs;
    mutable QStringList loaded;
    QCoro::Task<Song> loadSong(QString id) override;
};

class FakeSetlistLoader : public SetlistExportSourceLoader {
public:
    QMap<QString, Setlist> setlists;
    QCoro::Task<Setlist> loadSetlist(QString id) override;
};

// One-frame stereo clips at 44,100 Hz whose value tells the variant apart.
class ImpulseClickLoader : public ClickSoundClipLoader {
public:
    static float valueOf(ClickSoundVariant variant);
    QCoro::Task<ExportAudioClip> loadClip(ClickSoundSet, ClickSoundVariant variant) override;
};

// Returns a fixed clip for every file, and records the files it was asked for.
class FixedLinkedAudioLoader : public LinkedAudioClipLoader {
public:
    explicit FixedLinkedAudioLoader(ExportAudioClip clip) : clip_(std::move(clip)) {}
    std::vector<LinkedAudioFile> requests;
    QCoro::Task<ExportAudioClip> loadClip(LinkedAudioFile file) override;

private:
    ExportAudioClip clip_;
};

// A stereo clip at 44,100 Hz: value at frame 0, zeros after, frames long.
ExportAudioClip impulseClip(float value, std::size_t frames = 1, int sampleRate = 44100);

// A plain song: 4/4, endBar bars at bpm.
Song plainSong(const QString& id, int bpm = 120, int endBar = 2, int countInBars = 0);

SetlistItem item(const QString& id, const QString& songId, std::vector<SetlistTransitionStep> steps = {},
                 bool enabled = true, bool attachedAudio = true);
SetlistTransitionStep step(SetlistTransitionStepType type, int value = 0, std::optional<AudioCue> cue = std::nullopt);

// Frames of a duration, as the renderer counts them.
long long frameAt(std::chrono::microseconds offset);

}  // namespace orvanta::testing
