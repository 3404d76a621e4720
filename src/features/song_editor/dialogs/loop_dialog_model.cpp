/*
 * Drives the loop dialog: each edit builds a new LoopDialogState through that record's pure
 * operations, and replace() swaps it in, refreshing the pass rows and signalling stateChanged only
 * when the record differs. Sub-dialog results for an ending come back through the apply methods,
 * which change that pass's draft through changeDraft. Cue files that event results bring in are
 * tracked in copiedFiles_ against knownFiles_, the files named when the dialog opened.
 * closeKeeping runs once, at Save, Cancel or destruction, and deletes the copies the result does
 * not keep. submitLoop validates, builds the loop, queues the replaced files on the form and hands
 * it the new loop list.
 */
#include "features/song_editor/dialogs/loop_dialog_model.h"

#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/logging/logger.h"
#include "core/validation/whole_number.h"
#include "features/song_editor/song_editor_controller.h"
#include "features/song_editor/song_editor_item_target.h"

#include <QCoro/QCoroTask>

#include <algorithm>

namespace orvanta {

namespace {

const Logger log("_SongLoopDialogState");

// An empty custom path counts as no file, so it is never tracked, kept or deleted.
std::optional<QString> customFileOf(const SongEvent& event) {
    if (!event.audioCue || !event.audioCue->customFilePath || event.audioCue->customFilePath->isEmpty())
        return std::nullopt;
    return event.audioCue->customFilePath;
}

// Adds the custom cue files of every event in the endings; the set holds a file named twice only
// once.
void collectCueFiles(const std::vector<SongLoopAlternativeEnding>& endings, std::set<QString>& files) {
    for (const auto& ending : endings)
        for (const auto& event : ending.songEvents)
            if (auto path = customFileOf(event)) files.insert(*path);
}

// The cue files of the song's own events and of every loop's alternative endings, which the dialog
// treats as already owned when it opens.
std::set<QString> cueFilesOf(const Song& song) {
    std::set<QString> files;
    for (const auto& event : song.songEvents)
        if (auto path = customFileOf(event)) files.insert(*path);
    for (const auto& loop : song.loops) collectCueFiles(loop.alternativeEndings, files);
    return files;
}

// The path is a value parameter, so the coroutine holds its own copy after the caller returns. Any
// std::exception from the storage is logged as a warning and goes no further.
QCoro::Task<void> deleteCopy(LinkedAudioFileStorage& storage, QString path) {
    try {
        co_await storage.deleteFromStorage(std::move(path));
    } catch (const std::exception& error) {
        log.warning(QStringLiteral("Failed to delete an unused custom cue file."), error);
    }
}

// An empty `editedId` appends; otherwise each item of that id is overwritten, and an id that
// matches nothing leaves the list unchanged apart from ordering. Adding a bar-3 item to bars [1,
// 5] gives [1, 3, 5].
template <typename Item>
std::vector<Item> withResult(std::vector<Item> items, const QString& editedId, const Item& result) {
    if (editedId.isEmpty()) {
        items.push_back(result);
    } else {
        for (auto& item : items)
            if (item.id == editedId) item = result;
    }
    return sortedByBar(std::move(items));
}

// Removes every item of the id; an id not present leaves the list as it is.
template <typename Item>
std::vector<Item> without(std::vector<Item> items, const QString& id) {
    std::erase_if(items, [&](const Item& item) { return item.id == id; });
    return items;
}

// The first item of the id, copied out, so the caller can change it without touching the draft.
template <typename Item>
std::optional<Item> findItem(const std::vector<Item>& items, const QString& id) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.id == id; });
    return it == items.end() ? std::nullopt : std::optional(*it);
}

}  // namespace

