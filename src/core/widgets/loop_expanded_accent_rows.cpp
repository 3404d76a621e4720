#include "core/widgets/loop_expanded_accent_rows.h"

#include "core/timing/song_playback_beatmap.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace orvanta {

const int LoopExpandedAccentRows::maxRows = SongPlaybackBeatmapBuilder::maxPlayedBars;

QString ExpandedAccentRow::label() const {
    QString text = QStringLiteral("Bar %1").arg(bar);
    if (pass && passCount) text += QStringLiteral(" (\u00D7%1)").arg(*pass);
    return text;
}

namespace {

// The patterns of one kind (no pass, or one pass), sorted by bar once per build; a lookup takes the
// last pattern at or before the bar, so patterns of the same bar keep their song order.
class PatternTrack {
public:
    void add(const SongBarBeatPattern& pattern) { patterns_.push_back(&pattern); }
    void sort() {
        std::stable_sort(patterns_.begin(), patterns_.end(),
                         [](const auto* a, const auto* b) { return a->barIndex < b->barIndex; });
    }
    const SongBarBeatPattern* at(std::int64_t bar) const {
        auto after = std::upper_bound(patterns_.begin(), patterns_.end(), bar,
                                      [](std::int64_t b, const auto* p) { return b < p->barIndex; });
        return after == patterns_.begin() ? nullptr : *(after - 1);
    }

private:
    std::vector<const SongBarBeatPattern*> patterns_;
};

class AccentLookup {
public:
    explicit AccentLookup(const Song& song) : beatsPerBar_(song.beatsPerBar) {
        for (const auto& pattern : song.beatPatterns) {
            if (pattern.repeatPass) byPass_[*pattern.repeatPass].add(pattern);
            else everyPass_.add(pattern);
        }
        everyPass_.sort();
        for (auto& [pass, track] : byPass_) track.sort();
    }

    std::vector<AccentLevel> accents(std::int64_t bar, std::optional<std::int64_t> pass) const {
        if (pass) {
            if (auto track = byPass_.find(*pass); track != byPass_.end()) {
                if (const auto* pattern = track->second.at(bar)) return pattern->accents;
            }
        }
        if (const auto* pattern = everyPass_.at(bar)) return pattern->accents;
        return std::vector<AccentLevel>(static_cast<std::size_t>(std::clamp(beatsPerBar_, 0, maxBeats)),
                                        AccentLevel::normal);
    }

private:
    static constexpr int maxBeats = 64;  // a malformed meter draws a bounded row
    int beatsPerBar_;
    PatternTrack everyPass_;
    std::map<std::int64_t, PatternTrack> byPass_;
};

}  // namespace

std::vector<ExpandedAccentRow> LoopExpandedAccentRows::build(const Song& song) {
    std::vector<const SongLoop*> loops;
    loops.reserve(song.loops.size());
    for (const auto& loop : song.loops) loops.push_back(&loop);
    std::stable_sort(loops.begin(), loops.end(), [](const auto* a, const auto* b) { return a->startBar < b->startBar; });
    // The first loop starting at each bar; later ones with the same start are never reached.
    std::map<std::int64_t, const SongLoop*> loopAt;
    for (const auto* loop : loops) loopAt.emplace(loop->startBar, loop);

    const AccentLookup lookup(song);
    std::vector<ExpandedAccentRow> rows;
    // An upper bound of the rows: every bar once, plus every loop's extra passes.
    std::int64_t expected = std::max(song.endBar, 0);
    for (const auto* loop : loops) {
        expected += std::max<std::int64_t>(0, std::int64_t{loop->endBar} - loop->startBar + 1) *
                    std::clamp<std::int64_t>(loop->repeatCount, 0, maxRows);
        if (expected >= maxRows) break;
    }
    rows.reserve(static_cast<std::size_t>(std::min<std::int64_t>(expected, maxRows)));
    const auto full = [&rows] { return rows.size() >= static_cast<std::size_t>(maxRows); };
    const auto add = [&](std::int64_t bar, std::optional<std::int64_t> pass, std::int64_t passes) {
        ExpandedAccentRow row;
        row.bar = static_cast<int>(bar);
        row.accents = lookup.accents(bar, pass);
        if (pass && passes >= 2) {
            row.pass = static_cast<int>(*pass);
            row.passCount = static_cast<int>(std::min<std::int64_t>(passes, INT32_MAX));
        }
        rows.push_back(std::move(row));
    };

    std::int64_t bar = 1;
    while (bar <= song.endBar && !full()) {
        const auto found = loopAt.find(bar);
        if (found == loopAt.end()) {
            add(bar, std::nullopt, 0);
            ++bar;
            continue;
        }
        const SongLoop& loop = *found->second;
        const std::int64_t passes = std::int64_t{loop.repeatCount} + 1;
        for (std::int64_t pass = 1; pass <= passes && !full(); ++pass) {
            for (std::int64_t k = loop.startBar; k <= loop.endBar && !full(); ++k) add(k, pass, passes);
        }
        // A reversed loop (end before start) must still move the walk forward.
        bar = std::max(bar + 1, std::int64_t{loop.endBar} + 1);
    }
    return rows;
}

}  // namespace orvanta
