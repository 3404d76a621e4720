/*
 * Plays users' audio files through the shared audio client, keeping each decoded file as one
 * cached source. loadSource runs one load per path: concurrent callers await the same future in
 * loading_, and a finished load goes into sources_, adds its size to residentBytes_ and moves to
 * the back of recency_. startVoice records each voice both in its source and in voiceSources_, and
 * onVoiceEnded, driven by the client's voice-ended events, removes it again, which is how a source
 * becomes idle and can be evicted. prepare parks a paused voice in prepared_, playPrepared
 * unpauses it and moves it to started_, and forget() bumps life_ so that loads still running are
 * dropped when they finish.
 */
#include "core/playback/soloud_linked_audio_playback.h"

#include "core/errors/orvanta_error.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <algorithm>

namespace orvanta {
namespace {

// The id depends only on the path, so each path has at most one prepared playback, and preparing
// the same path again replaces the earlier one.
QString handleIdFor(const QString& path) { return QStringLiteral("linked-audio::") + path; }

// What a decoded source holds at most: 44,100 stereo float frames a second.
std::int64_t decodedBytes(std::chrono::microseconds duration) {
    // Multiplying before dividing keeps fractions of a second: 60 s is 60,000,000 µs, giving
    // 2,646,000 frames, and 2 channels of 4 bytes make 21,168,000 bytes, about 20 MB.
    return duration.count() * 44100 / 1'000'000 * 2 * static_cast<std::int64_t>(sizeof(float));
}

}  // namespace

SoLoudLinkedAudioPlayback::SoLoudLinkedAudioPlayback(std::shared_ptr<SoLoudClient> client,
                                                     std::int64_t memoryBudgetBytes)
    : client_(std::move(client)), budgetBytes_(memoryBudgetBytes) {
    // The callback captures this; voice-ended events are what clear voices from sources and
    // started_.
    voiceEndedSubscription_ =
        client_->voiceEnded().subscribe([this](const SoLoudVoiceHandle& voice) { onVoiceEnded(voice); });
}

QCoro::Task<SoLoudSourceHandle> SoLoudLinkedAudioPlayback::loadSource(QString path) {
    // A loaded path is served from the cache and becomes the most recently used.
    if (auto it = sources_.find(path); it != sources_.end()) {
        touch(path);
        const SoLoudSourceHandle handle = it->handle;  // a copy: gcc 12 moves from a member named in co_return
        co_return handle;
    }
    // A load for this path is already running, so this caller awaits its shared future instead of
    // decoding the file a second time.
    if (auto it = loading_.find(path); it != loading_.end()) {
        const QFuture<SoLoudSourceHandle> pending = *it;
        co_return co_await pending;
    }

    // The promise is shared so that its future can sit in loading_ for other callers while this
    // coroutine is suspended.
    auto promise = std::make_shared<QPromise<SoLoudSourceHandle>>();
    promise->start();
    loading_.insert(path, promise->future());
    // forget() may run during the await below; a changed life_ marks the result as belonging to a
    // table that was already cleared.
    const quint64 life = life_;
    try {
        const SoLoudSourceHandle handle = co_await client_->loadFile(path);
        if (life != life_) throw StateError(QStringLiteral("Audio engine is not initialized."));
        const std::int64_t bytes = decodedBytes(client_->sourceDuration(handle));
        // A source bigger than the whole budget could never fit, so it is released and rejected
        // instead of evicting everything else.
        if (bytes > budgetBytes_) {
            client_->releaseSource(handle);
            throw IoError(QStringLiteral("Audio file is too large to play: %1 (%2 MB decoded; the limit is %3 MB).")
                              .arg(path)
                              .arg(bytes / (1024 * 1024))
                              .arg(budgetBytes_ / (1024 * 1024)));
        }
        // Eviction runs before the insert, so the new path is never its own victim; if no idle
        // source is left, residentBytes_ may end up above the budget.
        evictIdleSources(bytes);
        sources_.insert(path, FileSource{handle, bytes, {}});
        residentBytes_ += bytes;
        touch(path);
        // The path leaves loading_ before the promise completes, so waiters that resume already
        // find it in sources_ and count it as idle once its voices end.
        loading_.remove(path);
        promise->addResult(handle);
        promise->finish();
        co_return handle;
    } catch (...) {
        // Nothing is kept for a failed load: the next call tries again.
        if (life == life_) loading_.remove(path);
        // Every waiter on the shared future gets this same exception; the guard above leaves
        // loading_ alone after forget(), where the entry may belong to a newer load of the same
        // path.
        promise->setException(std::current_exception());
        promise->finish();
        throw;
    }
}

// std::list::remove is linear, so each touch costs one pass over every cached path.
void SoLoudLinkedAudioPlayback::touch(const QString& path) {
    recency_.remove(path);
    recency_.push_back(path);
}

// A prepared playback counts as in use even though its voice is paused, so it is never evicted
// before playPrepared or release.
bool SoLoudLinkedAudioPlayback::isIdle(const QString& path) const {
    const auto it = sources_.find(path);
    if (it == sources_.end() || !it->voices.empty() || loading_.contains(path)) return false;
    return std::none_of(prepared_.begin(), prepared_.end(), [&](const PreparedPlayback& p) { return p.path == path; });
}

void SoLoudLinkedAudioPlayback::evictIdleSources(std::int64_t incomingBytes) {
    // The walk starts with the least recently used path and stops once the incoming bytes fit. For
    // example, with a budget of 100, 90 resident and 30 incoming, idle sources are dropped until
    // at most 70 remain; busy ones are skipped and keep their place.
    for (auto it = recency_.begin(); it != recency_.end() && residentBytes_ + incomingBytes > budgetBytes_;) {
        if (!isIdle(*it)) {
            ++it;
            continue;
        }
        // erase returns the next element, which keeps the loop's iterator valid.
        const FileSource source = sources_.take(*it);
        client_->releaseSource(source.handle);
        residentBytes_ -= source.bytes;
        it = recency_.erase(it);
    }
}

// Throws StateError when the path is not in sources_, for example after forget() cleared the
// tables.
SoLoudVoiceHandle SoLoudLinkedAudioPlayback::startVoice(const QString& path, double volume, SoLoudPlayOptions options) {
    const auto it = sources_.find(path);
    if (it == sources_.end()) throw StateError(QStringLiteral("Audio file is no longer loaded: %1").arg(path));
    auto& source = *it;
    const SoLoudVoiceHandle voice = client_->play(source.handle, volume, options);
    // Recording the voice in both tables lets onVoiceEnded find its source from the voice id
    // alone.
    source.voices.insert(voice.id);
    voiceSources_.insert(voice.id, path);
    return voice;
}

void SoLoudLinkedAudioPlayback::onVoiceEnded(SoLoudVoiceHandle voice) {
    const QString path = voiceSources_.take(voice.id);
    if (auto it = sources_.find(path); it != sources_.end()) it->voices.erase(voice.id);
    // The entry is dropped only if it still holds this exact voice, so an older voice ending does
    // not erase a newer start under the same handle id.
    if (auto it = started_.find(handleIdFor(path)); it != started_.end() && *it == voice) started_.erase(it);
}

QCoro::Task<void> SoLoudLinkedAudioPlayback::preload(QString path) { co_await loadSource(std::move(path)); }

QCoro::Task<void> SoLoudLinkedAudioPlayback::play(QString path, std::chrono::microseconds offset, double volume,
                                                  std::optional<AudioClockTime> startAt) {
    co_await loadSource(path);
    // With no offset the voice is scheduled directly. Otherwise it starts paused, is seeked, and
    // only then unpaused at startAt, so nothing is heard from the wrong position.
    if (offset <= std::chrono::microseconds(0)) {
        startVoice(path, volume, SoLoudPlayOptions{.paused = false, .at = startAt});
        co_return;
    }
    const SoLoudVoiceHandle voice = startVoice(path, volume, SoLoudPlayOptions{.paused = true});
    client_->seek(voice, offset);
    client_->setPause(voice, false, startAt);
}

QCoro::Task<PreparedLinkedAudioHandle> SoLoudLinkedAudioPlayback::prepare(QString path,
                                                                          std::chrono::microseconds offset,
                                                                          double volume) {
    const SoLoudSourceHandle source = co_await loadSource(path);
    const QString id = handleIdFor(path);
    // Re-preparing a path drops its old prepared entry and has the client stop that source's
    // voices before a new paused voice is created.
    if (prepared_.remove(id) > 0) co_await client_->stopSourceVoices(source);
    const SoLoudVoiceHandle voice = startVoice(path, volume, SoLoudPlayOptions{.paused = true});
    if (offset > std::chrono::microseconds(0)) client_->seek(voice, offset);
    prepared_.insert(id, PreparedPlayback{path, voice});
    co_return PreparedLinkedAudioHandle{id};
}

QCoro::Task<void> SoLoudLinkedAudioPlayback::playPrepared(PreparedLinkedAudioHandle handle,
                                                          std::optional<AudioClockTime> startAt) {
    const auto it = prepared_.find(handle.id);
    if (it == prepared_.end()) {
        throw StateError(QStringLiteral("Prepared linked audio handle %1 was not found.").arg(handle.id));
    }
    const SoLoudVoiceHandle voice = it->voice;
    // The entry is erased before unpausing, so a handle plays once and a second playPrepared on it
    // throws.
    prepared_.erase(it);
    client_->setPause(voice, false, startAt);
    // started_ keeps the voice so stopStarted can stop it later; onVoiceEnded removes the entry
    // when the voice ends.
    started_.insert(handle.id, voice);
    co_return;
}

QCoro::Task<void> SoLoudLinkedAudioPlayback::release(PreparedLinkedAudioHandle handle) {
    const auto it = prepared_.find(handle.id);
    // An unknown or already played handle has no entry, so the call does nothing.
    if (it == prepared_.end()) co_return;
    const QString path = it->path;
    prepared_.erase(it);
    if (const auto source = sources_.find(path); source != sources_.end()) {
        co_await client_->stopSourceVoices(source->handle);
    }
}

void SoLoudLinkedAudioPlayback::stopStarted(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime> at) {
    // take removes the entry first, and the client is called only for a voice whose id is
    // non-zero.
    if (const auto voice = started_.take(handle.id); voice.id != 0) client_->stopVoice(voice, at);
}

QCoro::Task<void> SoLoudLinkedAudioPlayback::stopAll() {
    prepared_.clear();
    started_.clear();
    // The source handles are collected before any await, because sources_ can change while this
    // coroutine is suspended.
    std::vector<SoLoudSourceHandle> playing;
    for (const auto& source : sources_)
        if (!source.voices.empty()) playing.push_back(source.handle);
    for (const auto& handle : playing) co_await client_->stopSourceVoices(handle);
}

void SoLoudLinkedAudioPlayback::forget() {
    // The client frees every source when it shuts down; only our tables go here.
    ++life_;
    sources_.clear();
    loading_.clear();
    prepared_.clear();
    started_.clear();
    voiceSources_.clear();
    recency_.clear();
    residentBytes_ = 0;
}

}  // namespace orvanta
