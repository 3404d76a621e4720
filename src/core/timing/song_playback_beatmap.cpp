#include "core/timing/song_playback_beatmap.h"

#include "core/timing/song_keyed_index.h"
#include "core/timing/song_list_order.h"
#include "core/errors/orvanta_error.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

namespace orvanta {

namespace {

using Bar = std::int64_t;  // bar arithmetic is 64-bit so INT_MAX bars and passes never overflow

constexpr std::int64_t kSaturated = std::numeric_limits<std::int64_t>::max();
// A default accent list has one accent per beat; a meter beyond any a stored song may have (32) is
// cut there, so a malformed meter cannot make a bar allocate without bound.
constexpr Bar kMaxDefaultAccents = 32;
// Sorts a pattern without a pass before every pattern with one at the same bar.
constexpr Bar kEveryPass = std::numeric_limits<Bar>::min();

std::int64_t addSaturating(std::int64_t total, std::int64_t amount) {
    std::int64_t sum = 0;
    return __builtin_add_overflow(total, amount, &sum) ? kSaturated : sum;
}

std::int64_t multiplySaturating(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kSaturated : product;
}

int clampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The bars a loop plays in each pass and how many passes it has. A range that starts below bar 1
// starts at bar 1; an inverted range plays no bars (its endings still play after their pass).
struct LoopRange {
    Bar first;
    Bar last;
    std::int64_t passes;

    explicit LoopRange(const SongLoop& loop)
        : first(std::max<Bar>(1, loop.startBar)),
          last(loop.endBar),
          passes(std::max<std::int64_t>(0, std::int64_t{loop.repeatCount} + 1)) {}

    std::int64_t barsPerPass() const { return std::max<Bar>(0, last - first + 1); }
    // The next notation bar after the loop; the pointer never moves back, so no bar outside a loop
    // is played twice even when loops overlap.
    Bar pointerAfter(Bar pointer) const { return std::max({pointer, first, last + 1}); }
};

// The song's loops in play order: by startBar, equal starts in list order.
SongListOrder loopPlayOrder(const Song& song) {
    return SongListOrder(song.loops.size(), [&](std::uint32_t i) { return song.loops[i].startBar; });
}

// Calls played(pass, ending) in pass order for each ending that plays: the first ending in the
// loop's list for each pass 1..passes.
template <typename Played>
void forEachPlayedEnding(const SongLoop& loop, std::int64_t passes, Played played) {
    const auto& endings = loop.alternativeEndings;
    const SongListOrder byPass(endings.size(), [&](std::uint32_t i) { return endings[i].repeatPass; });
    std::optional<int> previousPass;
    for (const std::uint32_t position : byPass.positions()) {
        const SongLoopAlternativeEnding& ending = endings[position];
        if (ending.repeatPass == previousPass) continue;
        previousPass = ending.repeatPass;
        if (ending.repeatPass >= 1 && ending.repeatPass <= passes) played(ending.repeatPass, ending);
    }
}

QString notationLabel(Bar bar, std::int64_t pass) {
    return pass == 1 ? QString::number(bar) : QStringLiteral("%1.%2").arg(bar).arg(pass);
}

// What a bar may hand on to the bar played after it.
struct PlaybackConfig {
    int bpm;
    int beatsPerBar;
    int beatUnit;
    Subdivision subdivision;
    std::vector<AccentLevel> accents;
};

std::vector<AccentLevel> defaultAccents(int beatCount) {
    const Bar count = std::clamp<Bar>(beatCount, 1, kMaxDefaultAccents);
    std::vector<AccentLevel> accents(static_cast<std::size_t>(count), AccentLevel::normal);
    accents.front() = AccentLevel::high;
    return accents;
}

SongBeatmapEvent tempoChangeEvent(const SongTempoChange& change, const QString& barLabel) {
    return {.id = change.id,
            .kind = SongBeatmapEventKind::tempoChange,
            .label = QStringLiteral("Tempo -> %1 BPM (%2/%3)").arg(change.bpm).arg(change.beatsPerBar).arg(change.beatUnit),
            .barLabel = barLabel,
            .bpm = change.bpm,
            .beatsPerBar = change.beatsPerBar,
            .beatUnit = change.beatUnit,
            .sourceBarIndex = change.barIndex};
}

SongBeatmapEvent loopEvent(const SongLoop& loop, SongBeatmapEventKind kind, std::int64_t pass,
                           const QString& barLabel) {
    const std::int64_t passes = std::int64_t{loop.repeatCount} + 1;
    const QString word = kind == SongBeatmapEventKind::loopStart ? QStringLiteral("start") : QStringLiteral("end");
    return {.id = loop.id,
            .kind = kind,
            .label = QStringLiteral("Loop %1 (%2/%3)").arg(word).arg(pass).arg(passes),
            .barLabel = barLabel,
            .loopStartBar = loop.startBar,
            .loopEndBar = loop.endBar,
            .loopIteration = clampToInt(pass),
            .loopTotalIterations = clampToInt(passes),
            .sourceBarIndex = kind == SongBeatmapEventKind::loopStart ? loop.startBar : loop.endBar};
}

SongBeatmapEvent markerEvent(const SongEvent& event, const QString& barLabel) {
    return {.id = event.id,
            .kind = SongBeatmapEventKind::songMarker,
            .label = event.label,
            .barLabel = barLabel,
            .sourceBarIndex = event.barIndex};
}

// One build: the song's lookups indexed by bar, the entries made so far and the config handed on.
class BeatmapAssembly {
public:
    BeatmapAssembly(const Song& song, std::int64_t playedBars)
        : song_(song),
          tempoChangesByBar_(song.tempoChanges, [](const SongTempoChange& c) -> Bar { return c.barIndex; }),
          loopsByStart_(song.loops, [](const SongLoop& l) -> Bar { return l.startBar; }),
          loopsByEnd_(song.loops, [](const SongLoop& l) -> Bar { return l.endBar; }),
          eventsByBar_(song.songEvents, [](const SongEvent& e) -> Bar { return e.barIndex; }),
          patternsByBarAndPass_(song.beatPatterns, [](const SongBarBeatPattern& p) {
              return std::pair<Bar, Bar>(p.barIndex, p.repeatPass ? Bar{*p.repeatPass} : kEveryPass);
          }) {
        entries_.reserve(static_cast<std::size_t>(playedBars));
    }

