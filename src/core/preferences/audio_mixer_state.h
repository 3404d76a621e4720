#pragma once

#include <QObject>

#include <optional>

namespace orvanta {

// The four mixer volumes, whole percentages 0..100 (factor = percent / 100).
// QML reads the four fields as properties of the mixer controller's state.
struct AudioMixerState {
    Q_GADGET
    Q_PROPERTY(int metronomeVolumePercent MEMBER metronomeVolumePercent CONSTANT)
    Q_PROPERTY(int songVolumePercent MEMBER songVolumePercent CONSTANT)
    Q_PROPERTY(int cueVolumePercent MEMBER cueVolumePercent CONSTANT)
    Q_PROPERTY(int transitionVolumePercent MEMBER transitionVolumePercent CONSTANT)

public:
    int metronomeVolumePercent = 80;   // every click of the current click kit
    int songVolumePercent = 80;        // the song's linked backing audio
    int cueVolumePercent = 80;         // song event cues and the editors' cue previews
    int transitionVolumePercent = 80;  // audio cues of setlist transition steps

    struct Changes {
        std::optional<int> metronomeVolumePercent;
        std::optional<int> songVolumePercent;
        std::optional<int> cueVolumePercent;
        std::optional<int> transitionVolumePercent;
    };
    AudioMixerState copyWith(const Changes& changes) const {
        return {changes.metronomeVolumePercent.value_or(metronomeVolumePercent),
                changes.songVolumePercent.value_or(songVolumePercent),
                changes.cueVolumePercent.value_or(cueVolumePercent),
                changes.transitionVolumePercent.value_or(transitionVolumePercent)};
    }

    friend bool operator==(const AudioMixerState&, const AudioMixerState&) = default;
};

}  // namespace orvanta
