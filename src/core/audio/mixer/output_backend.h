#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvanta::mixer {

// What a backend calls from its audio thread to fill a buffer of interleaved stereo floats.
class RenderCallback {
public:
    virtual ~RenderCallback() = default;
    // nowNanos: the time of the call on the backend's own monotonic clock (nowNanos()).
    virtual void render(float* out, int frames, std::int64_t nowNanos) noexcept = 0;
};

struct OutputDeviceInfo {
    QString name;
    bool isDefault = false;
};

// Where the mix goes: a sound device, or a clock of our own for tests and benchmarks.
// Called from one thread (the UI side), except nowNanos(), which any thread may call.
class OutputBackend {
public:
    virtual ~OutputBackend() = default;

    virtual std::vector<OutputDeviceInfo> devices() = 0;
    // Opens the named device (absent: the system default) for 44,100 Hz stereo float and
    // starts calling callback with buffers of bufferFrames. Throws IoError when it cannot.
    virtual void open(const std::optional<QString>& deviceName, int sampleRate, int bufferFrames,
                      RenderCallback& callback) = 0;
    // Stops the callbacks; when it returns, no callback runs or will run.
    virtual void close() = 0;
    // Whether the open device went away (unplugged) and plays no more.
    virtual bool deviceLost() { return false; }
    // The clock that the callback's nowNanos uses; any thread.
    virtual std::int64_t nowNanos() const = 0;
    // How far, in frames, a callback may run ahead of the interpolated clock beyond the one
    // buffer that every output needs (bursty drivers fill several buffers at once).
    virtual int callbackLeadAllowanceFrames() const = 0;
};

}  // namespace orvanta::mixer
