/*
 * Implements the recording engine. Each operation appends one line to calls_, made of its name
 * and, when there are any, space-separated details. Asynchronous operations go through enter,
 * which records the call, waits for any scripted delay on the UI scheduler, and then throws any
 * scripted failure. Synchronous ones record the call and some then throw, with no delay. Failures
 * and delays are keyed by operation name, which is the first word of a call line; that is also the
 * word count() matches.
 */
#include "support/app/recording_audio_engine.h"

#include "core/async/ui_delay.h"
#include "core/domain/enum_names.h"
#include "core/errors/orvanta_error.h"

#include <algorithm>
#include <stdexcept>

namespace orvanta::testing {

RecordingAudioEngine::RecordingAudioEngine(std::shared_ptr<UiScheduler> scheduler, QObject* parent)
    : QObject(parent), scheduler_(std::move(scheduler)) {}

int RecordingAudioEngine::count(const QString& operation) const {
    int n = 0;
    for (const auto& call : calls_)
        if (call.section(QLatin1Char(' '), 0, 0) == operation) ++n;
    return n;
}

void RecordingAudioEngine::clearCalls() {
    calls_.clear();
    emit callsChanged();
}

void RecordingAudioEngine::fail(const QString& operation, const QString& message) {
    // insert replaces any earlier failure for the same operation; with foreign false, the failure
    // throws IoError.
    failures_.insert(operation, {message, false});
}

void RecordingAudioEngine::failForeign(const QString& operation, const QString& message) {
    failures_.insert(operation, {message, true});
}

void RecordingAudioEngine::clearFailure(const QString& operation) { failures_.remove(operation); }

// The delay stays until it is replaced. enter ignores values of zero or less, and any delay when
// there is no scheduler.
void RecordingAudioEngine::delay(const QString& operation, int milliseconds) { delays_.insert(operation, milliseconds); }

void RecordingAudioEngine::record(const QString& operation, const QString& details) {
    // An empty details string leaves the line as the bare name, with no trailing space.
    calls_.append(details.isEmpty() ? operation : operation + QLatin1Char(' ') + details);
    emit callsChanged();
}

void RecordingAudioEngine::raiseIfScripted(const QString& operation) const {
    const auto failure = failures_.constFind(operation);
    if (failure == failures_.constEnd()) return;
    // A foreign failure throws std::runtime_error, so callers meet an exception that is not an
    // IoError.
    if (failure->foreign) throw std::runtime_error(failure->message.toStdString());
    throw IoError(failure->message);
}

QCoro::Task<void> RecordingAudioEngine::enter(QString operation, QString details) {
    // The call is recorded before any delay or failure, so calls that are delayed or that fail
    // still appear in calls.
    record(operation, details);
    if (const int ms = delays_.value(operation, 0); ms > 0 && scheduler_)
        co_await uiDelay(scheduler_, std::chrono::milliseconds(ms));
    // The failure is raised after the delay, so a delayed failing call fails only once its delay
    // has passed.
    raiseIfScripted(operation);
}

QCoro::Task<void> RecordingAudioEngine::initialize() {
    co_await enter(QStringLiteral("initialize"), {});
    // This line is reached only if enter did not throw, so a scripted initialize failure leaves
    // the engine uninitialized. callsChanged is emitted again because the initialized property
    // uses that signal as well.
    initialized_ = true;
    emit callsChanged();
}

QCoro::Task<void> RecordingAudioEngine::dispose() {
    co_await enter(QStringLiteral("dispose"), {});
    // As with initialize, a scripted dispose failure leaves initialized true.
    initialized_ = false;
    emit callsChanged();
}

QCoro::Task<void> RecordingAudioEngine::stop() { co_await enter(QStringLiteral("stop"), {}); }

QCoro::Task<void> RecordingAudioEngine::loadClickSoundSet(ClickSoundSet set) {
    co_await enter(QStringLiteral("loadClickSoundSet"), enumName(set));
}

void RecordingAudioEngine::selectClickSoundSet(ClickSoundSet set) {
    record(QStringLiteral("selectClickSoundSet"), enumName(set));
    raiseIfScripted(QStringLiteral("selectClickSoundSet"));
}

void RecordingAudioEngine::setMasterVolume(double volume) {
    // This call is only recorded and can never fail.
    record(QStringLiteral("setMasterVolume"), QString::number(volume));
}

void RecordingAudioEngine::setClickChannelVolume(ClickSoundVariant variant, double volume) {
    // The stored volume is clamped but the recorded text is not. For example, 1.4 is recorded as
    // "1.4" while clickVolume returns 1.0.
    clickVolumes_.insert(static_cast<int>(variant), std::clamp(volume, 0.0, 1.0));
    record(QStringLiteral("setClickChannelVolume"), enumName(variant) + QLatin1Char(' ') + QString::number(volume));
}

double RecordingAudioEngine::clickVolume(ClickSoundVariant variant) const {
    // Returns 1.0 for a variant whose volume was never set.
    return clickVolumes_.value(static_cast<int>(variant), 1.0);
}

void RecordingAudioEngine::playClick(AccentLevel accent, std::optional<AudioClockTime>) {
    record(QStringLiteral("playClick"), enumName(accent));
    raiseIfScripted(QStringLiteral("playClick"));
}

void RecordingAudioEngine::playSubdivisionClick(std::optional<AudioClockTime>) {
    record(QStringLiteral("playSubdivisionClick"));
    raiseIfScripted(QStringLiteral("playSubdivisionClick"));
}

QCoro::Task<void> RecordingAudioEngine::playCue(AudioCue cue, std::optional<AudioClockTime>) {
    // The details are the cue type, then the voice text and the file path when present. For
    // example, a voice cue saying "Ready" gives "playCue voice Ready".
    QString details = enumName(cue.type);
    if (cue.voiceText) details += QLatin1Char(' ') + *cue.voiceText;
    if (cue.customFilePath) details += QLatin1Char(' ') + *cue.customFilePath;
    co_await enter(QStringLiteral("playCue"), details);
}

QCoro::Task<void> RecordingAudioEngine::speakCue(QString text, std::optional<QString>) {
    co_await enter(QStringLiteral("speakCue"), text);
}

QCoro::Task<std::vector<TextToSpeechVoice>> RecordingAudioEngine::getAvailableVoices() {
    co_await enter(QStringLiteral("getAvailableVoices"), {});
    // voices_ is copied after the delay, so voices added while the call waits are included in the
    // answer.
    std::vector<TextToSpeechVoice> voices = voices_;
    co_return voices;
}

void RecordingAudioEngine::addVoice(const QString& name, const QString& locale, const QString& identifier) {
    voices_.push_back(TextToSpeechVoice{name, locale, identifier});
}

QCoro::Task<void> RecordingAudioEngine::preloadLinkedAudio(QString path) {
    co_await enter(QStringLiteral("preloadLinkedAudio"), path);
}

QCoro::Task<void> RecordingAudioEngine::playLinkedAudio(QString path, std::chrono::microseconds offset, double volume,
                                                        std::optional<AudioClockTime>) {
    co_await enter(QStringLiteral("playLinkedAudio"),
                   QStringLiteral("%1 %2 %3").arg(path).arg(offset.count()).arg(volume));
}

QCoro::Task<PreparedLinkedAudioHandle> RecordingAudioEngine::prepareLinkedAudioPlayback(
    QString path, std::chrono::microseconds offset, double volume) {
    co_await enter(QStringLiteral("prepareLinkedAudioPlayback"),
                   QStringLiteral("%1 %2 %3").arg(path).arg(offset.count()).arg(volume));
    // The handle id carries the path, so the later play and release lines show which file they
    // refer to.
    co_return PreparedLinkedAudioHandle{QStringLiteral("linked-audio::") + path};
}

QCoro::Task<void> RecordingAudioEngine::playPreparedLinkedAudio(PreparedLinkedAudioHandle handle,
                                                                std::optional<AudioClockTime>) {
    co_await enter(QStringLiteral("playPreparedLinkedAudio"), handle.id);
}

QCoro::Task<void> RecordingAudioEngine::releasePreparedLinkedAudio(PreparedLinkedAudioHandle handle) {
    co_await enter(QStringLiteral("releasePreparedLinkedAudio"), handle.id);
}

void RecordingAudioEngine::stopLinkedAudioPlayback(PreparedLinkedAudioHandle handle, std::optional<AudioClockTime>) {
    // This call is only recorded; it is never delayed and never fails.
    record(QStringLiteral("stopLinkedAudioPlayback"), handle.id);
}

}  // namespace orvanta::testing
