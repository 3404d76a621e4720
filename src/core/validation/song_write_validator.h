#pragma once

#include "core/domain/song.h"

namespace orvanta {

// Checks a song before it is written; stops at the first violation with an ArgumentError
// naming the field ("Song.startBpm"), an English message and the offending value.
// Beyond the field ranges it refuses a song that would play more than the played-bar limit.
class SongWriteValidator {
public:
    void validate(const Song& song) const;
    // The title rule alone (a rename writes nothing else).
    void validateTitle(const QString& title) const;
};

}  // namespace orvanta
