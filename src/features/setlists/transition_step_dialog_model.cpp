#include "features/setlists/transition_step_dialog_model.h"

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

const Logger log("_TransitionStepDialog");

constexpr std::array stepTypes{SetlistTransitionStepType::countInBars, SetlistTransitionStepType::pauseTimer,
                               SetlistTransitionStepType::manual, SetlistTransitionStepType::audio};
constexpr std::array cueTypes{AudioCueType::intervalSignal, AudioCueType::maxSignal, AudioCueType::lowPulse,
                              AudioCueType::midPulse,       AudioCueType::highPulse, AudioCueType::voice,
                              AudioCueType::customFile};

QCoro::Task<void> deleteCopy(LinkedAudioFileStorage& storage, QString path) {
    try {
        co_await storage.deleteFromStorage(std::move(path));
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to delete replaced custom file."), error);
    }
}

}  // namespace

TransitionStepDialogModel::TransitionStepDialogModel(Services services, std::optional<SetlistTransitionStep> initialStep,
                                                     QObject* parent)
    : QObject(parent), services_(std::move(services)), initial_(std::move(initialStep)),
      state_(TransitionStepDialogState::start(initial_)) {}

TransitionStepDialogModel::~TransitionStepDialogModel() {
    if (!closed_) closeKeeping({});
}

void TransitionStepDialogModel::replace(TransitionStepDialogState next) {
    if (next == state_) return;
    state_ = std::move(next);
    emit stateChanged();
}

QStringList TransitionStepDialogModel::typeLabels() {
    QStringList labels;
    for (const auto type : stepTypes) labels.append(displayLabel(type));
    return labels;
}

QStringList TransitionStepDialogModel::cueTypeLabels() {
    QStringList labels;
    for (const auto type : cueTypes) labels.append(displayLabel(type));
    return labels;
}

int TransitionStepDialogModel::voiceIndex() const {
    if (!state_.selectedVoiceIdentifier) return 0;
    const auto& voices = state_.availableVoices;
    const auto it = std::find_if(voices.begin(), voices.end(),
                                 [&](const auto& voice) { return voice.identifier == state_.selectedVoiceIdentifier; });
    return it == voices.end() ? 0 : static_cast<int>(it - voices.begin()) + 1;
}

QStringList TransitionStepDialogModel::voiceLabels() const {
    QStringList labels{QStringLiteral("Default")};
    for (const auto& voice : state_.availableVoices) labels.append(voice.displayLabel());
    return labels;
}

void TransitionStepDialogModel::start() { spawnGuarded(loadAvailableVoices()); }

void TransitionStepDialogModel::chooseType(int index) {
    if (index < 0 || index >= static_cast<int>(stepTypes.size())) return;
    change([&](TransitionStepDialogState& s) {
        s.type = stepTypes[static_cast<std::size_t>(index)];
        if (s.type == SetlistTransitionStepType::manual || s.type == SetlistTransitionStepType::audio)
            s.valueText = QStringLiteral("0");
    });
}

void TransitionStepDialogModel::chooseCueType(int index) {
    if (index < 0 || index >= static_cast<int>(cueTypes.size())) return;
    change([&](TransitionStepDialogState& s) { s.audioCueType = cueTypes[static_cast<std::size_t>(index)]; });
}

void TransitionStepDialogModel::setValueText(const QString& text) {
    change([&](TransitionStepDialogState& s) { s.valueText = text; });
}
void TransitionStepDialogModel::setPauseMinutesText(const QString& text) {
    change([&](TransitionStepDialogState& s) { s.pauseMinutesText = text; });
}
void TransitionStepDialogModel::setPauseSecondsText(const QString& text) {
    change([&](TransitionStepDialogState& s) { s.pauseSecondsText = text; });
}
void TransitionStepDialogModel::setVoiceText(const QString& text) {
    change([&](TransitionStepDialogState& s) { s.voiceText = text; });
}

void TransitionStepDialogModel::chooseVoice(int index) {
    change([&](TransitionStepDialogState& s) {
        if (index <= 0 || index > static_cast<int>(s.availableVoices.size())) {
            s.selectedVoiceIdentifier.reset();
        } else {
            s.selectedVoiceIdentifier = s.availableVoices[static_cast<std::size_t>(index - 1)].identifier;
        }
    });
}

QCoro::Task<void> TransitionStepDialogModel::loadAvailableVoices() {
    const std::weak_ptr<bool> alive = alive_;
    try {
        std::vector<TextToSpeechVoice> voices = co_await services_.engine.getAvailableVoices();
        if (alive.expired() || closed_) co_return;
        std::erase_if(voices, [](const auto& voice) { return !voice.identifier; });
        change([&](TransitionStepDialogState& s) {
            s.isLoadingVoices = false;
            s.availableVoices = voices;
            s.voiceStatusMessage = voices.empty()
                                       ? std::optional(QStringLiteral("No voices available. Install a TTS engine on this device."))
                                       : std::nullopt;
            const bool offered = std::any_of(voices.begin(), voices.end(),
                                             [&](const auto& voice) { return voice.identifier == s.selectedVoiceIdentifier; });
            if (s.selectedVoiceIdentifier && !offered) s.selectedVoiceIdentifier.reset();
        });
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to load available voices."), error);
        if (alive.expired() || closed_) co_return;
        change([](TransitionStepDialogState& s) {
            s.isLoadingVoices = false;
            s.voiceStatusMessage = QStringLiteral("Voice cues are not available on this device.");
        });
    }
}

