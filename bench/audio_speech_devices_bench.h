#pragma once

namespace orvanta::bench {

// Prints speech_* metrics; false when the output is wrong.
bool speechTimeToFirstSample(int runs);
// Prints device_switch_* metrics; false when a playing voice was lost.
bool deviceSwitchGap(int switches);

}  // namespace orvanta::bench