// state_ is built from initial_ and services_.newId after both are set, since members are
// initialised in declaration order and both come before state_. The edited loop's own ending files
// join knownFiles_, so an event result that names one of them is not counted as a new copy.
LoopDialogModel::LoopDialogModel(Services services, std::optional<SongLoop> initialValue, QObject* parent)
    : QObject(parent), services_(std::move(services)), initial_(std::move(initialValue)),
      state_(LoopDialogState::start(initial_, services_.newId)) {
    // The form is asked once here: without it, song_ stays default and the highest bar stays 1 for
    // the dialog's whole life.
    if (auto* target = services_.target ? services_.target() : nullptr) {
        song_ = target->draftSong();
        maximumBarIndex_ = target->maximumBarIndex();
    }
    knownFiles_ = cueFilesOf(song_);
    if (initial_) collectCueFiles(initial_->alternativeEndings, knownFiles_);
    // Fills the pass list before any edit, because replace() refreshes it only when the state
    // changes.
    passes_.setItems(rows());
}

// Ending unfinished deletes every copy brought in, as Cancel does; after Save or Cancel nothing
// more happens.
LoopDialogModel::~LoopDialogModel() {
    if (!closed_) closeKeeping(std::nullopt);
}

QString LoopDialogModel::title() const {
    return editing() ? QStringLiteral("Edit loop") : QStringLiteral("Add loop");
}

// An equal record is dropped, so an edit that changes nothing neither rebuilds the rows nor emits
// stateChanged.
void LoopDialogModel::replace(LoopDialogState next) {
    if (next == state_) return;
    state_ = std::move(next);
    passes_.setItems(rows());
    emit stateChanged();
}

// One row per draft in pass order, each with its pass's "Ending bars" message from the last Save,
// or an empty string.
std::vector<AlternativeEndingRow> LoopDialogModel::rows() const {
    std::vector<AlternativeEndingRow> rows;
    rows.reserve(state_.alternativeEndings.size());
    for (const auto& draft : state_.alternativeEndings) {
        const auto error = state_.errors.endingLength.find(draft.repeatPass);
        rows.push_back({draft, error == state_.errors.endingLength.end() ? QString() : error->second});
    }
    return rows;
}

// Every edit is ignored once closed; a pass without a draft yields an identical record, which
// replace() then drops.
void LoopDialogModel::changeDraft(int pass,
                                  const std::function<AlternativeEndingDraft(AlternativeEndingDraft)>& change) {
    if (closed_) return;
    replace(state_.withDraft(pass, change));
}

// The bar texts are stored as typed and are only checked at Save.
void LoopDialogModel::setStartBarText(const QString& text) {
    if (closed_) return;
    auto next = state_;
    next.startBarText = text;
    replace(std::move(next));
}

void LoopDialogModel::setEndBarText(const QString& text) {
    if (closed_) return;
    auto next = state_;
    next.endBarText = text;
    replace(std::move(next));
}

// When an enabled ending length is not a whole number, withRepeatCountText throws, and only the
// typed text is stored. For example, with passes 1 .. 3 and pass 2 of length "x", typing "4" shows
// 4 but passes 1 .. 3 stay until the length is fixed.
void LoopDialogModel::setRepeatCountText(const QString& text) {
    if (closed_) return;
    try {
        replace(state_.withRepeatCountText(text, services_.newId));
    } catch (const ArgumentError& error) {
        log.fine(QStringLiteral("Repeat count changed while an ending's length is not a whole number; passes kept."),
                 error);
        auto next = state_;
        next.repeatCountText = text;
        replace(std::move(next));
    }
}

// The lambdas capture by reference; changeDraft calls them before it returns, while the arguments
// are still alive.
void LoopDialogModel::setEndingEnabled(int pass, bool enabled) {
    changeDraft(pass, [&](AlternativeEndingDraft draft) { return draft.copyWith({.isEnabled = enabled}); });
}

void LoopDialogModel::setEndingLengthText(int pass, const QString& text) {
    changeDraft(pass, [&](AlternativeEndingDraft draft) { return draft.copyWith({.lengthText = text}); });
}

void LoopDialogModel::deleteEndingTempoChange(int pass, const QString& itemId) {
    changeDraft(pass, [&](AlternativeEndingDraft draft) {
        return draft.copyWith({.tempoChanges = without(draft.tempoChanges, itemId)});
    });
}

