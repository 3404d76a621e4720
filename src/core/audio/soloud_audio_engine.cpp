/*
 * Loads click kits and cue tones into the mixer client, starts them at optional output-clock
 * times, and hands spoken prompts and file playback to its two companions. initialize and dispose
 * run one at a time under a shared gate. A shared life counter, raised by dispose and set to a
 * sentinel by the destructor, lets a suspended load see that its engine changed, release what it
 * loaded and stop. Loaded handles sit in arrays of optionals indexed by enum value; the play
 * methods read the selected set and the channel volumes from them. Most calls made while the
 * client is down return quietly; a few throw.
 */
#include "core/audio/soloud_audio_engine.h"

#include "core/audio/audio_cue_tone_library.h"
#include "core/audio/click_sound_set_assets.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanta {
namespace {

const Logger log(QStringLiteral("SoLoudAudioEngine"));
// Reserved top value of the life counter: dispose counts lives up from 0 by one, so only the
// destructor ever stores this.
constexpr std::uint64_t kEngineGone = std::numeric_limits<std::uint64_t>::max();

// 0..1; a NaN volume is silence rather than a NaN in every mixed sample.
double clampVolume(double volume) {
    if (std::isnan(volume)) return 0.0;
    return std::clamp(volume, 0.0, 1.0);
}

// Callers filter out mute before calling (playClick returns early on it), so the throw is only
// reached if that check is skipped.
ClickSoundVariant variantForAccent(AccentLevel accent) {
    switch (accent) {
        case AccentLevel::high: return ClickSoundVariant::accentHigh;
        case AccentLevel::normal: return ClickSoundVariant::normal;
        case AccentLevel::low: return ClickSoundVariant::accentLow;
        case AccentLevel::mute: break;
    }
    throw StateError(QStringLiteral("Muted accents should not be played."));
}

StateError clickSoundSetNotLoaded(ClickSoundSet set) {
    return StateError(QStringLiteral("Click sound set %1 is not loaded.").arg(enumText(set)));
}

StateError notInitialized() {
    return StateError(QStringLiteral("Audio engine is not initialized."));
}

// A click that failed to start is logged with its error and where it was caught, and nothing else happens.
void logClickFailure(const QString& message, const std::exception& error) {
    log.log(LogLevel::Warning, message, errorText(error), StackTrace::capture(2));
}

// The enum's underlying value is the array index, so the enumerators must run from 0 upward within
// the size of the array they index (4 variants, 6 sets, 7 cue types).
template <typename E>
std::size_t indexOf(E value) {
    return static_cast<std::size_t>(value);
}

// An empty pointer fails with an ArgumentError carrying the given name; a non-empty one is
// returned unchanged for the member initialiser.
template <typename T>
T required(T part, const char* name) {
    if (!part) throw ArgumentError(QString::fromLatin1(name), QStringLiteral("must be given"), QStringLiteral("none"));
    return part;
}

}  // namespace

// Each moved argument is checked as its member is initialised, so a missing part throws before the
// engine exists.
SoLoudAudioEngine::SoLoudAudioEngine(std::shared_ptr<AudioPlaybackSession> session,
                                     std::shared_ptr<SoLoudClient> client, Companions companions)
    : session_(required(std::move(session), "session")),
      client_(required(std::move(client), "client")),
      voicePrompts_(required(std::move(companions.voicePrompts), "companions.voicePrompts")),
      linkedAudio_(required(std::move(companions.linkedAudio), "companions.linkedAudio")) {}

// Coroutine frames still suspended hold their own copy of the counter and see this value when they
// resume.
SoLoudAudioEngine::~SoLoudAudioEngine() { *life_ = kEngineGone; }

bool SoLoudAudioEngine::isInitialized() const {
    return client_->isInitialized();
}

AudioClockTime SoLoudAudioEngine::audioClockNow() const {
    return client_->clockTime();
}

std::chrono::microseconds SoLoudAudioEngine::outputLatency() const {
    return client_->outputLatency();
}

// The limiter always gets the default settings; the master volume is whatever was stored last,
// including a value set before initialize.
void SoLoudAudioEngine::applyVolumeAndLimiter() {
    client_->setGlobalVolume(masterVolume_);
    client_->setLimiter(AudioLimiterSettings{});
}

// Every step of initialize and dispose after a wait first asks this: the engine may have been
// destroyed meanwhile, and then the step ends without touching it.
bool isGone(const std::shared_ptr<std::uint64_t>& life) { return *life == kEngineGone; }

