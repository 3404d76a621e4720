#pragma once

#include <chrono>

namespace orvanta {

// The exponential ease-out every control animates with: E(c) = 1 - 2^(-10c), pinned to exactly 1 at
// c = 1 so a finished animation lands on its end value (Qt's OutExpo overshoots before its end).
// c outside 0..1 is clamped.
double exponentialEaseOut(double c);

// A pressable control's drawn scale at press progress c: 1 at rest, 0.96 when fully pressed.
double pressScale(double c);

// The press progress runs linearly at 150 ms for the whole way, so a release mid-press retraces the
// same path back: the time to go from `from` to `to`.
std::chrono::milliseconds pressTravelTime(double from, double to);

// The tempo read-out's swell at pulse progress c: 1 at rest, 1.02 at the peak.
double bpmPulseScale(double c);

inline constexpr std::chrono::milliseconds pressFullTravel{150};
inline constexpr std::chrono::milliseconds stateChangeDuration{150};

}  // namespace orvanta
