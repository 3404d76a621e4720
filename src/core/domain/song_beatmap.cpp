/*
 * Builds and queries a song's beatmap. The constructor checks that the entries are numbered 1..n,
 * counts the count-in bars once, and freezes the list behind a shared pointer. Lookups then index
 * that list directly, and withoutCountIn rebuilds a renumbered list through the same checking
 * constructor.
 */
#include "core/domain/song_beatmap.h"

#include "core/errors/orvanta_error.h"

#include <algorithm>

namespace orvanta {

namespace {

// One shared empty list serves every default-built beatmap, so entries_ is never null and the
// accessors need no null check.
std::shared_ptr<const std::vector<SongBeatmapEntry>> emptyEntries() {
    static const auto empty = std::make_shared<const std::vector<SongBeatmapEntry>>();
    return empty;
}

}  // namespace

SongBeatmap::SongBeatmap() : entries_(emptyEntries()) {}

SongBeatmap::SongBeatmap(std::vector<SongBeatmapEntry> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Example: entries numbered 1, 2, 4 fail at position 2, where 3 is expected.
        const long long expected = static_cast<long long>(i) + 1;
        if (entries[i].playbackBarIndex != expected) {
            throw ArgumentError(
                QString(),
                QStringLiteral("Beatmap entries must be sequential from 1..n. Expected playback bar %1, got %2.")
                    .arg(expected)
                    .arg(entries[i].playbackBarIndex),
                entries[i].playbackBarIndex);
        }
    }
    countInBarCount_ = static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.barKind == SongBeatmapBarKind::countIn;
    }));
    entries_ = std::make_shared<const std::vector<SongBeatmapEntry>>(std::move(entries));
}

const SongBeatmapEntry& SongBeatmap::entryForPlaybackBar(int playbackBar) const {
    if (playbackBar < 1 || playbackBar > size())
        throw StateError(QStringLiteral("Beatmap entry not found for playback bar %1.").arg(playbackBar));
    // The position is playbackBar - 1, which is valid because the constructor enforced the 1..n
    // numbering.
    return (*entries_)[static_cast<std::size_t>(playbackBar) - 1];
}

const SongBeatmapEntry& SongBeatmap::firstSongEntry() const {
    const auto found = std::find_if(entries_->begin(), entries_->end(), [](const auto& entry) {
        return entry.barKind != SongBeatmapBarKind::countIn;
    });
    if (found == entries_->end()) throw StateError(QStringLiteral("Beatmap has no song entries."));
    return *found;
}

SongBeatmap SongBeatmap::withoutCountIn() const {
    if (countInBarCount_ == 0) return *this;
    std::vector<SongBeatmapEntry> songEntries;
    songEntries.reserve(entries_->size() - static_cast<std::size_t>(countInBarCount_));
    for (const auto& entry : *entries_) {
        if (entry.barKind == SongBeatmapBarKind::countIn) continue;
        songEntries.push_back(entry);
        // Entries are renumbered as they are appended, which satisfies the new constructor's
        // check. With two count-in bars, the third entry becomes bar 1.
        songEntries.back().playbackBarIndex = static_cast<int>(songEntries.size());
    }
    return SongBeatmap(std::move(songEntries));
}

}  // namespace orvanta
