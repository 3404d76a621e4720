/*
 * Keeps one process-wide copy of the latest profile behind a mutex, so a reader always gets a
 * whole profile, never a half-written one.
 */
#include "core/db/beatmap_refresh_profile.h"

#include <mutex>

namespace orvanta {

namespace {
std::mutex profileMutex;
BeatmapRefreshProfile lastProfile;
}  // namespace

BeatmapRefreshProfile lastBeatmapRefreshProfile() {
    std::lock_guard lock(profileMutex);
    return lastProfile;
}

void recordBeatmapRefreshProfile(const BeatmapRefreshProfile& profile) {
    std::lock_guard lock(profileMutex);
    lastProfile = profile;
}

}  // namespace orvanta
