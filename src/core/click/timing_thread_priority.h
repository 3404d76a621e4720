#pragma once

namespace orvanta {

// What the system granted a timing thread that asked for more than the normal priority.
enum class TimingThreadPriority {
    realtime,  // first-in first-out real-time scheduling at its lowest level
    raised,    // normal scheduling with a lower nice value
    normal,    // refused: the thread runs as any other
};

// Asks for a higher scheduling priority for the calling thread: real-time first, then a lower nice
// value. A refusal changes nothing and is reported once per process, as one INFO line.
TimingThreadPriority raiseCurrentThreadPriority();

}  // namespace orvanta
