/*
 * Drives the sound card through SDL2 for the mixer. SDL's audio subsystem starts lazily on the
 * first devices() or open() and stops in the destructor, only if this object started it. open()
 * stores the RenderCallback in callback_, opens a stereo float device and unpauses it; SDL then
 * calls the static fill(), which forwards each buffer to that callback with a steady_clock
 * timestamp. close() closes the device before it clears callback_, so a running fill() never sees
 * it vanish.
 */
#include "core/audio/mixer/sdl_output_backend.h"

#include "core/errors/orvanta_error.h"

#include <SDL.h>

#include <chrono>

namespace orvanta::mixer {

namespace {

QString sdlError() { return QString::fromUtf8(SDL_GetError()); }

std::int64_t steadyNanos() {
    // The same steady clock feeds nowNanos() and every fill(), so callback timestamps and readers'
    // times share one time base.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SdlOutputBackend::SdlOutputBackend() = default;

SdlOutputBackend::~SdlOutputBackend() {
    close();
    // Quits the subsystem only when this object's own init succeeded, pairing each
    // SDL_InitSubSystem with one SDL_QuitSubSystem.
    if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<OutputDeviceInfo> SdlOutputBackend::devices() {
    std::vector<OutputDeviceInfo> result;
    if (!audioInitialised_) {
        // audioInitialised_ is set only on success, so a failed init is tried again on the next
        // call.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw IoError(QStringLiteral("Audio output is unavailable: %1").arg(sdlError()));
        audioInitialised_ = true;
    }
    QString defaultName;
    char* name = nullptr;
    SDL_AudioSpec spec{};
    // SDL allocates the returned name; it is freed here once copied.
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0 && name) {
        defaultName = QString::fromUtf8(name);
        SDL_free(name);
    }
    // The 0 selects playback devices, not capture devices; entries whose name SDL cannot give are
    // skipped.
    const int count = SDL_GetNumAudioDevices(0);
    for (int index = 0; index < count; ++index) {
        const char* deviceName = SDL_GetAudioDeviceName(index, 0);
        if (!deviceName) continue;
        const QString text = QString::fromUtf8(deviceName);
        // The default is matched by name, so every listed device sharing the default's name is
        // marked default.
        result.push_back({text, text == defaultName});
    }
    return result;
}

void SdlOutputBackend::open(const std::optional<QString>& deviceName, int sampleRate, int bufferFrames,
                            RenderCallback& callback) {
    // Stops any open device first, so a second open() replaces the running one rather than leaving
    // two callbacks on the same RenderCallback.
    close();
    if (!audioInitialised_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw IoError(QStringLiteral("Audio output is unavailable: %1").arg(sdlError()));
        audioInitialised_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    // SDL holds the buffer size in 16 bits, so bufferFrames has to lie in 0..65535.
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = &SdlOutputBackend::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Set before the device exists, so the first fill() finds it; cleared again when opening
    // fails.
    callback_ = &callback;
    const QByteArray name = deviceName ? deviceName->toUtf8() : QByteArray();
    // With allowed_changes 0, SDL converts to the wanted format itself, so render() always gets
    // stereo floats at sampleRate; nullptr asks for the system default.
    device_ = SDL_OpenAudioDevice(deviceName ? name.constData() : nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        callback_ = nullptr;
        throw IoError(QStringLiteral("Could not open audio output %1: %2")
                          .arg(deviceName ? QStringLiteral("\"%1\"").arg(*deviceName) : QStringLiteral("(default)"),
                               sdlError()));
    }
    // SDL opens devices paused; unpausing starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
}

void SdlOutputBackend::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    callback_ = nullptr;
}

// STOPPED on a device that is still open means SDL stopped it, as on unplugging; with nothing open
// this is false.
bool SdlOutputBackend::deviceLost() { return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

std::int64_t SdlOutputBackend::nowNanos() const { return steadyNanos(); }

void SdlOutputBackend::fill(void* userData, std::uint8_t* stream, int length) {
    auto* self = static_cast<SdlOutputBackend*>(userData);
    // length is in bytes and a frame is two floats: 4,096 bytes give 512 frames.
    const int frames = length / static_cast<int>(2 * sizeof(float));
    self->callback_->render(reinterpret_cast<float*>(stream), frames, steadyNanos());
}

}  // namespace orvanta::mixer