void LoopDialogModel::deleteEndingSongEvent(int pass, const QString& itemId) {
    changeDraft(pass, [&](AlternativeEndingDraft draft) {
        return draft.copyWith({.songEvents = without(draft.songEvents, itemId)});
    });
}

void LoopDialogModel::deleteEndingBeatPattern(int pass, const QString& itemId) {
    changeDraft(pass, [&](AlternativeEndingDraft draft) {
        return draft.copyWith({.beatPatterns = without(draft.beatPatterns, itemId)});
    });
}

// The ending's maximum length becomes the sub-dialog's highest bar; inside
// alternativeEndingConfigAtBar, the item's bar is clamped to 1 .. that length.
std::optional<LoopDialogModel::EndingDialogInputs> LoopDialogModel::endingDialogInputs(int pass,
                                                                                        std::optional<int> itemBar) const {
    const auto* draft = state_.draftForPass(pass);
    if (!draft) return std::nullopt;
    // Copies, so the look-up stays valid whatever happens to the dialog meanwhile.
    auto beatsPerBarAt = [song = song_, state = state_, draft = *draft](int bar) {
        return state.alternativeEndingConfigAtBar(song, draft, bar).beatsPerBar;
    };
    return EndingDialogInputs{draft->maximumLength(),
                              state_.alternativeEndingConfigAtBar(song_, *draft, itemBar.value_or(1)),
                              std::move(beatsPerBarAt)};
}

// A missing pass and a missing id both give none.
std::optional<SongTempoChange> LoopDialogModel::endingTempoChange(int pass, const QString& itemId) const {
    const auto* draft = state_.draftForPass(pass);
    return draft ? findItem(draft->tempoChanges, itemId) : std::nullopt;
}

std::optional<SongEvent> LoopDialogModel::endingSongEvent(int pass, const QString& itemId) const {
    const auto* draft = state_.draftForPass(pass);
    return draft ? findItem(draft->songEvents, itemId) : std::nullopt;
}

std::optional<SongBarBeatPattern> LoopDialogModel::endingBeatPattern(int pass, const QString& itemId) const {
    const auto* draft = state_.draftForPass(pass);
    return draft ? findItem(draft->beatPatterns, itemId) : std::nullopt;
}

void LoopDialogModel::applyTempoChange(int pass, const QString& editedId, const SongTempoChange& result) {
    changeDraft(pass, [&](AlternativeEndingDraft draft) {
        return draft.copyWith({.tempoChanges = withResult(draft.tempoChanges, editedId, result)});
    });
}

// A result for a closed dialog or a vanished pass is dropped. Its imported copy is deleted at
// once, since nothing else would track it; without storage, the copy is left.
void LoopDialogModel::applySongEvent(int pass, const QString& editedId, const SongEvent& result,
                                     const std::optional<QString>& importedCopy) {
    if (closed_ || !state_.draftForPass(pass)) {
        if (importedCopy && services_.storage) deleteOrphanedCopy(*services_.storage, *importedCopy);
        return;
    }
    auto next = state_.withDraft(pass, [&](AlternativeEndingDraft draft) {
        return draft.copyWith({.songEvents = withResult(draft.songEvents, editedId, result)});
    });
    // The old event is read from state_, which still holds it because next is not yet swapped in.
    // A changed or removed file is noted for deletion at Save: an event moved from cue a.wav to
    // b.wav notes a.wav, while keeping a.wav notes nothing.
    const auto after = customFileOf(result);
    if (!editedId.isEmpty()) {
        const auto edited = endingSongEvent(pass, editedId);
        const auto before = edited ? customFileOf(*edited) : std::nullopt;
        if (before && before != after) next.replacedCustomFilePaths.push_back(*before);
    }
    // A file joins copiedFiles_ once, and only when it was not named at opening, so closeKeeping
    // never deletes a file the song already had.
    if (after && !knownFiles_.contains(*after) &&
        std::find(copiedFiles_.begin(), copiedFiles_.end(), *after) == copiedFiles_.end())
        copiedFiles_.push_back(*after);
    replace(std::move(next));
}

