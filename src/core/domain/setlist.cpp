/*
 * Builds modified copies of setlists and their slots: each set field of Changes replaces the
 * matching member, while unset fields and all other members keep the original's values.
 */
#include "core/domain/setlist.h"

namespace orvanta {

Setlist Setlist::copyWith(const Changes& changes) const {
    Setlist copy = *this;
    if (changes.title) copy.title = *changes.title;
    if (changes.items) copy.items = *changes.items;
    return copy;
}

SetlistItem SetlistItem::copyWith(const Changes& changes) const {
    SetlistItem copy = *this;
    if (changes.playbackEnabled) copy.playbackEnabled = *changes.playbackEnabled;
    if (changes.playAttachedAudio) copy.playAttachedAudio = *changes.playAttachedAudio;
    if (changes.transitionSteps) copy.transitionSteps = *changes.transitionSteps;
    return copy;
}

}  // namespace orvanta
