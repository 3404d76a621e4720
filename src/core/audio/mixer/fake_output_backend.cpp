/*
 * Lets a test drive the Control: open checks the device against the Control's lists and records
 * the format and callback, close clears them, and renderBlocks pulls blocks through the callback
 * on the virtual clock.
 */
#include "core/audio/mixer/fake_output_backend.h"

#include "core/errors/orvanta_error.h"

namespace orvanta::mixer {

std::int64_t FakeOutputBackend::Control::blockNanos() const {
    const std::int64_t numerator = static_cast<std::int64_t>(bufferFrames) * 1'000'000'000;
    // Rounds up: 512 frames at 44100 Hz is 11609977.3 ns, which becomes 11609978.
    return (numerator + sampleRate - 1) / sampleRate;
}

std::size_t FakeOutputBackend::Control::renderBlocks(int count) {
    const std::size_t first = capturedFrames();
    // The loop stops once close has cleared the callback; the returned index is then where
    // rendering would have started.
    for (int block = 0; block < count && callback; ++block) {
        const std::size_t offset = captured.size();
        captured.resize(offset + 2 * static_cast<std::size_t>(bufferFrames));
        callback->render(captured.data() + offset, bufferFrames, nanos.load());
        nanos.fetch_add(blockNanos());
    }
    return first;
}

void FakeOutputBackend::open(const std::optional<QString>& deviceName, int sampleRate, int bufferFrames,
                             RenderCallback& callback) {
    // The failure check comes before the existence check, so a name in failingDevices throws the
    // failure message even if the device list lacks it.
    if (deviceName ? control_->failingDevices.contains(*deviceName) : control_->failDefault)
        throw IoError(QStringLiteral("Fake device %1 cannot open.").arg(deviceName.value_or("default")));
    if (deviceName) {
        bool known = false;
        for (const auto& device : control_->devices) known = known || device.name == *deviceName;
        if (!known) throw IoError(QStringLiteral("Fake device %1 does not exist.").arg(*deviceName));
    }
    control_->openDevice = deviceName.value_or(QString());
    control_->sampleRate = sampleRate;
    control_->bufferFrames = bufferFrames;
    control_->callback = &callback;
    control_->lost = false;
    // Only open changes this count; close leaves it as it is.
    ++control_->opens;
}

void FakeOutputBackend::close() {
    control_->callback = nullptr;
    control_->openDevice.reset();
}

}  // namespace orvanta::mixer
