// Beatmap build time for a large generated song at full, half and quarter size (the ratios show
// whether the build grows linearly), and the time to refuse a song far beyond the played-bar limit.
//
//   orvanta_bench_beatmap [--loops N] [--runs N]
//
// N loops give 20·N notation bars and 4 + 106·N played bars; the default, 94 loops, is the largest
// song of this structure under the limit. Exits non-zero when a beatmap or the refusal is wrong.

#include "allocation_counter.h"
#include "generated_beatmap_song.h"
#include "core/timing/song_playback_beatmap.h"
#include "core/errors/orvanta_error.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>


namespace orvanta {
namespace {

using Clock = std::chrono::steady_clock;
using bench::expectedPlayedBars;
using bench::generatedSong;
using bench::kCountInBars;
using bench::kEndingBars;
using bench::kRepeatCount;

bool fail(const std::string& what) {
    std::fprintf(stderr, "wrong output: %s\n", what.c_str());
    return false;
}

// Checks the played-bar and count-in counts, then walks every entry. It totals cue triggers across
// all bars, and it counts bars and tempo-change events only in alternative-ending bars. With loops
// × (kRepeatCount + 1) endings, there must be kEndingBars bars per ending and exactly one tempo
// change per ending.
bool beatmapIsRight(const SongBeatmap& beatmap, int loops) {
    if (beatmap.size() != expectedPlayedBars(loops)) return fail("played bar count");
    if (beatmap.countInBarCount() != kCountInBars) return fail("count-in bars");
    long long endingBars = 0, endingTempoEvents = 0, triggers = 0;
    for (const auto& entry : beatmap.entries()) {
        triggers += static_cast<long long>(entry.audioCueTriggers.size());
        if (entry.barKind != SongBeatmapBarKind::alternativeEnding) continue;
        ++endingBars;
        // The comparison's bool adds as 0 or 1.
        for (const auto& event : entry.events) endingTempoEvents += event.kind == SongBeatmapEventKind::tempoChange;
    }
    const long long endings = static_cast<long long>(loops) * (kRepeatCount + 1);
    if (endingBars != endings * kEndingBars) return fail("ending bars");
    if (endingTempoEvents != endings) return fail("ending tempo changes");
    if (triggers == 0) return fail("no cue triggers");
    return true;
}

// With an even count, the two middle samples are averaged; {1, 2, 3, 4} gives 2.5.
double medianMilliseconds(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

double elapsedMilliseconds(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Median build time after 3 warm-ups; false when a beatmap is wrong.
bool measureBuild(int loops, int runs, const char* sizeName, double& median) {
    // The song is generated once, outside the timed loop, so only builder.build is measured.
    const Song song = generatedSong(loops);
    const SongPlaybackBeatmapBuilder builder;
    if (SongPlaybackBeatmapBuilder::countPlayedBars(song) != expectedPlayedBars(loops)) return fail("counted bars");
    // Three untimed warm-up builds, each fully checked.
    for (int i = 0; i < 3; ++i)
        if (!beatmapIsRight(builder.build(song), loops)) return false;
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const SongBeatmap beatmap = builder.build(song);
        samples.push_back(elapsedMilliseconds(start));
        // Timed builds check only the size, after the clock has stopped.
        if (beatmap.size() != expectedPlayedBars(loops)) return fail("played bar count");
    }
    median = medianMilliseconds(samples);
    std::printf("metric beatmap_played_bars_%s %lld bars\n", sizeName, static_cast<long long>(expectedPlayedBars(loops)));
    std::printf("metric beatmap_build_%s_median %.3f ms\n", sizeName, median);
    return true;
}

// A song of 10^10 played bars: one 100,000-bar loop played 100,000 times.
bool measureRefusal(int runs) {
    // 100,000 bars played 100,000 times (the first pass plus 99,999 repeats) gives 10^10 played
    // bars, far above maxPlayedBars. The build must throw before doing that work.
    Song song{.id = "huge", .title = "Huge", .endBar = 100000};
    song.loops = {{.id = "loop", .startBar = 1, .endBar = 100000, .repeatCount = 99999}};
    const SongPlaybackBeatmapBuilder builder;
    const QString expected = QStringLiteral("Beatmap would have 10000000000 played bars; the limit is 10000.");
    std::vector<double> samples;
    long long allocations = 0;
    for (int i = 0; i < runs; ++i) {
        const long long before = bench::allocationCount();
        const auto start = Clock::now();
        try {
            (void)builder.build(song);
            return fail("a song of 10^10 played bars was built");
        } catch (const ArgumentError& error) {
            // Milliseconds times 1000 give the microseconds printed below.
            samples.push_back(elapsedMilliseconds(start) * 1000.0);
            // The count is overwritten on each run, so the last run's allocations are the ones
            // reported. Counting is already on for every thread from main.
            allocations = bench::allocationCount() - before;
            if (error.name() != QLatin1String("song") || error.message() != expected) return fail("refusal message");
        }
    }
    std::printf("metric beatmap_refuse_median %.3f us\n", medianMilliseconds(samples));
    std::printf("metric beatmap_refuse_allocations %lld count\n", allocations);
    return true;
}

int run(int loops, int runs) {
    // A song over the limit would be refused rather than built, so it is rejected up front with
    // exit code 2.
    if (expectedPlayedBars(loops) > SongPlaybackBeatmapBuilder::maxPlayedBars) {
        std::fprintf(stderr, "%d loops exceed the played-bar limit\n", loops);
        return 2;
    }
    double quarter = 0, half = 0, full = 0;
    // Sizes use integer halving with a floor of one loop; the default of 94 gives 23, 47 and 94
    // loops. A ratio near 2 therefore means roughly linear growth.
    if (!measureBuild(std::max(1, loops / 4), runs, "quarter", quarter)) return 1;
    if (!measureBuild(std::max(1, loops / 2), runs, "half", half)) return 1;
    if (!measureBuild(loops, runs, "full", full)) return 1;
    // A zero median prints a ratio of 0 rather than dividing by zero.
    std::printf("metric beatmap_build_ratio_half_over_quarter %.2f x\n", quarter > 0 ? half / quarter : 0.0);
    std::printf("metric beatmap_build_ratio_full_over_half %.2f x\n", half > 0 ? full / half : 0.0);
    // The refusal runs at least 100 times, so its median rests on enough samples.
    return measureRefusal(std::max(runs, 100)) ? 0 : 1;
}

}  // namespace
}  // namespace orvanta

int main(int argc, char** argv) {
    // Turned on before anything runs, so measureRefusal can take the difference of the counter
    // around each build.
    orvanta::bench::countAllocations(true);  // to show that refusing a song allocates next to nothing
    int loops = 94;
    int runs = 20;
    // Flags are read in pairs; a last flag with no value is ignored. A non-numeric value parses to
    // 0 and is rejected below.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--loops") == 0) loops = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    }
    if (loops < 1 || runs < 1) {
        std::fprintf(stderr, "usage: orvanta_bench_beatmap [--loops N>=1] [--runs N>=1]\n");
        return 2;
    }
    return orvanta::run(loops, runs);
}
