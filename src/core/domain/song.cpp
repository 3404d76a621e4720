/*
 * Builds a modified copy of a song by replacing each member whose Changes field is set and keeping
 * every other member.
 */
#include "core/domain/song.h"

namespace orvanta {

Song Song::copyWith(const Changes& changes) const {
    Song copy = *this;
    if (changes.title) copy.title = *changes.title;
    if (changes.startBpm) copy.startBpm = *changes.startBpm;
    if (changes.beatsPerBar) copy.beatsPerBar = *changes.beatsPerBar;
    if (changes.beatUnit) copy.beatUnit = *changes.beatUnit;
    if (changes.countInBars) copy.countInBars = *changes.countInBars;
    if (changes.endBar) copy.endBar = *changes.endBar;
    if (changes.tempoChanges) copy.tempoChanges = *changes.tempoChanges;
    if (changes.loops) copy.loops = *changes.loops;
    if (changes.songEvents) copy.songEvents = *changes.songEvents;
    if (changes.beatPatterns) copy.beatPatterns = *changes.beatPatterns;
    // clearLinkedAudio is tested first, so a request that carries both a clear flag and a new file
    // ends with no linked audio.
    if (changes.clearLinkedAudio) {
        copy.linkedAudio.reset();
    } else if (changes.linkedAudio) {
        copy.linkedAudio = changes.linkedAudio;
    }
    return copy;
}

}  // namespace orvanta
