/*
 * Resolves which tempo and meter hold at each notation bar of a song. Both public methods first
 * validate the end bar and the change positions, then build checkpoints. The checkpoints are the
 * song's starting tempo at bar 1 followed by its changes in bar order, where a later change at the
 * same bar replaces an earlier one. resolveAtBar picks the last checkpoint at or before a bar, and
 * buildSegments turns consecutive checkpoints into bar ranges that end where the next one begins.
 */
#include "core/timing/tempo_map_evaluator.h"

#include "core/errors/orvanta_error.h"

#include <algorithm>
#include <numeric>

namespace orvanta {

// Throws ArgumentError on the first problem found: an end bar below 1, or any change outside 1 to
// endBar. A song with no changes passes.
void TempoMapEvaluator::validateSong(const Song& song) {
    if (song.endBar < 1) throw ArgumentError(QStringLiteral("song.endBar"), QStringLiteral("must be at least 1"), song.endBar);
    for (const auto& change : song.tempoChanges) {
        if (change.barIndex < 1 || change.barIndex > song.endBar) {
            throw ArgumentError(QStringLiteral("change.barIndex"),
                                QStringLiteral("must be between 1 and %1").arg(song.endBar), change.barIndex);
        }
    }
}

std::vector<TempoMapState> TempoMapEvaluator::buildCheckpoints(const Song& song) {
    // Stable order by bar keeps list order among changes at one bar, so the last one wins.
    const auto& changes = song.tempoChanges;
    std::vector<std::size_t> order(changes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return changes[a].barIndex < changes[b].barIndex; });

    // A change at bar 1 replaces this starting checkpoint instead of adding a second one at bar 1,
    // so startBar values stay strictly increasing.
    std::vector<TempoMapState> checkpoints{{1, song.startBpm, song.beatsPerBar, song.beatUnit}};
    for (auto index : order) {
        const auto& change = changes[index];
        const TempoMapState state{change.barIndex, change.bpm, change.beatsPerBar, change.beatUnit};
        // Because the order is sorted by bar, comparing with the last checkpoint alone is enough
        // to find a duplicate bar.
        if (checkpoints.back().startBar == change.barIndex) {
            checkpoints.back() = state;
        } else {
            checkpoints.push_back(state);
        }
    }
    return checkpoints;
}

TempoMapState TempoMapEvaluator::resolveAtBar(const Song& song, int barIndex) const {
    validateSong(song);
    if (barIndex < 1 || barIndex > song.endBar) {
        throw ArgumentError(QStringLiteral("barIndex"), QStringLiteral("must be between 1 and %1").arg(song.endBar),
                            barIndex);
    }
    const auto checkpoints = buildCheckpoints(song);
    // The bar 1 checkpoint always exists and covers bar 1, and validation guarantees barIndex is
    // at least 1.
    TempoMapState result = checkpoints.front();
    // Checkpoints ascend, so the scan stops at the first one past barIndex. Example: with
    // checkpoints at 1 and 9, bar 8 gives the bar 1 state and bar 9 gives the second.
    for (const auto& checkpoint : checkpoints) {
        if (checkpoint.startBar > barIndex) break;
        result = checkpoint;
    }
    return result;
}

std::vector<TempoMapSegment> TempoMapEvaluator::buildSegments(const Song& song) const {
    validateSong(song);
    const auto checkpoints = buildCheckpoints(song);
    std::vector<TempoMapSegment> segments;
    segments.reserve(checkpoints.size());
    for (std::size_t i = 0; i < checkpoints.size(); ++i) {
        // Each segment ends one bar before the next checkpoint, and the last one runs to endBar.
        // Example: checkpoints at 1 and 9 with endBar 16 give [1,8] and [9,16]. Strictly
        // increasing start bars that never exceed endBar keep every segment non-empty.
        const int end = i + 1 < checkpoints.size() ? checkpoints[i + 1].startBar - 1 : song.endBar;
        segments.push_back({checkpoints[i].startBar, end, checkpoints[i]});
    }
    return segments;
}

}  // namespace orvanta