QCoro::Task<void> SoLoudAudioEngine::initialize() {
    // Copied into the frame so they outlive the engine across each co_await below.
    const auto life = life_;
    const auto gate = lifecycle_;
    // What it awaits stays alive with the frame, also when the engine goes.
    const auto session = session_;
    const auto client = client_;
    // Waits for any running initialize or dispose; the hold is released when this frame ends.
    auto hold = co_await gate->acquire();
    if (isGone(life)) co_return;
    // An already running client only gets volume and limiter again; loaded kits and tones are
    // kept.
    if (client->isInitialized()) {
        applyVolumeAndLimiter();
        co_return;
    }
    try {
        // Session first, then the player: configure, activate, init, each awaited in turn, and
        // each followed by a check that the engine still exists.
        co_await session->configureForPlayback();
        if (isGone(life)) co_return;
        co_await session->activate();
        if (isGone(life)) co_return;
        co_await client->init(AudioEngineConfig{});
        if (isGone(life)) co_return;
        applyVolumeAndLimiter();
        // Every click sound set is loaded, one after another, before the cue tones.
        for (const ClickSoundSet set : enumValues<ClickSoundSet>()) {
            co_await loadClickSoundSet(set);
            if (isGone(life)) co_return;
        }
        // No check after this: nothing of the engine is touched once it returns.
        co_await loadCueSources();
    } catch (...) {
        // A client that went with its engine fails the load it was running; nobody is left to tell.
        if (!isGone(life)) throw;
    }
}

void SoLoudAudioEngine::releaseSources(SoLoudClient& client, std::span<const SoLoudSourceHandle> sources) {
    // Handles with id 0 are unfilled slots of a half-loaded kit and are skipped.
    if (!client.isInitialized()) return;  // shutting the player down freed them already
    for (const SoLoudSourceHandle source : sources)
        if (source.id != 0) client.releaseSource(source);
}

QCoro::Task<void> SoLoudAudioEngine::loadClickSoundSet(ClickSoundSet set) {
    // Does nothing while the client is down or when this set is already in place, so calling it
    // twice for one set loads once.
    if (!client_->isInitialized() || clickSets_[indexOf(set)]) co_return;
    const auto life = life_;
    const auto client = client_;
    // The life this load started in; a dispose in between changes it and makes the loaded sources
    // unowned.
    const std::uint64_t startedIn = *life;
    const ClickSoundSetAssets assets = ClickSoundSetAssets::forSoundSet(set);
    // Starts with every id 0, so releasing a partly filled kit frees only what was loaded.
    ClickKitSources sources{};
    for (const ClickSoundVariant variant : enumValues<ClickSoundVariant>()) {
        SoLoudSourceHandle source;
        try {
            source = co_await client->loadAsset(assets.pathFor(variant));
        } catch (...) {
            // After a dispose in between, deinit has already freed the earlier sources, so they
            // are released only when the life is unchanged or the engine is gone (no deinit ran
            // then).
            if (*life == startedIn || isGone(life)) releaseSources(*client, sources);
            throw;
        }
        if (*life != startedIn) {
            // Disposed meanwhile (the client then refused the load) or gone: no one will own it.
            releaseSources(*client, {&source, 1});
            co_return;
        }
        // Stored in ClickSoundVariant order, the order playClick reads them in.
        sources[indexOf(variant)] = source;
    }
    // Checked again after the last await: a second load of this set may have run to completion
    // while this one was suspended.
    if (clickSets_[indexOf(set)]) {
        // Another load of the same set finished first; it may be playing already, so it stays.
        releaseSources(*client, sources);
        co_return;
    }
    clickSets_[indexOf(set)] = sources;
}

// Loads only the cue types that AudioCueToneLibrary has a tone spec for and that have no source
// yet; each tone is built as a WAV in memory and loaded from bytes.
QCoro::Task<void> SoLoudAudioEngine::loadCueSources() {
    const auto life = life_;
    const auto client = client_;
    const std::uint64_t startedIn = *life;
    for (const AudioCueType type : enumValues<AudioCueType>()) {
        const std::optional<AudioCueToneSpec> spec = AudioCueToneLibrary::specFor(type);
        if (!spec || cueSources_[indexOf(type)]) continue;
        const SoLoudSourceHandle source =
            co_await client->loadBytes(spec->assetKey, AudioCueToneLibrary::buildWaveFile(*spec));
        // A change of life ends the whole load; a source that a concurrent load already stored for
        // this type only drops the new one and moves on.
        if (*life != startedIn || cueSources_[indexOf(type)]) {
            releaseSources(*client, {&source, 1});
            if (*life != startedIn) co_return;
            continue;
        }
        cueSources_[indexOf(type)] = source;
    }
}

void SoLoudAudioEngine::selectClickSoundSet(ClickSoundSet set) {
    // Ignored while the client is down; afterwards the set must already be loaded or currentSet_
    // stays as it was and a StateError is thrown.
    if (!client_->isInitialized()) return;
    if (!clickSets_[indexOf(set)]) throw clickSoundSetNotLoaded(set);
    currentSet_ = set;
}

