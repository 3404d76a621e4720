/*
 * Implements the audio client over the real-time mixer. Microsecond times become frames at the
 * mixer's sample rate and back; play, pause, seek, stop, volume and device calls go straight to
 * the mixer. Each load reads or names its input, then decodes on a thread of its own and adds the
 * clip as a mixer source on the UI loop. A shared life counter, bumped by deinit() and set to
 * kClientGone by the destructor, lets a load notice that the player went down while it decoded. A
 * 10 ms timer drives pumpEvents(), which takes the mixer's reports.
 */
#include "core/audio/native_soloud_client.h"

#include "core/async/loop_wake_up.h"
#include "core/decoding/audio_file_decoder.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/mixer/sdl_output_backend.h"
#include "core/errors/orvanta_error.h"

#include <QFile>

#include <cmath>
#include <coroutine>
#include <thread>
#include <limits>
#include <mutex>

namespace orvanta {

namespace {

using std::chrono::microseconds;

// Differs from every life value a load can have recorded, so a load that outlives its client
// always fails the life check.
constexpr std::uint64_t kClientGone = std::numeric_limits<std::uint64_t>::max();
constexpr auto kPumpInterval = std::chrono::milliseconds(10);

// Rounds to the nearest frame: 1,000 µs at 44,100 Hz is 44.1 frames, giving 44.
std::int64_t framesOf(microseconds time, int sampleRate) {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(time.count()) * sampleRate / 1e6));
}

// Floors, so the reported time never runs ahead of the frames: 441.9 frames at 44,100 Hz is
// 10,020.4 µs, giving 10,020.
microseconds timeOf(double frames, int sampleRate) {
    return microseconds(static_cast<std::int64_t>(std::floor(frames * 1e6 / sampleRate)));
}

}  // namespace

// The weak_ptr keeps the mixer alive only while some client holds it; once all are gone, the next
// default-made client builds a new one. The mutex covers clients made on several threads at once.
std::shared_ptr<mixer::Mixer> NativeSoLoudClient::processMixer() {
    static std::mutex mutex;
    static std::weak_ptr<mixer::Mixer> shared;
    const std::lock_guard lock(mutex);
    auto mixer = shared.lock();
    if (!mixer) {
        mixer = std::make_shared<mixer::Mixer>(std::make_unique<mixer::SdlOutputBackend>());
        shared = mixer;
    }
    return mixer;
}

NativeSoLoudClient::NativeSoLoudClient() : NativeSoLoudClient(processMixer()) {}

NativeSoLoudClient::NativeSoLoudClient(std::shared_ptr<mixer::Mixer> mixer)
    : mixer_(std::move(mixer)), decoder_(std::make_shared<AudioFileDecoder>()) {
    // Each client subscribes for itself, so every client on a shared mixer hears of every voice's
    // end.
    voiceEndedSubscription_ =
        mixer_->subscribeVoiceEnded([this](mixer::VoiceId voice) { voiceEnded_.add(SoLoudVoiceHandle{voice}); });
    pumpTimer_.setInterval(kPumpInterval);
    // Set up but not started; init() or play() starts the timer.
    pumpTimer_.callOnTimeout([this] { pumpEvents(); });
}

NativeSoLoudClient::~NativeSoLoudClient() {
    *life_ = kClientGone;
    // Cancelled before voiceEnded_ closes, so no late report lands in a closed controller.
    voiceEndedSubscription_.cancel();
    voiceEnded_.close();
    deviceLost_.close();
}

QString NativeSoLoudClient::assetResourcePath(const QString& assetPath) {
    if (assetPath.startsWith(QStringLiteral(":/"))) return assetPath;
    return QStringLiteral(":/") + assetPath;
}

bool NativeSoLoudClient::isInitialized() const { return mixer_->isRunning(); }

QCoro::Task<void> NativeSoLoudClient::init(AudioEngineConfig config) {
    // Refuses any settings but the defaults, and any mixer whose rate differs from theirs.
    if (config != AudioEngineConfig{} || config.sampleRate != mixer_->sampleRate())
        throw UnimplementedError(QStringLiteral("The audio player runs at 44,100 Hz stereo with 512-frame buffers only."));
    // The mixer may be shared and already running under another client; starting it again is
    // skipped.
    if (!mixer_->isRunning()) mixer_->start();
    pumpTimer_.start();
    co_return;
}

