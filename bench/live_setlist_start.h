#pragma once

namespace orvanta::bench {

// A setlist's start on the application's controller, engine and mixer (capture output), from a
// temporary database: `songs` songs of 200 bars, each with a 4-minute backing WAV and two steps (a
// cue tone, a one-bar count-in). Prints Play to first click cold (Play at once after the setlist is
// chosen) and warm (again once its window is preloaded), the longest UI-loop stall of each, the
// window's preload time, its tracks evicted meanwhile and the peak RSS. False when a start did not
// reach its first click.
bool measureSetlistStart(int songs);

}  // namespace orvanta::bench
