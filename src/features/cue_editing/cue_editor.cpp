/*
 * Drives the cue half of an edit dialog. Each user action either edits CueEditorState through
 * change, which emits stateChanged only when the edited copy differs, or starts a coroutine
 * through spawnGuarded that awaits the engine, picker, importer or storage. Each member coroutine
 * copies alive_ into a weak pointer before its first await. After an await it returns without
 * touching state when that pointer has expired or close has run. Paths of imported copies collect
 * in imported_ until close, which deletes all but the kept one; a copy whose import ends after
 * close is deleted at once.
 */
#include "features/cue_editing/cue_editor.h"

#include "core/async/async_guard.h"
#include "core/audio/i_audio_engine.h"
#include "core/errors/orvanta_error.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/files/linked_audio_import_service.h"
#include "core/files/linked_audio_picker.h"
#include "core/logging/logger.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>

namespace orvanta {

namespace {

// Takes the path and the logger by value, so the coroutine keeps its own copies after the spawning
// call has returned. A failed delete is only logged, because the callers spawn this task and do
// not await it.
QCoro::Task<void> deleteCopy(LinkedAudioFileStorage& storage, QString path, Logger log) {
    try {
        auto deleting = storage.deleteFromStorage(std::move(path));
        co_await std::move(deleting);
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to delete an unused custom file copy."), error);
    }
}

}  // namespace

// Services holds references, so the engine, picker, importer and storage must outlive the editor.
// The first state comes from CueEditorState::start.
CueEditor::CueEditor(Services services, Behaviour behaviour, const std::optional<AudioCue>& initialCue,
                     QObject* parent)
    : QObject(parent), services_(services), behaviour_(std::move(behaviour)),
      state_(CueEditorState::start(initialCue)) {}

// An editor destroyed without close runs close with an empty kept path, so every copy imported
// here is deleted. Releasing alive_ afterwards expires the weak pointers that pending coroutines
// hold.
CueEditor::~CueEditor() {
    if (!closed_) close();
}

void CueEditor::setVoiceText(const QString& text) {
    change([&](CueEditorState& s) { s.voiceText = text; });
}

// Index 0, and any index outside 1..availableVoices.size(), selects the default voice. Index i
// picks voice i − 1: with three voices, index 3 picks availableVoices[2] and index 4 resets to the
// default.
void CueEditor::chooseVoice(int index) {
    change([&](CueEditorState& s) {
        if (index <= 0 || index > static_cast<int>(s.availableVoices.size())) {
            s.selectedVoiceIdentifier.reset();
        } else {
            s.selectedVoiceIdentifier = s.availableVoices[static_cast<std::size_t>(index - 1)].identifier;
        }
    });
}

// These wrappers return at once and leave the coroutine running under spawnGuarded.
void CueEditor::startLoadingVoices() { spawnGuarded(loadAvailableVoices()); }
void CueEditor::pickCustomFile() { spawnGuarded(pickCustomFileNow()); }
void CueEditor::previewVoice() { spawnGuarded(previewVoiceNow()); }
void CueEditor::stopVoicePreview() { spawnGuarded(stopVoicePreviewNow()); }
void CueEditor::previewCustomFile() { spawnGuarded(previewCustomFileNow()); }
void CueEditor::stopCustomFilePreview() { spawnGuarded(stopCustomFilePreviewNow()); }

QCoro::Task<void> CueEditor::loadAvailableVoices() {
    // A weak copy lets the coroutine tell, once resumed, that the editor was destroyed while it
    // waited.
    const std::weak_ptr<bool> alive = alive_;
    const Logger log(behaviour_.loggerName);
    try {
        auto loading = services_.engine.getAvailableVoices();
        std::vector<TextToSpeechVoice> voices = co_await std::move(loading);
        if (alive.expired() || closed_) co_return;
        // A voice without an identifier cannot be chosen again later.
        std::erase_if(voices, [](const auto& voice) { return !voice.identifier; });
        change([&](CueEditorState& s) {
            s.isLoadingVoices = false;
            s.availableVoices = voices;
            // An empty list shows behaviour_.noVoicesMessage, which may itself be none; a
            // non-empty list clears any earlier message.
            s.voiceStatusMessage = voices.empty() ? behaviour_.noVoicesMessage : std::nullopt;
            // A saved identifier that the engine no longer offers falls back to the default, so
            // voiceIndex gives 0 and build carries no voice.
            const bool offered = std::any_of(voices.begin(), voices.end(),
                                             [&](const auto& voice) { return voice.identifier == s.selectedVoiceIdentifier; });
            if (s.selectedVoiceIdentifier && !offered) s.selectedVoiceIdentifier.reset();
        });
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to load available voices."), error);
        // The loading flag is cleared on failure as well, and a fixed message replaces the voice
        // chooser.
        if (alive.expired() || closed_) co_return;
        change([](CueEditorState& s) {
            s.isLoadingVoices = false;
            s.voiceStatusMessage = QStringLiteral("Voice cues are not available on this device.");
        });
    }
}

QCoro::Task<void> CueEditor::pickCustomFileNow() {
    // A press while isPicking is set returns without opening a second picker.
    if (closed_ || state_.isPicking) co_return;
    const std::weak_ptr<bool> alive = alive_;
    const Logger log(behaviour_.loggerName);
    LinkedAudioFileStorage& storage = services_.storage;
    LinkedAudioImportService& importer = services_.importer;
    // The flag is set before the first await, so the guard above holds for the whole pick and
    // import.
    change([](CueEditorState& s) { s.isPicking = true; });
    try {
        auto picking = services_.picker.pickAudioFile();
        const auto picked = co_await std::move(picking);
        if (alive.expired() || closed_) co_return;
        // An empty pick result only clears the flag; nothing is imported.
        if (!picked) {
            change([](CueEditorState& s) { s.isPicking = false; });
            co_return;
        }
        auto importing = importer.importPickedAudioFile(*picked);
        const PickedLinkedAudioFile stored = co_await std::move(importing);
        if (alive.expired() || closed_) {
            // The dialog closed while the copy was made: nothing will name it.
            spawnGuarded(deleteCopy(storage, stored.path, log));
            co_return;
        }
        // The path is recorded before it becomes the chosen file, so close can delete it. A later
        // pick leaves this copy in imported_, where it is deleted at close unless it is the kept
        // one.
        imported_.push_back(stored.path);
        change([&](CueEditorState& s) {
            s.isPicking = false;
            s.customFilePath = stored.path;
            s.customFileDisplayName = stored.name;
        });
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to import custom cue file."), error);
        if (alive.expired() || closed_) co_return;
        change([](CueEditorState& s) { s.isPicking = false; });
        // A failed import keeps the file chosen earlier and tells the user through
        // transientMessage.
        emit transientMessage(QStringLiteral("Import failed: ") + errorText(error));
    }
}

QCoro::Task<void> CueEditor::previewVoiceNow() {
    const QString text = state_.voiceText.trimmed();
    // The trimmed text is spoken. Blank text, a closed editor, or a voice preview already running
    // does nothing.
    if (closed_ || text.isEmpty() || state_.isPreviewingVoice) co_return;
    const std::weak_ptr<bool> alive = alive_;
    const Logger log(behaviour_.loggerName);
    // The voice is captured now, so choosing another voice during the await does not change this
    // preview.
    const std::optional<QString> voice = state_.selectedVoiceIdentifier;
    change([](CueEditorState& s) { s.isPreviewingVoice = true; });
    try {
        auto speaking = services_.engine.speakCue(text, voice);
        co_await std::move(speaking);
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to preview voice cue."), error);
        if (!alive.expired() && !closed_)
            emit transientMessage(QStringLiteral("Voice preview failed. TTS is not available."));
    }
    // Whether speaking succeeded or failed, the flag is cleared afterwards unless the editor is
    // gone.
    if (alive.expired() || closed_) co_return;
    change([](CueEditorState& s) { s.isPreviewingVoice = false; });
}

QCoro::Task<void> CueEditor::stopVoicePreviewNow() {
    const std::weak_ptr<bool> alive = alive_;
    // The engine is asked to stop even when no preview flag is set. The flag is cleared only after
    // stop completes, and only while the editor is open.
    auto stopping = services_.engine.stop();
    co_await std::move(stopping);
    if (alive.expired() || closed_) co_return;
    change([](CueEditorState& s) { s.isPreviewingVoice = false; });
}

QCoro::Task<void> CueEditor::previewCustomFileNow() {
    const QString path = state_.customFilePath.trimmed();
    if (closed_ || path.isEmpty() || state_.isPreviewingCustomFile) co_return;
    const std::weak_ptr<bool> alive = alive_;
    const Logger log(behaviour_.loggerName);
    // With previewFileAtCueVolume set, volumePercent 80 and previewVolume 0.5 give 0.8 × 0.5 =
    // 0.4; without it the file plays at 0.5.
    const double volume = behaviour_.previewFileAtCueVolume
                              ? state_.volumePercent / 100.0 * services_.previewVolume
                              : services_.previewVolume;
    change([](CueEditorState& s) { s.isPreviewingCustomFile = true; });
    try {
        auto playing = services_.engine.playLinkedAudio(path, std::chrono::microseconds{0}, volume, std::nullopt);
        co_await std::move(playing);
    } catch (const std::exception& error) {
        // Unlike the voice preview, a failed file preview is only logged and shows no message.
        log.warning(QStringLiteral("Failed to preview custom file cue."), error);
    }
    if (alive.expired() || closed_) co_return;
    change([](CueEditorState& s) { s.isPreviewingCustomFile = false; });
}

QCoro::Task<void> CueEditor::stopCustomFilePreviewNow() {
    const std::weak_ptr<bool> alive = alive_;
    auto stopping = services_.engine.stop();
    co_await std::move(stopping);
    if (alive.expired() || closed_) co_return;
    change([](CueEditorState& s) { s.isPreviewingCustomFile = false; });
}

// A second call returns none and does nothing. An empty kept matches no path, so every copy is
// deleted. When kept names a copy from imported_, that copy survives and is returned: imports A
// and B with kept = B delete A and return B. A kept path not imported here is neither deleted nor
// returned.
std::optional<QString> CueEditor::close(const QString& kept) {
    if (closed_) return std::nullopt;
    // closed_ is set first, so coroutines resuming later see it and leave the state alone.
    closed_ = true;
    const Logger log(behaviour_.loggerName);
    std::optional<QString> keptCopy;
    for (const QString& path : imported_) {
        if (!kept.isEmpty() && path == kept) {
            keptCopy = path;
        } else {
            spawnGuarded(deleteCopy(services_.storage, path, log));
        }
    }
    imported_.clear();
    // The stop is only requested, not awaited, and only when a preview flag is still set.
    if (behaviour_.stopPreviewOnClose && (state_.isPreviewingVoice || state_.isPreviewingCustomFile))
        spawnGuarded(services_.engine.stop());
    return keptCopy;
}

}  // namespace orvanta