void SoLoudAudioEngine::setMasterVolume(double volume) {
    // Stored even while the client is down; applyVolumeAndLimiter applies it on the next
    // initialize.
    masterVolume_ = clampVolume(volume);
    if (client_->isInitialized()) client_->setGlobalVolume(masterVolume_);
}

void SoLoudAudioEngine::setClickChannelVolume(ClickSoundVariant variant, double volume) {
    // Only the profile changes; it is read when each later click starts, so clicks already playing
    // keep their volume.
    clickChannelVolumes_ = clickChannelVolumes_.copyWithVolume(variant, clampVolume(volume));
}

// Points into clickSets_, so the pointer is valid only until dispose resets that array.
const SoLoudAudioEngine::ClickKitSources* SoLoudAudioEngine::currentKit() const {
    const auto& kit = clickSets_[indexOf(currentSet_)];
    return kit ? &*kit : nullptr;
}

// Order matters: down client or mute returns quietly, a missing kit throws, a zero channel volume
// skips the click, a missing variant throws, and a failed play is only logged.
void SoLoudAudioEngine::playClick(AccentLevel accent, std::optional<AudioClockTime> startAt) {
    if (!client_->isInitialized() || accent == AccentLevel::mute) return;
    const ClickKitSources* kit = currentKit();
    if (!kit) throw clickSoundSetNotLoaded(currentSet_);
    const ClickSoundVariant variant = variantForAccent(accent);
    const double volume = clickChannelVolumes_.volumeFor(variant);
    // A silent channel never starts a voice, so it takes none of the mixer's voices.
    if (volume == 0.0) return;
    const SoLoudSourceHandle source = (*kit)[indexOf(variant)];
    if (source.id == 0)
        throw StateError(QStringLiteral("Variant %1 is not loaded for sound set %2.")
                             .arg(enumText(variant), enumText(currentSet_)));
    try {
        client_->play(source, volume, SoLoudPlayOptions{.paused = false, .at = startAt});
    } catch (const std::exception& error) {
        logClickFailure(QStringLiteral("Failed to play click."), error);
    }
}

// Unlike playClick, a missing kit or subdivision source is not an error here: the click is just
// skipped.
void SoLoudAudioEngine::playSubdivisionClick(std::optional<AudioClockTime> startAt) {
    if (!client_->isInitialized()) return;
    const ClickKitSources* kit = currentKit();
    if (!kit) return;
    const double volume = clickChannelVolumes_.volumeFor(ClickSoundVariant::subdivision);
    if (volume == 0.0) return;
    const SoLoudSourceHandle source = (*kit)[indexOf(ClickSoundVariant::subdivision)];
    if (source.id == 0) return;
    try {
        client_->play(source, volume, SoLoudPlayOptions{.paused = false, .at = startAt});
    } catch (const std::exception& error) {
        logClickFailure(QStringLiteral("Failed to play subdivision click."), error);
    }
}

QCoro::Task<void> SoLoudAudioEngine::playCue(AudioCue cue, std::optional<AudioClockTime> startAt) {
    if (!client_->isInitialized()) co_return;
    // Percent to 0..1: 150 gives 1.5, clamped to 1.0; a NaN percent gives silence. Voice cues do
    // not use this value.
    const double volume = clampVolume(cue.volumePercent / 100.0);
    switch (cue.type) {
        case AudioCueType::voice: {
            // Text of only whitespace counts as empty and is rejected.
            if (!cue.voiceText || cue.voiceText->trimmed().isEmpty())
                throw ArgumentError(QStringLiteral("cue.voiceText"), QStringLiteral("voice cues require non-empty text"),
                                    cue.voiceText.value_or(QStringLiteral("null")));
            co_await speakCue(*cue.voiceText, cue.voiceIdentifier);
            co_return;
        }
        case AudioCueType::customFile: {
            if (!cue.customFilePath || cue.customFilePath->isEmpty())
                throw ArgumentError(QStringLiteral("cue.customFilePath"),
                                    QStringLiteral("custom file cues require a file path"),
                                    cue.customFilePath.value_or(QStringLiteral("null")));
            // File cues always start at the beginning of the file.
            co_await playLinkedAudio(*cue.customFilePath, std::chrono::microseconds(0), volume, startAt);
            co_return;
        }
        default: break;
    }
    // Remaining types are tones loaded by loadCueSources; a type without a tone spec never gets a
    // source. A failed play here is not caught.
    const auto& source = cueSources_[indexOf(cue.type)];
    if (!source)
        throw UnimplementedError(QStringLiteral("No tone is loaded for cue type %1.").arg(enumText(cue.type)));
    client_->play(*source, volume, SoLoudPlayOptions{.paused = false, .at = startAt});
}