    SongBeatmap build() {
        addCountIn();
        Bar pointer = 1;
        const SongListOrder order = loopPlayOrder(song_);
        for (std::size_t loopNumber = 1; loopNumber <= order.positions().size(); ++loopNumber) {
            const SongLoop& loop = song_.loops[order.positions()[loopNumber - 1]];
            const LoopRange range(loop);
            addPlainBars(pointer, range.first - 1);
            addLoop(loop, static_cast<int>(loopNumber), range);
            pointer = range.pointerAfter(pointer);
        }
        addPlainBars(pointer, song_.endBar);
        attachAudioCueTriggers();
        return SongBeatmap(std::move(entries_));
    }

private:
    // The tempo map at a bar: the last change at or before it in bar order (at equal bars the
    // later one in the list), else the song's start values.
    PlaybackConfig tempoConfigAt(Bar bar) const {
        PlaybackConfig config{song_.startBpm, song_.beatsPerBar, song_.beatUnit, Subdivision::one, {}};
        if (const auto position = tempoChangesByBar_.lastAtOrBefore(bar)) {
            const SongTempoChange& change = song_.tempoChanges[*position];
            config.bpm = change.bpm;
            config.beatsPerBar = change.beatsPerBar;
            config.beatUnit = change.beatUnit;
        }
        return config;
    }

    // The tempo map at the bar with the bar's beat pattern in this pass: the last pattern for exactly
    // this pass, else the last one for every pass, else the default accents for the meter.
    PlaybackConfig rootConfigAt(Bar bar, std::int64_t pass) const {
        PlaybackConfig config = tempoConfigAt(bar);
        auto patterns = patternsByBarAndPass_.at({bar, pass});
        if (patterns.empty()) patterns = patternsByBarAndPass_.at({bar, kEveryPass});
        if (patterns.empty()) {
            config.accents = defaultAccents(config.beatsPerBar);
        } else {
            const SongBarBeatPattern& pattern = song_.beatPatterns[patterns.back()];
            config.accents = pattern.accents;
            config.subdivision = pattern.subdivision;
        }
        return config;
    }

    SongBeatmapEntry& addEntry(QString label, SongBeatmapBarKind kind, std::int64_t pass, const PlaybackConfig& config) {
        SongBeatmapEntry& entry = entries_.emplace_back();
        entry.playbackBarIndex = static_cast<int>(entries_.size());
        entry.barLabel = std::move(label);
        entry.barKind = kind;
        entry.repeatPass = clampToInt(pass);
        entry.bpm = config.bpm;
        entry.beatsPerBar = config.beatsPerBar;
        entry.beatUnit = config.beatUnit;
        entry.subdivision = config.subdivision;
        entry.accentPattern = config.accents;
        return entry;
    }

    void addCountIn() {
        const PlaybackConfig config = rootConfigAt(1, 1);
        for (int remaining = song_.countInBars; remaining >= 1; --remaining)
            addEntry(QString::number(-remaining), SongBeatmapBarKind::countIn, 1, config);
    }