// The task goes to spawnGuarded and is not awaited, so the caller carries on before the file is
// gone.
void LoopDialogModel::deleteOrphanedCopy(LinkedAudioFileStorage& storage, const QString& path) {
    spawnGuarded(deleteCopy(storage, path));
}

void LoopDialogModel::applyBeatPattern(int pass, const QString& editedId, const SongBarBeatPattern& result) {
    changeDraft(pass, [&](AlternativeEndingDraft draft) {
        return draft.copyWith({.beatPatterns = withResult(draft.beatPatterns, editedId, result)});
    });
}

bool LoopDialogModel::save() { return submitLoop().has_value(); }

// Cancel keeps nothing, so every copy brought in is deleted; a second Cancel, or one after Save,
// does nothing.
void LoopDialogModel::cancel() {
    if (!closed_) closeKeeping(std::nullopt);
}

// The errors go into the state first, so a failed Save shows its messages and a passing Save
// clears older ones.
std::optional<SongLoop> LoopDialogModel::submitLoop() {
    if (closed_) return std::nullopt;
    auto checked = state_;
    checked.errors = state_.validate(maximumBarIndex_);
    const bool failed = checked.errors.any();
    replace(std::move(checked));
    if (failed) return std::nullopt;

    // validate has just passed, so each of the three texts parses as a whole number in range and
    // the optional holds a value.
    const auto whole = [](const QString& text) { return static_cast<int>(*parseWholeNumber(text)); };
    const int startBar = whole(state_.startBarText);
    const int endBar = whole(state_.endBarText);
    const int repeatCount = whole(state_.repeatCountText);
    // An empty list would come only from an unreadable enabled length, which validate has just
    // ruled out.
    auto endings = state_.resolvedAlternativeEndings().value_or(std::vector<SongLoopAlternativeEnding>{});
    // Editing keeps the loop's id; adding asks the controller for a loop with a new id.
    SongLoop loop = initial_ ? SongLoop{initial_->id, startBar, endBar, repeatCount, std::move(endings)}
                             : services_.controller.createLoop({startBar, endBar, repeatCount, std::move(endings)});

    // The form is asked again, since it may have gone while the dialog was open.
    auto* target = services_.target ? services_.target() : nullptr;
    if (!target) {
        // The form is gone: nothing to hand the loop to.
        closeKeeping(std::nullopt);
        return std::nullopt;
    }
    // Replaced cue files are queued on the form before the loops change, in the order the edits
    // noted them.
    for (const auto& path : state_.replacedCustomFilePaths) target->queueFileDeletion(path);
    auto loops = target->loops();
    const auto same = std::find_if(loops.begin(), loops.end(), [&](const SongLoop& item) { return item.id == loop.id; });
    // An edited loop replaces every entry of its id; a new loop, or an edited one whose id the
    // form no longer holds, is appended.
    if (initial_ && same != loops.end()) {
        for (auto& item : loops)
            if (item.id == loop.id) item = loop;
    } else {
        loops.push_back(loop);
    }
    target->replaceLoops(std::move(loops));
    closeKeeping(loop);
    return loop;
}

// closed_ is set first, so any call made during cleanup finds the dialog closed. The kept files
// are the result's ending cue files plus the replaced files, which are left to the form's queue.
// With copies [x, y] and a result that names x, only y is deleted. Without storage, nothing is
// deleted, but the list is still cleared.
void LoopDialogModel::closeKeeping(const std::optional<SongLoop>& result) {
    closed_ = true;
    std::set<QString> kept;
    if (result) {
        collectCueFiles(result->alternativeEndings, kept);
        kept.insert(state_.replacedCustomFilePaths.begin(), state_.replacedCustomFilePaths.end());
    }
    if (services_.storage)
        for (const auto& path : copiedFiles_)
            if (!kept.contains(path)) deleteOrphanedCopy(*services_.storage, path);
    copiedFiles_.clear();
}

}  // namespace orvanta