void NativeSoLoudClient::deinit() {
    // Also when the output already fell over by itself (a lost device with no default left):
    // nothing of this life may reach the next one.
    pumpTimer_.stop();
    // Bumping the life makes every load still decoding fail its check in finishLoad(), instead of
    // adding a source to the next run.
    ++*life_;
    mixer_->stop();  // reports every voice's end
    mixer_->releaseAllSources();
}

// A decode on a thread of its own, awaited on the UI loop. The UI side owns the job and
// joins the thread before it reads the result or frees anything the thread made, so every
// hand-over is one the thread sanitizer can see.
class NativeSoLoudClient::DecodeJob {
public:
    explicit DecodeJob(DecodeWork work) : work_(std::move(work)) {}
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;
    // Joins a worker that the wake-up never joined, so the thread never outlives work_, clip_ or
    // error_.
    ~DecodeJob() {
        if (thread_.joinable()) thread_.join();
    }

    // What co_await takes (a copyable view of the job, which stays where it is).
    struct Awaiter {
        DecodeJob* job;
        // Always suspends: the decode always runs on the worker thread.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { job->start(waiter); }
        ExportAudioClip await_resume() { return job->result(); }
    };

private:
    void start(std::coroutine_handle<> waiter) {
        // Joining before resuming makes the worker's writes to clip_ and error_ complete before
        // result() reads them.
        const LoopWakeUp wakeUp([this, waiter] {
            thread_.join();
            waiter.resume();
        });
        thread_ = std::thread([this, wakeUp] {
            try {
                clip_ = work_();
            } catch (...) {
                error_ = std::current_exception();
            }
            // The work, with its captured bytes and decoder reference, is released on the worker
            // before the wake-up.
            work_ = nullptr;
            wakeUp.notify();
        });
    }

    ExportAudioClip result() {
        // A decode failure is rethrown in the awaiting coroutine.
        if (error_) std::rethrow_exception(error_);
        return std::move(*clip_);
    }

    DecodeWork work_;
    std::optional<ExportAudioClip> clip_;
    std::exception_ptr error_;
    std::thread thread_;
};

// The loads are plain functions (they throw at the call when they cannot start) that hand
// the decode to a coroutine: capturing a coroutine's own parameters in a lambda miscompiles
// with gcc 12.
QCoro::Task<SoLoudSourceHandle> NativeSoLoudClient::startLoad(const QString& name, DecodeWork decode) {
    // Throws at the call itself, before any coroutine or thread exists.
    if (!mixer_->isRunning()) throw StateError(QStringLiteral("Audio player is not running: cannot load %1.").arg(name));
    // Records the current life; the job moves into the coroutine frame, which owns it until the
    // load ends.
    return finishLoad(name, *life_, std::make_unique<DecodeJob>(std::move(decode)));
}

QCoro::Task<SoLoudSourceHandle> NativeSoLoudClient::finishLoad(QString name, std::uint64_t startedIn,
                                                               std::unique_ptr<DecodeJob> job) {
    // Holds the counter so the check below can still read it after this client is destroyed; only
    // on a match is this used again.
    const auto life = life_;
    std::optional<ExportAudioClip> clip;
    std::exception_ptr error;
    try {
        clip = co_await DecodeJob::Awaiter{job.get()};
    } catch (...) {
        // The error is held rather than thrown, so the life check runs first and a stopped player
        // reports StateError instead of the decode failure.
        error = std::current_exception();
    }
    if (*life != startedIn)  // the player went down (or the client away) meanwhile: drop it
        throw StateError(QStringLiteral("Audio player stopped while loading %1.").arg(name));
    if (error) std::rethrow_exception(error);
    co_return SoLoudSourceHandle{mixer_->addSource(*clip)};
}

QCoro::Task<SoLoudSourceHandle> NativeSoLoudClient::loadAsset(QString path) {
    QFile file(assetResourcePath(path));
    if (!file.open(QIODevice::ReadOnly)) throw IoError(QStringLiteral("Audio asset not found: %1").arg(path));
    // The resource is read on the calling thread; only decoding runs on the worker. The decoder is
    // captured by shared_ptr, so it outlives the client if need be.
    return startLoad(path, [decoder = decoder_, bytes = file.readAll(), path] { return decoder->decodeBytes(bytes, path); });
}

QCoro::Task<SoLoudSourceHandle> NativeSoLoudClient::loadFile(QString path) {
    return startLoad(path, [decoder = decoder_, path] { return decoder->decodeFile(path); });
}

QCoro::Task<SoLoudSourceHandle> NativeSoLoudClient::loadBytes(QString key, QByteArray bytes) {
    return startLoad(key, [decoder = decoder_, bytes, key] { return decoder->decodeBytes(bytes, key); });
}