    void addPlainBars(Bar from, Bar to) {
        for (Bar bar = from; bar <= to; ++bar) addNotationBar(bar, 1);
    }

    void addLoop(const SongLoop& loop, int loopNumber, const LoopRange& range) {
        std::vector<std::pair<std::int64_t, const SongLoopAlternativeEnding*>> endings;
        forEachPlayedEnding(loop, range.passes,
                            [&](std::int64_t pass, const SongLoopAlternativeEnding& e) { endings.emplace_back(pass, &e); });
        // A loop without bars plays only the passes that have an ending, however many passes it has.
        const bool hasBars = range.barsPerPass() > 0;
        std::size_t nextEnding = 0;
        for (std::int64_t pass = 1; pass <= range.passes; ++pass) {
            if (!hasBars) {
                if (nextEnding == endings.size()) break;
                pass = endings[nextEnding].first;
            }
            handedOn_ = rootConfigAt(range.first, pass);
            for (Bar bar = range.first; bar <= range.last; ++bar) addNotationBar(bar, pass);
            if (nextEnding < endings.size() && endings[nextEnding].first == pass) {
                addEnding(*endings[nextEnding].second, loop, loopNumber, pass);
                ++nextEnding;
            }
        }
        const bool lastPassHasEnding = !endings.empty() && endings.back().first == range.passes;
        if (!hasBars && range.passes >= 1 && !lastPassHasEnding) handedOn_ = rootConfigAt(range.first, range.passes);
    }

    void addNotationBar(Bar bar, std::int64_t pass) {
        PlaybackConfig config = rootConfigAt(bar, pass);
        const auto tempoChanges = tempoChangesByBar_.at(bar);
        if (tempoChanges.empty() && handedOn_) {
            config.bpm = handedOn_->bpm;
            config.beatsPerBar = handedOn_->beatsPerBar;
            config.beatUnit = handedOn_->beatUnit;
        }
        SongBeatmapEntry& entry = addEntry(notationLabel(bar, pass), SongBeatmapBarKind::notation, pass, config);
        entry.notationBarIndex = static_cast<int>(bar);
        for (const auto position : tempoChanges)
            entry.events.push_back(tempoChangeEvent(song_.tempoChanges[position], entry.barLabel));
        for (const auto position : loopsByStart_.at(bar))
            entry.events.push_back(loopEvent(song_.loops[position], SongBeatmapEventKind::loopStart, pass, entry.barLabel));
        for (const auto position : loopsByEnd_.at(bar))
            entry.events.push_back(loopEvent(song_.loops[position], SongBeatmapEventKind::loopEnd, pass, entry.barLabel));
        for (const auto position : eventsByBar_.at(bar))
            entry.events.push_back(markerEvent(song_.songEvents[position], entry.barLabel));
        notationEntriesByBar_.emplace_back(bar, entry.playbackBarIndex);
        handedOn_ = std::move(config);
    }

    // Inside an ending the first item at a bar wins, and only the ending's own lists count.
    void addEnding(const SongLoopAlternativeEnding& ending, const SongLoop& loop, int loopNumber, std::int64_t pass) {
        const SongKeyedIndex<Bar> tempoChanges(ending.tempoChanges, [](const SongTempoChange& c) -> Bar { return c.barIndex; });
        const SongKeyedIndex<Bar> patterns(ending.beatPatterns, [](const SongBarBeatPattern& p) -> Bar { return p.barIndex; });
        const SongKeyedIndex<Bar> events(ending.songEvents, [](const SongEvent& e) -> Bar { return e.barIndex; });
        for (int bar = 1; bar <= ending.lengthBars; ++bar) {
            const PlaybackConfig& previous = *handedOn_;
            PlaybackConfig config{previous.bpm, previous.beatsPerBar, previous.beatUnit, Subdivision::one, {}};
            const auto barTempoChanges = tempoChanges.at(bar);
            if (!barTempoChanges.empty()) {
                const SongTempoChange& change = ending.tempoChanges[barTempoChanges.front()];
                config.bpm = change.bpm;
                config.beatsPerBar = change.beatsPerBar;
                config.beatUnit = change.beatUnit;
            }
            if (const auto barPatterns = patterns.at(bar); !barPatterns.empty()) {
                const SongBarBeatPattern& pattern = ending.beatPatterns[barPatterns.front()];
                config.accents = pattern.accents;
                config.subdivision = pattern.subdivision;
            } else {
                config.accents = defaultAccents(previous.beatsPerBar);
            }
            const QString label = QStringLiteral("%1.%2.%3").arg(loopNumber).arg(bar).arg(pass);
            SongBeatmapEntry& entry = addEntry(label, SongBeatmapBarKind::alternativeEnding, pass, config);
            entry.notationBarIndex = loop.endBar;
            entry.loopId = loop.id;
            entry.alternativeEndingId = ending.id;
            entry.alternativeEndingBarIndex = bar;
            for (const auto position : barTempoChanges)
                entry.events.push_back(tempoChangeEvent(ending.tempoChanges[position], entry.barLabel));
            for (const auto position : events.at(bar))
                entry.events.push_back(markerEvent(ending.songEvents[position], entry.barLabel));
            endingEntries_[{loop.id, ending.id, bar}].push_back(entry.playbackBarIndex);
            handedOn_ = std::move(config);
        }
    }

