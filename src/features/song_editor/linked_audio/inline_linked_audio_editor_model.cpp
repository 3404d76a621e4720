/*
 * Drives the inline editor of the song's backing file through one state value. Each user step
 * copies the state, edits the copy and swaps it in through change and replace, which signal only a
 * real difference. Edited files go through report, which records them in the state before handing
 * them to the target; refresh can therefore tell the form's own echo from a new file. The preload,
 * the waveform load and the preview are coroutines that first await repaired(). Each checks a weak
 * copy of alive_ after every await, so results that arrive after destruction are dropped.
 */
#include "features/song_editor/linked_audio/inline_linked_audio_editor_model.h"

#include "core/async/async_guard.h"
#include "core/async/ui_scheduler.h"
#include "core/audio/i_audio_engine.h"
#include "core/decoding/linked_audio_clip_loader.h"
#include "core/errors/orvanta_error.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/files/run_on_worker.h"
#include "core/logging/logger.h"
#include "core/validation/whole_number.h"
#include "features/song_editor/song_editor_item_target.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace orvanta {

namespace {

const Logger log("_InlineLinkedAudioEditorState");

// The field's text as a whole number, saturated into the int range; none when it is no number.
std::optional<int> fieldNumber(const QString& text) {
    const auto value = parseWholeNumber(text);
    if (!value) return std::nullopt;
    // A value beyond int, e.g. 5,000,000,000, becomes 2,147,483,647 instead of wrapping.
    // setOffsetMilliseconds then clamps it to the offset limit.
    return static_cast<int>(std::clamp<long long>(*value, INT32_MIN, INT32_MAX));
}

}  // namespace

// With no linked audio, the state starts from a default LinkedAudioFile. The song id is captured
// here so that report and refresh can later detect that the form has moved to another song.
InlineLinkedAudioEditorModel::InlineLinkedAudioEditorModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)),
      state_(InlineLinkedAudioEditorState::start(services_.target.linkedAudio().value_or(LinkedAudioFile{}))),
      songId_(services_.target.draftSong().id) {}

// The engine stop is spawned and not awaited. When the members are then destroyed, alive_ goes
// with them, and every pending coroutine's weak copy expires and returns early.
InlineLinkedAudioEditorModel::~InlineLinkedAudioEditorModel() {
    cancelStopTimer();
    if (state_.isPreviewing) spawnGuarded(services_.engine.stop());
}

QVariant InlineLinkedAudioEditorModel::waveform() const {
    return state_.waveform ? QVariant::fromValue(*state_.waveform) : QVariant();
}

// An equal state emits nothing, so bindings are not re-read for no-op edits. Waveforms compare by
// their shared peaks, not element by element.
void InlineLinkedAudioEditorModel::replace(InlineLinkedAudioEditorState next) {
    if (next == state_) return;
    state_ = std::move(next);
    emit stateChanged();
}

// The file goes into state_ before the target sees it. A later refresh then reads the same file
// back, finds it equal and does nothing.
void InlineLinkedAudioEditorModel::report(const LinkedAudioFile& file) {
    // The form shows another song now: this editor's work is not for it.
    if (file == state_.file || services_.target.draftSong().id != songId_) return;
    change([&](InlineLinkedAudioEditorState& s) { s.file = file; });
    services_.target.replaceLinkedAudio(file);
}

// The two tasks run side by side and each awaits its own repair. A repaired path reported by the
// first makes the second's report a no-op, because the files are equal.
void InlineLinkedAudioEditorModel::start() {
    spawnGuarded(preloadNow());
    spawnGuarded(loadWaveformNow());
}

// Skipped when the form has no file, the same file or another song. An offset-only change, e.g. 0
// to 250, just rewrites the field to "250". A new path also restarts the preload and the waveform
// load.
void InlineLinkedAudioEditorModel::refresh() {
    const auto current = services_.target.linkedAudio();
    if (!current || *current == state_.file || services_.target.draftSong().id != songId_) return;
    const bool newPath = current->filePath != state_.file.filePath;
    change([&](InlineLinkedAudioEditorState& s) {
        s.file = *current;
        const QString text = QString::number(current->offsetMilliseconds);
        if (s.offsetText != text) s.offsetText = text;
    });
    if (newPath) start();
}