QCoro::Task<void> SoLoudAudioEngine::stop() {
    if (!client_->isInitialized()) co_return;
    // Every stop request is handed over before the first is awaited, so they all take effect on the
    // same output buffer.
    std::vector<QCoro::Task<void>> stops;
    for (const auto& kit : clickSets_)
        if (kit)
            for (const SoLoudSourceHandle source : *kit) stops.push_back(client_->stopSourceVoices(source));
    for (const auto& source : cueSources_)
        if (source) stops.push_back(client_->stopSourceVoices(*source));
    // Also requested before any wait, so file playback stops along with the clicks and tones.
    QCoro::Task<void> fileStops = linkedAudio_->stopAll();
    for (auto& pending : stops) co_await std::move(pending);
    co_await std::move(fileStops);
    // Speech is stopped last, after all mixer and file stops have completed.
    co_await voicePrompts_->stopSpeaking();
}

QCoro::Task<void> SoLoudAudioEngine::dispose() {
    const auto life = life_;
    const auto gate = lifecycle_;
    const auto session = session_;
    // Serialised with initialize through the same gate, so a dispose never overlaps an init in
    // progress.
    auto hold = co_await gate->acquire();
    if (isGone(life)) co_return;
    // Speech is stopped before the player goes down beneath it.
    co_await voicePrompts_->stopSpeaking();
    if (isGone(life)) co_return;
    if (client_->isInitialized()) {
        // Handles are dropped before deinit, which frees every source, and the companions forget
        // theirs, so no freed handle stays stored.
        clickSets_ = {};
        cueSources_ = {};
        linkedAudio_->forget();
        voicePrompts_->forget();
        client_->deinit();
    }
    // Starts a new life: loads still suspended from the old one drop what they load when they
    // resume.
    ++*life_;
    session->setOnInterruption({});
    // Runs whether or not the client was up, so the session is always deactivated by dispose.
    co_await session->deactivate();
}

bool SoLoudAudioEngine::isClickSoundSetLoaded(ClickSoundSet set) const {
    return clickSets_[indexOf(set)].has_value();
}

bool SoLoudAudioEngine::hasCueSource(AudioCueType type) const {
    return cueSources_[indexOf(type)].has_value();
}

QCoro::Task<void> SoLoudAudioEngine::speakCue(QString text, std::optional<QString> voiceIdentifier) {
    // Throws while the client is down, whereas playCue returns quietly; a voice cue played through
    // playCue therefore never reaches this throw.
    if (!client_->isInitialized()) throw notInitialized();
    co_await voicePrompts_->speakCue(std::move(text), std::move(voiceIdentifier));
}

QCoro::Task<std::vector<TextToSpeechVoice>> SoLoudAudioEngine::getAvailableVoices() {
    // No voices while the client is down.
    if (!client_->isInitialized()) co_return {};
    co_return co_await voicePrompts_->getAvailableVoices();
}

QCoro::Task<void> SoLoudAudioEngine::preloadLinkedAudio(QString path) {
    if (!client_->isInitialized()) co_return;
    co_await linkedAudio_->preload(std::move(path));
}

QCoro::Task<void> SoLoudAudioEngine::playLinkedAudio(QString path, std::chrono::microseconds offset, double volume,
                                                     std::optional<AudioClockTime> startAt) {
    if (!client_->isInitialized()) co_return;
    // A negative offset becomes 0 and the volume is clamped to 0..1 before the companion sees
    // them.
    co_await linkedAudio_->play(std::move(path), std::max(offset, std::chrono::microseconds(0)), clampVolume(volume),
                                startAt);
}

QCoro::Task<PreparedLinkedAudioHandle> SoLoudAudioEngine::prepareLinkedAudioPlayback(
    QString path, std::chrono::microseconds offset, double volume) {
    // Throws rather than returning, since there is no handle to return while the client is down.
    if (!client_->isInitialized()) throw notInitialized();
    co_return co_await linkedAudio_->prepare(std::move(path), std::max(offset, std::chrono::microseconds(0)),
                                             clampVolume(volume));
}

QCoro::Task<void> SoLoudAudioEngine::playPreparedLinkedAudio(PreparedLinkedAudioHandle handle,
                                                             std::optional<AudioClockTime> startAt) {
    // Forwarded without a check of the client; the companion handles the prepared handle itself.
    co_await linkedAudio_->playPrepared(std::move(handle), startAt);
}

QCoro::Task<void> SoLoudAudioEngine::releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) {
    co_await linkedAudio_->release(std::move(handle));
}

void SoLoudAudioEngine::stopLinkedAudioPlayback(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime> at) {
    // A stop while the client is down does nothing.
    if (client_->isInitialized()) linkedAudio_->stopStarted(std::move(handle), at);
}

}  // namespace orvanta
