/*
 * Builds a changed copy of the metronome settings: each field given in Changes overwrites the copy
 * and every other field keeps its value.
 */
#include "core/preferences/metronome_screen_state.h"

namespace orvanta {

MetronomeScreenState MetronomeScreenState::copyWith(const Changes& changes) const {
    MetronomeScreenState copy = *this;
    if (changes.bpm) copy.bpm = *changes.bpm;
    if (changes.beatsPerBar) copy.beatsPerBar = *changes.beatsPerBar;
    if (changes.beatUnit) copy.beatUnit = *changes.beatUnit;
    if (changes.subdivision) copy.subdivision = *changes.subdivision;
    if (changes.clickSoundSet) copy.clickSoundSet = *changes.clickSoundSet;
    if (changes.masterVolumePercent) copy.masterVolumePercent = *changes.masterVolumePercent;
    if (changes.tapTempoTapCount) copy.tapTempoTapCount = *changes.tapTempoTapCount;
    // The accent list is replaced as a whole, not merged element by element.
    if (changes.accentPattern) copy.accentPattern = *changes.accentPattern;
    // The clear flag is tested first, so a clear and a new value given together leave the field
    // empty.
    if (changes.clearIntervalSettings)
        copy.intervalSettings.reset();
    else if (changes.intervalSettings)
        copy.intervalSettings = changes.intervalSettings;
    if (changes.clearAppliedPresetId)
        copy.appliedPresetId.reset();
    else if (changes.appliedPresetId)
        copy.appliedPresetId = changes.appliedPresetId;
    return copy;
}

}  // namespace orvanta
