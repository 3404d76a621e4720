#pragma once

#include <chrono>

namespace orvanta {

// The length of one beat: 60,000,000 / bpm * 4 / beatUnit microseconds, rounded to the
// nearest whole microsecond with halves away from zero. The one formula shared by the
// timeline mapper and the export's click track and count-in timing.
// Raises ArgumentError for a tempo or beat unit below 1.
std::chrono::microseconds beatDuration(int bpm, int beatUnit);

}  // namespace orvanta