SoLoudSourceHandle NativeSoLoudClient::loadClip(const ExportAudioClip& clip) {
    if (!mixer_->isRunning()) throw StateError("Audio player is not running: cannot load decoded audio.");
    return SoLoudSourceHandle{mixer_->addSource(clip)};
}

void NativeSoLoudClient::releaseSource(SoLoudSourceHandle source) { mixer_->releaseSource(source.id); }

microseconds NativeSoLoudClient::sourceDuration(SoLoudSourceHandle source) const {
    // Truncates: 44,100 frames give 1,000,000 µs, one frame gives 22 µs.
    return microseconds(mixer_->sourceFrames(source.id) * 1'000'000 / mixer_->sampleRate());
}

SoLoudVoiceHandle NativeSoLoudClient::play(SoLoudSourceHandle source, double volume, SoLoudPlayOptions options) {
    std::optional<std::int64_t> at;
    if (options.at) at = framesOf(*options.at, mixer_->sampleRate());
    const SoLoudVoiceHandle voice{
        mixer_->play(source.id, static_cast<float>(volume), options.paused, at, options.ignoresMasterVolume)};
    // A client whose player another client started still hears of its voices' ends, also after
    // that other client is gone.
    if (!pumpTimer_.isActive()) pumpTimer_.start();
    return voice;
}

void NativeSoLoudClient::setPause(SoLoudVoiceHandle voice, bool paused, std::optional<AudioClockTime> at) {
    std::optional<std::int64_t> frame;
    if (at) frame = framesOf(*at, mixer_->sampleRate());
    mixer_->setPaused(voice.id, paused, frame);
}

void NativeSoLoudClient::seek(SoLoudVoiceHandle voice, microseconds position) {
    mixer_->seek(voice.id, framesOf(position, mixer_->sampleRate()));
}

void NativeSoLoudClient::stopVoice(SoLoudVoiceHandle voice, std::optional<AudioClockTime> at) {
    std::optional<std::int64_t> frame;
    if (at) frame = framesOf(*at, mixer_->sampleRate());
    mixer_->stopVoice(voice.id, frame);
}

QCoro::Task<void> NativeSoLoudClient::stopSourceVoices(SoLoudSourceHandle source) {
    mixer_->stopSourceVoices(source.id);
    co_return;
}

void NativeSoLoudClient::setGlobalVolume(double volume) { mixer_->setGlobalVolume(static_cast<float>(volume)); }

void NativeSoLoudClient::setLimiter(const AudioLimiterSettings& s) {
    mixer_->setLimiter(mixer::LimiterCoefficients::make(s.wet, s.threshold, s.outputCeiling, s.kneeWidth,
                                                        s.releaseTime, s.attackTime, mixer_->sampleRate()));
}

std::vector<SoLoudPlaybackDevice> NativeSoLoudClient::listPlaybackDevices() {
    std::vector<SoLoudPlaybackDevice> result;
    for (const auto& device : mixer_->devices()) result.push_back({device.id, device.name, device.isDefault});
    return result;
}

void NativeSoLoudClient::changeDevice(const SoLoudPlaybackDevice& device) { mixer_->switchDevice(device.id); }

std::optional<int> NativeSoLoudClient::currentDeviceId() const { return mixer_->currentDevice(); }

AudioClockTime NativeSoLoudClient::clockTime() const { return timeOf(mixer_->clockFrames(), mixer_->sampleRate()); }

microseconds NativeSoLoudClient::outputLatency() const {
    // Rounded up, so that converting back to frames (rounded or truncated) gives the frames again.
    const std::int64_t frames = mixer_->latencyFrames();
    // At 44,100 Hz, 512 frames give 512,000,000 / 44,100 = 11,609.98, rounded up to 11,610 µs.
    return microseconds((frames * 1'000'000 + mixer_->sampleRate() - 1) / mixer_->sampleRate());
}

std::uint64_t NativeSoLoudClient::lateCommandCount() const { return mixer_->lateCommandCount(); }

void NativeSoLoudClient::pumpEvents() {
    mixer_->pumpEvents();
    if (const auto lost = mixer_->recoverLostDevice()) {
        deviceLost_.add(SoLoudPlaybackDevice{lost->id, lost->name, false});
        // The timer stops only when the mixer ended up not running; init() or play() starts it
        // again.
        if (!mixer_->isRunning()) pumpTimer_.stop();
    }
}

}  // namespace orvanta
