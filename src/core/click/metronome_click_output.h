#pragma once

namespace orvanta {

// How the click engine sounds its pulses. Called synchronously on the UI loop; an implementation may
// throw (the engine logs the error and keeps its grid). During a call, the engine's
// currentPulseDueTime() is the time on the run clock at which this pulse is due.
class MetronomeClickOutput {
public:
    virtual ~MetronomeClickOutput() = default;
    virtual void playHighBeat() = 0;          // first pulse of a beat accented high
    virtual void playNormalBeat() = 0;        // first pulse of a beat accented normal
    virtual void playLowBeat() = 0;           // first pulse of a beat accented low
    virtual void playSubdivisionPulse() = 0;  // every further pulse of a beat, muted beats included
};

}  // namespace orvanta