// NaN and infinities become 0; other values are rounded, then clamped to 0 through the limit.
// Example: 1234.6 with a 1000 ms waveform gives 1000, and the field is rewritten to "1000" even
// when report skips an unchanged file.
void InlineLinkedAudioEditorModel::setOffsetMilliseconds(double value) {
    const double limit = state_.offsetLimit();
    const int clamped = static_cast<int>(std::clamp(std::isfinite(value) ? std::round(value) : 0.0, 0.0, limit));
    change([&](InlineLinkedAudioEditorState& s) { s.offsetText = QString::number(clamped); });
    LinkedAudioFile next = state_.file;
    next.offsetMilliseconds = clamped;
    report(next);
}

// The raw text is kept even when it is no number, so offsetError can flag it. A number is applied
// and the field is rewritten clamped: "2000" with a 1500 ms waveform leaves "1500".
void InlineLinkedAudioEditorModel::setOffsetText(const QString& text) {
    change([&](InlineLinkedAudioEditorState& s) { s.offsetText = text; });
    if (const auto value = fieldNumber(text)) setOffsetMilliseconds(*value);
}

// Starts from the field, not the file. Example: "300" with delta -500 gives -200, which clamps to
// 0; unreadable text counts as 0.
void InlineLinkedAudioEditorModel::adjustOffset(int delta) {
    setOffsetMilliseconds(static_cast<double>(fieldNumber(state_.offsetText).value_or(0)) + delta);
}

// Only the live flag differs from the current file; report drops the call when the flag is already
// set.
void InlineLinkedAudioEditorModel::setPlayInLiveMode(bool on) {
    LinkedAudioFile next = state_.file;
    next.playInLiveMode = on;
    report(next);
}

// The asked file is captured before the await. The repaired path is reported only if the editor
// still exists, the path actually changed, and the state still holds the asked path, so a file
// swapped in during the repair is not overwritten. The repaired file is returned either way.
QCoro::Task<LinkedAudioFile> InlineLinkedAudioEditorModel::repaired() {
    const std::weak_ptr<bool> alive = alive_;
    const LinkedAudioFile asked = state_.file;
    LinkedAudioFile found = co_await services_.repair.repairIfNeeded(asked);
    if (!alive.expired() && found.filePath != asked.filePath && state_.file.filePath == asked.filePath) {
        LinkedAudioFile next = state_.file;
        next.filePath = found.filePath;
        report(next);
    }
    co_return found;
}

// Each await is followed by an alive check. Failures are only logged and leave the state
// untouched.
QCoro::Task<void> InlineLinkedAudioEditorModel::preloadNow() {
    const std::weak_ptr<bool> alive = alive_;
    IAudioEngine& engine = services_.engine;
    try {
        const LinkedAudioFile file = co_await repaired();
        if (alive.expired()) co_return;
        co_await engine.initialize();
        if (alive.expired()) co_return;
        co_await engine.preloadLinkedAudio(file.filePath);
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to preload linked audio for song editor."), error);
    }
}

// The path is declared outside the try so the catch can test whether this load is still the
// current one.
QCoro::Task<void> InlineLinkedAudioEditorModel::loadWaveformNow() {
    const std::weak_ptr<bool> alive = alive_;
    LinkedAudioClipLoader& loader = services_.clipLoader;
    QString path;
    try {
        const LinkedAudioFile file = co_await repaired();
        if (alive.expired()) co_return;
        path = file.filePath;
        // A path whose waveform is already loaded is not decoded again.
        if (state_.waveformPath == path && state_.waveform) co_return;
        // Clears the old waveform and error and records the path, which marks this load as the
        // current one.
        change([&](InlineLinkedAudioEditorState& s) {
            s.waveformPath = path;
            s.isLoadingWaveform = true;
            s.waveformError.reset();
            s.waveform.reset();
        });
        const ExportAudioClip clip = co_await loader.loadClip(file);
        // A full-resolution clip (the mobile loader) takes tens of milliseconds to reduce.
        auto reduce = [clip] { return LinkedAudioWaveformData::fromClip(clip); };
        LinkedAudioWaveformData waveform = co_await runOnWorker(std::move(reduce));
        // A load begun later for another path has changed waveformPath; this older result is
        // dropped.
        if (alive.expired() || state_.waveformPath != path) co_return;
        if (waveform.durationMillis() <= 0) {
            // A missing or unreadable file gives an empty clip: no range for the offset, so the
            // stored offset stays as it is and the strip says so.
            log.warning(QStringLiteral("Failed to load linked audio waveform."),
                        FormatError(QStringLiteral("No audio in linked audio file: %1").arg(path)));
            change([](InlineLinkedAudioEditorState& s) {
                s.isLoadingWaveform = false;
                s.waveformError = QStringLiteral("Could not load waveform.");
            });
            co_return;
        }
        // Once the length is known, the stored offset is pulled into range and reported. Example:
        // 5000 ms on a 3000 ms file becomes 3000, and the field shows "3000".
        const int duration = waveform.durationMillis();
        if (state_.file.offsetMilliseconds < 0 || state_.file.offsetMilliseconds > duration) {
            LinkedAudioFile next = state_.file;
            next.offsetMilliseconds = std::clamp(next.offsetMilliseconds, 0, duration);
            change([&](InlineLinkedAudioEditorState& s) { s.offsetText = QString::number(next.offsetMilliseconds); });
            report(next);
        }
        change([&](InlineLinkedAudioEditorState& s) {
            s.waveform = waveform;
            s.isLoadingWaveform = false;
        });
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to load linked audio waveform."), error);
        // A stale or orphaned failure leaves the current load's state alone.
        if (alive.expired() || state_.waveformPath != path) co_return;
        change([](InlineLinkedAudioEditorState& s) {
            s.isLoadingWaveform = false;
            s.waveformError = QStringLiteral("Could not load waveform.");
        });
    }
}

