#pragma once

#include <cstddef>

namespace orvanta {

// Asks the system to back the whole 2 MB pages inside [data, data + bytes) with huge pages.
// Decoded audio and mixes are hundreds of megabytes written once from start to end; the first
// write to each small page is a fault that costs more than the audio work on it, and huge
// pages take 512 fewer. Only advice: the memory behaves the same either way, and a refusal
// (another system, transparent huge pages switched off) changes nothing.
void adviseHugePages(const void* data, std::size_t bytes);

}  // namespace orvanta