void TransitionStepDialogModel::pickCustomFile() { spawnGuarded(pickCustomFileNow()); }

QCoro::Task<void> TransitionStepDialogModel::pickCustomFileNow() {
    const std::weak_ptr<bool> alive = alive_;
    LinkedAudioFileStorage& storage = services_.storage;
    try {
        const auto picked = co_await services_.picker.pickAudioFile();
        if (!picked || alive.expired() || closed_) co_return;
        const PickedLinkedAudioFile stored = co_await services_.importer.importPickedAudioFile(*picked);
        if (alive.expired() || closed_) {
            // The dialog closed while the copy was made: nothing will name it.
            spawnGuarded(deleteCopy(storage, stored.path));
            co_return;
        }
        imported_.push_back(stored.path);
        change([&](TransitionStepDialogState& s) {
            s.customFilePath = stored.path;
            s.customFileDisplayName = stored.name;
        });
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to import custom cue file."), error);
        if (!alive.expired() && !closed_) emit transientMessage(QStringLiteral("Import failed: ") + errorText(error));
    }
}

void TransitionStepDialogModel::previewVoice() { spawnGuarded(previewVoiceNow()); }

QCoro::Task<void> TransitionStepDialogModel::previewVoiceNow() {
    const QString text = state_.voiceText.trimmed();
    if (text.isEmpty()) co_return;
    const std::weak_ptr<bool> alive = alive_;
    change([](TransitionStepDialogState& s) { s.isPreviewingVoice = true; });
    try {
        co_await services_.engine.speakCue(text, state_.selectedVoiceIdentifier);
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to preview voice cue."), error);
        if (!alive.expired() && !closed_)
            emit transientMessage(QStringLiteral("Voice preview failed. TTS is not available."));
    }
    if (alive.expired() || closed_) co_return;
    change([](TransitionStepDialogState& s) { s.isPreviewingVoice = false; });
}

void TransitionStepDialogModel::stopVoicePreview() {
    const std::weak_ptr<bool> alive = alive_;
    auto stopping = [](TransitionStepDialogModel* self, std::weak_ptr<bool> alive) -> QCoro::Task<void> {
        co_await self->services_.engine.stop();
        if (!alive.expired()) self->change([](TransitionStepDialogState& s) { s.isPreviewingVoice = false; });
    };
    spawnGuarded(stopping(this, alive));
}

void TransitionStepDialogModel::previewCustomFile() { spawnGuarded(previewCustomFileNow()); }

QCoro::Task<void> TransitionStepDialogModel::previewCustomFileNow() {
    const QString path = state_.customFilePath.trimmed();
    if (path.isEmpty()) co_return;
    const std::weak_ptr<bool> alive = alive_;
    change([](TransitionStepDialogState& s) { s.isPreviewingCustomFile = true; });
    try {
        co_await services_.engine.playLinkedAudio(path, std::chrono::microseconds{0}, services_.previewVolume,
                                                  std::nullopt);
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to preview custom file cue."), error);
    }
    if (alive.expired() || closed_) co_return;
    change([](TransitionStepDialogState& s) { s.isPreviewingCustomFile = false; });
}

void TransitionStepDialogModel::stopCustomFilePreview() {
    const std::weak_ptr<bool> alive = alive_;
    auto stopping = [](TransitionStepDialogModel* self, std::weak_ptr<bool> alive) -> QCoro::Task<void> {
        co_await self->services_.engine.stop();
        if (!alive.expired()) self->change([](TransitionStepDialogState& s) { s.isPreviewingCustomFile = false; });
    };
    spawnGuarded(stopping(this, alive));
}

std::optional<SetlistTransitionStep> TransitionStepDialogModel::submitStep() {
    if (closed_) return std::nullopt;
    const TransitionStepFieldErrors errors = TransitionStepFormValidator::check(state_);
    change([&](TransitionStepDialogState& s) { s.errors = errors; });
    auto step = TransitionStepFormValidator::build(state_, initial_, services_.createStep);
    if (!step) return std::nullopt;
    const bool namesFile = step->audioCue && step->audioCue->customFilePath;
    closeKeeping(namesFile ? *step->audioCue->customFilePath : QString());
    return step;
}

QVariant TransitionStepDialogModel::submit() {
    auto step = submitStep();
    return step ? QVariant::fromValue(*step) : QVariant();
}

void TransitionStepDialogModel::cancel() {
    if (!closed_) closeKeeping({});
}

void TransitionStepDialogModel::closeKeeping(const QString& kept) {
    closed_ = true;
    for (const QString& path : imported_)
        if (path != kept) spawnGuarded(deleteCopy(services_.storage, path));
    imported_.clear();
}

}  // namespace orvanta