// The same check is repeated in togglePreviewNow because that method can be awaited directly.
void InlineLinkedAudioEditorModel::togglePreview() {
    if (state_.isStartingPreview) return;
    spawnGuarded(togglePreviewNow());
}

// Stop path: the timer is cancelled before the engine stop, so it cannot clear isPreviewing a
// second time. Start path: isStartingPreview is set before the first await, so presses are ignored
// until playback has begun or failed.
QCoro::Task<void> InlineLinkedAudioEditorModel::togglePreviewNow() {
    if (state_.isStartingPreview) co_return;
    const std::weak_ptr<bool> alive = alive_;
    IAudioEngine& engine = services_.engine;
    if (state_.isPreviewing) {
        cancelStopTimer();
        co_await engine.stop();
        if (!alive.expired()) change([](InlineLinkedAudioEditorState& s) { s.isPreviewing = false; });
        co_return;
    }
    change([](InlineLinkedAudioEditorState& s) { s.isStartingPreview = true; });
    try {
        const LinkedAudioFile file = co_await repaired();
        if (alive.expired()) co_return;
        // The field wins, with the file's offset as the fallback and 0 as the floor. Example:
        // field "abc" with a file offset of 400 gives 400.
        const int offset = std::max(0, fieldNumber(state_.offsetText).value_or(state_.file.offsetMilliseconds));
        // A volume of 150 % gives 1.0 and 35 % gives 0.35.
        const double volume = std::clamp(services_.songVolumePercent(), 0, 100) / 100.0;
        // Any earlier playback is stopped first so two plays never overlap.
        co_await engine.stop();
        if (alive.expired()) co_return;
        // isPreviewing is set before play is awaited; the catch clears both flags if play throws.
        change([](InlineLinkedAudioEditorState& s) { s.isPreviewing = true; });
        const std::chrono::microseconds from = std::chrono::milliseconds(offset);
        co_await engine.playLinkedAudio(file.filePath, from, volume, std::nullopt);
        if (alive.expired()) co_return;
        change([](InlineLinkedAudioEditorState& s) { s.isStartingPreview = false; });
        scheduleStop(offset);
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to preview linked audio."), error);
        if (alive.expired()) co_return;
        change([](InlineLinkedAudioEditorState& s) {
            s.isStartingPreview = false;
            s.isPreviewing = false;
        });
        emit transientMessage(QStringLiteral("Could not preview linked audio: ") + errorText(error));
    }
}

// The timer runs for the rest of the clip: a 3000 ms waveform from 1200 ms gives 1800 ms. An
// offset at or past the end ends the preview at once. The timer only clears isPreviewing; it does
// not call the engine.
void InlineLinkedAudioEditorModel::scheduleStop(int offsetMillis) {
    cancelStopTimer();
    // Without a waveform the length is unknown: the preview runs until Stop is pressed.
    if (!state_.waveform) return;
    const int rest = state_.waveform->durationMillis() - offsetMillis;
    if (rest <= 0) {
        change([](InlineLinkedAudioEditorState& s) { s.isPreviewing = false; });
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    // The callback captures this but returns early once alive has expired.
    stopTimer_ = services_.scheduler.schedule(std::chrono::milliseconds(rest), [this, alive] {
        if (alive.expired()) return;
        stopTimer_.reset();
        change([](InlineLinkedAudioEditorState& s) { s.isPreviewing = false; });
    });
}

// With no timer, this only resets an empty pointer.
void InlineLinkedAudioEditorModel::cancelStopTimer() {
    if (stopTimer_) stopTimer_->cancel();
    stopTimer_.reset();
}

}  // namespace orvanta
