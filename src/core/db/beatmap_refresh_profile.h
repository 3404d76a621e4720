#pragma once

#include <chrono>

namespace orvanta {

// Where the open-time refresh of the stored beatmaps spent its time, for the database benchmark.
struct BeatmapRefreshProfile {
    std::chrono::nanoseconds readingSongs{0};      // the songs and their child rows, into records
    std::chrono::nanoseconds buildingBeatmaps{0};  // each song's beatmap and its encoded rows
    std::chrono::nanoseconds comparingRows{0};     // reading the stored rows and comparing them
    std::chrono::nanoseconds writingRows{0};       // replacing the rows that differ
    int songs = 0;
    int rewritten = 0;
};

// The profile of the last refresh that finished in this process (any database); zero before one.
BeatmapRefreshProfile lastBeatmapRefreshProfile();
void recordBeatmapRefreshProfile(const BeatmapRefreshProfile& profile);

}  // namespace orvanta