    // Song events first (each over its bar's passes in play order), then the endings' events, loop by
    // loop in the song's list order. A cue sounds audioCueBarsBefore played bars before its bar.
    void attachAudioCueTriggers() {
        std::vector<std::vector<SongBeatmapAudioCueTrigger>> triggers(entries_.size());
        const auto attach = [&](const SongEvent& event, int playbackBar) {
            const std::int64_t target = std::int64_t{playbackBar} - event.audioCueBarsBefore;
            if (target < 1 || target > static_cast<std::int64_t>(entries_.size())) return;
            triggers[static_cast<std::size_t>(target) - 1].push_back(
                {.sourceEventId = event.id,
                 .sourceBarLabel = entries_[static_cast<std::size_t>(playbackBar) - 1].barLabel,
                 .label = event.label,
                 .audioCue = *event.audioCue});
        };
        // Entries were added in play order, so a stable sort keeps each bar's passes in play order.
        std::stable_sort(notationEntriesByBar_.begin(), notationEntriesByBar_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const SongEvent& event : song_.songEvents) {
            if (!event.audioCue) continue;
            auto [begin, end] = std::equal_range(notationEntriesByBar_.begin(), notationEntriesByBar_.end(),
                                                 std::pair<Bar, int>(event.barIndex, 0),
                                                 [](const auto& a, const auto& b) { return a.first < b.first; });
            for (auto it = begin; it != end; ++it) attach(event, it->second);
        }
        for (const SongLoop& loop : song_.loops) {
            for (const SongLoopAlternativeEnding& ending : loop.alternativeEndings) {
                for (const SongEvent& event : ending.songEvents) {
                    if (!event.audioCue) continue;
                    const auto found = endingEntries_.find({loop.id, ending.id, event.barIndex});
                    if (found == endingEntries_.end()) continue;
                    for (const int playbackBar : found->second) attach(event, playbackBar);
                }
            }
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].audioCueTriggers = std::move(triggers[i]);
    }

    const Song& song_;
    const SongKeyedIndex<Bar> tempoChangesByBar_;
    const SongKeyedIndex<Bar> loopsByStart_;
    const SongKeyedIndex<Bar> loopsByEnd_;
    const SongKeyedIndex<Bar> eventsByBar_;
    const SongKeyedIndex<std::pair<Bar, Bar>> patternsByBarAndPass_;
    std::vector<SongBeatmapEntry> entries_;
    std::optional<PlaybackConfig> handedOn_;  // none before the first song bar
    std::vector<std::pair<Bar, int>> notationEntriesByBar_;                     // (notation bar, playback bar)
    std::map<std::tuple<QString, QString, int>, std::vector<int>> endingEntries_;  // (loop, ending, bar) -> playback bars
};

}  // namespace

std::int64_t SongPlaybackBeatmapBuilder::countPlayedBars(const Song& song) {
    std::int64_t total = std::max(0, song.countInBars);
    Bar pointer = 1;
    const SongListOrder order = loopPlayOrder(song);
    for (const std::uint32_t position : order.positions()) {
        const SongLoop& loop = song.loops[position];
        const LoopRange range(loop);
        total = addSaturating(total, std::max<Bar>(0, range.first - pointer));
        total = addSaturating(total, multiplySaturating(range.passes, range.barsPerPass()));
        forEachPlayedEnding(loop, range.passes, [&](std::int64_t, const SongLoopAlternativeEnding& ending) {
            total = addSaturating(total, std::max(0, ending.lengthBars));
        });
        pointer = range.pointerAfter(pointer);
    }
    return addSaturating(total, std::max<Bar>(0, Bar{song.endBar} - pointer + 1));
}

SongBeatmap SongPlaybackBeatmapBuilder::build(const Song& song) const {
    const std::int64_t playedBars = countPlayedBars(song);
    if (playedBars > maxPlayedBars) {
        throw ArgumentError(QStringLiteral("song"),
                            QStringLiteral("Beatmap would have %1 played bars; the limit is %2.")
                                .arg(playedBars)
                                .arg(maxPlayedBars),
                            playedBars);
    }
    return BeatmapAssembly(song, playedBars).build();
}

}  // namespace orvanta
