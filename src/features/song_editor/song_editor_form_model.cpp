/*
 * Runs the editor form for one song. rewatch subscribes to the stored song, and delivered either
 * reads each stored version into SongEditorFormState or merges it into the fields. Every user edit
 * goes through edited: setState sends only the signals whose groups changed, then a 500 ms timer
 * on the UI scheduler restarts. When the timer fires, autoSave checks the fields and persist hands
 * SongEditorSaves a request with the queued file deletions. saveOnLeave stores a pending change
 * when the song changes, when SongEditorSaves asks for a flush, or on destruction.
 */
#include "features/song_editor/song_editor_form_model.h"

#include "app/registry/registry.h"
#include "app/state/active_editor_item.h"
#include "app/state/app_variant.h"
#include "app/state/library_entries.h"
#include "app/state/live_view_context_notifier.h"
#include "app/state/ui_scheduler_entry.h"
#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "core/timing/tempo_map_evaluator.h"
#include "core/validation/int_field_check.h"
#include "features/song_editor/song_editor_controller.h"
#include "features/song_editor/song_editor_item_text.h"
#include "features/song_editor/song_editor_saves.h"
#include "features/songs/song_details_provider.h"
#include "features/songs/songs_screen_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <chrono>

namespace orvanta {

namespace {

const Logger log(QStringLiteral("SongEditorForm"));
constexpr std::chrono::milliseconds autoSaveDelay(500);

// Items arrive by value, so sorting touches only a copy. stable_sort keeps list order among items
// at the same bar, e.g. two events at bar 3 keep their relative order.
template <typename Item, typename Bar>
QVariantList rowsOf(std::vector<Item> items, Bar bar) {
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return bar(a) < bar(b); });
    QVariantList rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (const Item& item : items)
        rows.append(QVariantMap{{QStringLiteral("id"), item.id},
                                {QStringLiteral("title"), SongEditorItemText::title(item)},
                                {QStringLiteral("subtitle"), SongEditorItemText::subtitle(item)}});
    return rows;
}

// Decides draftChanged: every draft input except the title and the BPM text. Typing a title, or a
// tempo text that does not parse, leaves the tempo map alone.
bool draftInputsDiffer(const SongEditorFormState& a, const SongEditorFormState& b) {
    return a.endBarText != b.endBarText || a.startBpm != b.startBpm || a.beatsPerBar != b.beatsPerBar ||
           a.beatUnit != b.beatUnit || a.countInEnabled != b.countInEnabled ||
           a.countInBarsText != b.countInBarsText || a.tempoChanges != b.tempoChanges || a.loops != b.loops ||
           a.songEvents != b.songEvents || a.beatPatterns != b.beatPatterns || a.linkedAudio != b.linkedAudio;
}

bool itemsDiffer(const SongEditorFormState& a, const SongEditorFormState& b) {
    return a.tempoChanges != b.tempoChanges || a.loops != b.loops || a.songEvents != b.songEvents ||
           a.beatPatterns != b.beatPatterns || a.linkedAudio != b.linkedAudio;
}

// Covers exactly what the eight field properties read, so fieldsChanged fires only when one of
// them can change.
bool fieldsDiffer(const SongEditorFormState& a, const SongEditorFormState& b) {
    return a.titleText != b.titleText || a.startBpmText != b.startBpmText ||
           a.countInBarsText != b.countInBarsText || a.endBarText != b.endBarText || a.startBpm != b.startBpm ||
           a.beatsPerBar != b.beatsPerBar || a.beatUnit != b.beatUnit || a.countInEnabled != b.countInEnabled;
}

}  // namespace

SongEditorFormModel::SongEditorFormModel(QObject* parent) : QObject(parent) {}

SongEditorFormModel::~SongEditorFormModel() {
    // A save refused at once reports back within saveOnLeave: nothing is shown any more.
    disposing_ = true;
    saveOnLeave();
    // Unregisters the flush callback, whose lambda holds this, so SongEditorSaves cannot call into
    // the destroyed form. The shared watch is disconnected for the same reason.
    if (saves_) saves_->removePendingFlush(flushToken_);
    if (watch_) QObject::disconnect(watch_.get(), nullptr, this, nullptr);
}

SongEditorItemTarget* SongEditorFormModel::itemTarget(QObject* form) {
    return qobject_cast<SongEditorFormModel*>(form);
}

// Only the first registry is taken; later calls return at once. The flush lets SongEditorSaves ask
// this form to store its pending change, and rewatch starts watching an id set before attach.
void SongEditorFormModel::attach(Registry& registry) {
    if (registry_) return;
    registry_ = &registry;
    scheduler_ = registry.get(uiSchedulerProvider);
    controller_ = registry.get(songEditorControllerProvider);
    saves_ = registry.get(songEditorSavesProvider);
    flushToken_ = saves_->addPendingFlush([this] { saveOnLeave(); });
    auto& songs = registry.read(songsScreenControllerProvider);
    connect(&songs, &SongsScreenController::songRenamed, this, &SongEditorFormModel::renamed);
    connect(&songs, &SongsScreenController::songDeleted, this, &SongEditorFormModel::deleted);
    rewatch();
}

Registry& SongEditorFormModel::registry() const {
    if (!registry_) throw StateError(QStringLiteral("The song editor form has no registry."));
    return *registry_;
}

void SongEditorFormModel::setSongId(const QString& id) {
    if (id == songId_) return;
    songId_ = id;
    emit songIdChanged();
    rewatch();
}

// The old watch is disconnected before it is dropped, so a late change from it cannot reach
// delivered while another song is wanted.
void SongEditorFormModel::rewatch() {
    if (watch_) QObject::disconnect(watch_.get(), nullptr, this, nullptr);
    watch_.reset();
    if (registry_ && !songId_.isEmpty()) {
        watch_ = registry_->read(songDetailsProvider).watch(songId_);
        connect(watch_.get(), &SongDetailsWatch::changed, this, &SongEditorFormModel::delivered);
    }
    // Another song still loading: the form goes (storing what is pending) and waits for it. Its data
    // at hand: the same form reads it after storing the previous song's pending change.
    if (song_ && !(watch_ && watch_->loaded() && watch_->song())) leaveSong();
    // Called directly so data the new watch already holds is read now rather than on its next
    // change. With the song at hand, delivered sees a new id, stores the previous song's pending
    // change and reads the new one.
    delivered();
}

void SongEditorFormModel::delivered() {
    const std::optional<Song> stored = watch_ && watch_->loaded() ? watch_->song() : std::nullopt;
    if (!stored) {
        // Only a loaded watch ends the shown song; a watch still loading leaves the form as it is.
        if (song_ && watch_ && watch_->loaded()) {
            // Deleted: nothing more is stored for it. A failed watch keeps the song: what is pending
            // is stored as when the form goes.
            if (watch_->errorText().isEmpty()) {
                songGone_ = true;
                cancelAutoSave();
            }
            leaveSong();
        }
        emit statusChanged();
        return;
    }
    if (!song_ || song_->id != stored->id) {
        if (song_) saveOnLeave();
        readSong(*stored);
    } else {
        // Merges against base_, the last version read or saved, with song_ as fallback. Both then
        // move to the stored version, so the next merge starts from it.
        SongEditorFormState next = state_.mergedWith(base_.value_or(*song_), *stored);
        song_ = stored;
        base_ = stored;
        setState(std::move(next));
    }
    emit statusChanged();
    publishActiveSong();
}

// Queued on the form's event loop. The QPointer drops the call once the form is gone, and
// watch_->song() is read when the call runs, so several queued calls all publish the newest
// version.
void SongEditorFormModel::publishActiveSong() {
    // After the current build, and always the latest stored version.
    QPointer<SongEditorFormModel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->registry_ || !self->watch_ || !self->watch_->song()) return;
            self->registry_->read(activeEditorSongProvider).set(self->watch_->song());
        },
        Qt::QueuedConnection);
}

void SongEditorFormModel::readSong(const Song& song) {
    // Cancelled first so a timer started for the previous song cannot fire against this one. Any
    // pending change of that song was already stored through saveOnLeave.
    cancelAutoSave();
    song_ = song;
    base_ = song;
    songGone_ = false;
    // Files queued for another song may still be named by its stored version.
    pendingDeletions_.clear();
    lastSave_.reset();
    SongEditorFormState next = SongEditorFormState::fromSong(song);
    // Flags of a regenerate or live run still under way are kept; that coroutine clears them when
    // it ends.
    next.isRegenerating = state_.isRegenerating;
    next.isOpeningLive = state_.isOpeningLive;
    setState(std::move(next));
    // Reading sets the form's texts, which counts as a change: the song is stored again.
    scheduleAutoSave();
}

void SongEditorFormModel::leaveSong() {
    // saveOnLeave needs song_ and returns without it, so it must run before the song is reset.
    saveOnLeave();
    song_.reset();
    base_.reset();
    pendingDeletions_.clear();
    SongEditorFormState next;
    next.isRegenerating = state_.isRegenerating;
    next.isOpeningLive = state_.isOpeningLive;
    setState(std::move(next));
}

// Order matters: loading comes before error, and error before not found. A loaded song not yet
// read into the form (song_ empty) still counts as Loading.
SongEditorFormModel::Status SongEditorFormModel::status() const {
    if (!watch_ || !watch_->loaded()) return Status::Loading;
    if (!watch_->errorText().isEmpty()) return Status::Error;
    if (!watch_->song()) return Status::NotFound;
    return song_ ? Status::Ready : Status::Loading;
}

QString SongEditorFormModel::statusName() const {
    switch (status()) {
        case Status::Loading: return QStringLiteral("loading");
        case Status::Ready: return QStringLiteral("ready");
        case Status::NotFound: return QStringLiteral("notFound");
        case Status::Error: return QStringLiteral("error");
    }
    return {};
}

QString SongEditorFormModel::errorText() const {
    return status() == Status::Error ? QStringLiteral("Error: ") + watch_->errorText() : QString();
}

bool SongEditorFormModel::mobile() const {
    return registry_ && registry_->read(appVariantProvider) == AppVariant::mobile;
}

// An equal state sends nothing. Every difference flag is taken against the old state before it is
// replaced, and rows are rebuilt before any signal so handlers of itemsChanged read the new rows.
void SongEditorFormModel::setState(SongEditorFormState next) {
    if (next == state_) return;
    const bool fields = fieldsDiffer(state_, next);
    const bool errors = state_.errors != next.errors;
    const bool saveState = state_.saveErrorText != next.saveErrorText ||
                           state_.isRegenerating != next.isRegenerating || state_.isOpeningLive != next.isOpeningLive;
    const bool items = itemsDiffer(state_, next);
    const bool draft = draftInputsDiffer(state_, next);
    state_ = std::move(next);
    if (items) rebuildRows();
    if (fields) emit fieldsChanged();
    if (errors) emit errorsChanged();
    if (saveState) emit saveStateChanged();
    if (items) emit itemsChanged();
    if (draft) emit draftChanged();
}

void SongEditorFormModel::edited(SongEditorFormState next) {
    // An edit to the value already held neither sends signals nor restarts the debounce.
    if (next == state_) return;
    setState(std::move(next));
    scheduleAutoSave();
}

void SongEditorFormModel::rebuildRows() {
    loopRows_ = rowsOf(state_.loops, [](const SongLoop& loop) { return loop.startBar; });
    songEventRows_ = rowsOf(state_.songEvents, [](const SongEvent& event) { return event.barIndex; });
    beatPatternRows_ = rowsOf(state_.beatPatterns, [](const SongBarBeatPattern& pattern) { return pattern.barIndex; });
}

// Field edits.

void SongEditorFormModel::setTitleText(const QString& text) { editField(&SongEditorFormState::titleText, text); }

// A valid tempo is stored as text first, without a save, and then setStartBpm makes the edit. E.g.
// "140" over 120 stores 140 and schedules a save, while "120" over 120 changes only the text.
void SongEditorFormModel::setStartBpmText(const QString& text) {
    if (text == state_.startBpmText) return;
    if (const auto bpm = intFieldValue(text, songEditorMinimumBpm, songEditorMaximumBpm)) {
        SongEditorFormState next = state_;
        next.startBpmText = text;
        setState(std::move(next));
        setStartBpm(*bpm);
        return;
    }
    // Not a tempo: kept for the field's check, reported to no one.
    SongEditorFormState next = state_;
    next.startBpmText = text;
    setState(std::move(next));
}

void SongEditorFormModel::setStartBpm(int bpm) {
    bpm = std::clamp(bpm, songEditorMinimumBpm, songEditorMaximumBpm);
    // Returns only when both the number and its text already match. A stray text such as "12"
    // beside 120 is therefore rewritten to "120" and saved.
    if (bpm == state_.startBpm && state_.startBpmText == QString::number(bpm)) return;
    SongEditorFormState next = state_;
    next.startBpm = bpm;
    next.startBpmText = QString::number(bpm);
    edited(std::move(next));
}

void SongEditorFormModel::setCountInBarsText(const QString& text) { editField(&SongEditorFormState::countInBarsText, text); }

void SongEditorFormModel::setEndBarText(const QString& text) { editField(&SongEditorFormState::endBarText, text); }

void SongEditorFormModel::setBeatsPerBar(int value) { editField(&SongEditorFormState::beatsPerBar, value); }

void SongEditorFormModel::setBeatUnit(int value) { editField(&SongEditorFormState::beatUnit, value); }

void SongEditorFormModel::setCountInEnabled(bool enabled) {
    if (enabled == state_.countInEnabled) return;
    SongEditorFormState next = state_;
    next.countInEnabled = enabled;
    if (enabled && !intFieldValue(next.countInBarsText, 1)) next.countInBarsText = QStringLiteral("2");
    edited(std::move(next));
}

QString SongEditorFormModel::linkedAudioDisplayName() const {
    return state_.linkedAudio ? state_.linkedAudio->displayName : QString();
}

QString SongEditorFormModel::linkedAudioSummary() const {
    return state_.linkedAudio ? SongEditorItemText::subtitle(*state_.linkedAudio) : QString();
}

// Checks.

bool SongEditorFormModel::checkFields() {
    // The messages go through setState only, so a check sends errorsChanged but schedules no save.
    SongEditorFormState next = state_;
    next.errors = state_.checkFields();
    const bool passed = !next.errors.any();
    setState(std::move(next));
    return passed;
}

QString SongEditorFormModel::validateIntField(const QString& value, const QString& label, int minimum,
                                              int maximum) const {
    // A maximum below the minimum means no upper limit: with the default -1 and a minimum of 1,
    // the text has only a lower bound.
    const std::optional<int> limit = maximum >= minimum ? std::optional<int>(maximum) : std::nullopt;
    return orvanta::validateIntField(value, label, minimum, limit).value_or(QString());
}

QString SongEditorFormModel::validateCountInBarsField(const QString& value, const QString& label, int minimum) const {
    // While count-in is off the field is never an error; otherwise the bounds run from at least 1
    // up to songEditorMaximumBars.
    if (!state_.countInEnabled) return {};
    return validateIntField(value, label, std::max(minimum, 1), songEditorMaximumBars);
}

// Items.

void SongEditorFormModel::deleteTempoChange(const QString& id) { deleteItem(&SongEditorFormState::tempoChanges, id); }

void SongEditorFormModel::deleteLoop(const QString& id) { deleteItem(&SongEditorFormState::loops, id); }

void SongEditorFormModel::deleteSongEvent(const QString& id) { deleteItem(&SongEditorFormState::songEvents, id); }

void SongEditorFormModel::deleteBeatPattern(const QString& id) { deleteItem(&SongEditorFormState::beatPatterns, id); }

void SongEditorFormModel::replaceTempoChanges(std::vector<SongTempoChange> items) {
    editField(&SongEditorFormState::tempoChanges, std::move(items));
}

void SongEditorFormModel::replaceLoops(std::vector<SongLoop> items) {
    editField(&SongEditorFormState::loops, std::move(items));
}

void SongEditorFormModel::replaceSongEvents(std::vector<SongEvent> items) {
    editField(&SongEditorFormState::songEvents, std::move(items));
}

void SongEditorFormModel::replaceBeatPatterns(std::vector<SongBarBeatPattern> items) {
    editField(&SongEditorFormState::beatPatterns, std::move(items));
}

void SongEditorFormModel::replaceLinkedAudio(std::optional<LinkedAudioFile> file) {
    editField(&SongEditorFormState::linkedAudio, std::move(file));
}

void SongEditorFormModel::queueFileDeletion(const QString& storedPath) {
    // Empty paths and repeats are ignored. Queueing is not an edit, so the file waits for whatever
    // save comes next.
    if (storedPath.isEmpty() || pendingDeletions_.contains(storedPath)) return;
    pendingDeletions_.append(storedPath);
}

Song SongEditorFormModel::draftSong() const { return song_ ? state_.draftSong(*song_) : state_.draftSong(Song{}); }

int SongEditorFormModel::maximumBarIndex() const {
    return state_.maximumBarIndex(song_.value_or(Song{}));
}

int SongEditorFormModel::beatsPerBarAtSongBar(int bar) const {
    const Song draft = draftSong();
    // Falls back to the form's meter when the draft has no bars or the evaluator rejects it.
    // Otherwise the bar is clamped first, e.g. bar 40 of a 32-bar song reads bar 32.
    if (draft.endBar < 1) return state_.beatsPerBar;
    try {
        return TempoMapEvaluator().resolveAtBar(draft, std::clamp(bar, 1, draft.endBar)).beatsPerBar;
    } catch (const ArgumentError&) {
        return state_.beatsPerBar;
    }
}

// Saving.

void SongEditorFormModel::scheduleAutoSave() {
    // Nothing is scheduled without a song, for a deleted one, or before attach gives a scheduler.
    // Each call replaces the running timer, so a save follows only after 500 ms with no edits.
    if (!song_ || songGone_ || !scheduler_) return;
    cancelAutoSave();
    QPointer<SongEditorFormModel> self(this);
    autoSaveTimer_ = scheduler_->schedule(autoSaveDelay, [self] {
        if (!self) return;
        // Cleared before autoSave so autoSavePending is false during the save and saveOnLeave sees
        // nothing pending.
        self->autoSaveTimer_.reset();
        self->autoSave();
    });
}

void SongEditorFormModel::cancelAutoSave() {
    if (!autoSaveTimer_) return;
    autoSaveTimer_->cancel();
    autoSaveTimer_.reset();
}

void SongEditorFormModel::autoSave() {
    if (!song_ || songGone_) return;
    // Failing fields show their messages and block the save; the change stays unsaved until a
    // later edit schedules another try.
    if (!checkFields()) return;
    persist(QStringLiteral("Auto-save failed."));
}

void SongEditorFormModel::saveOnLeave() {
    // Runs only while a debounce is pending, i.e. with an edit not yet saved. passesDisposeChecks
    // replaces checkFields, so no field messages appear on the way out.
    if (!autoSaveTimer_) return;
    cancelAutoSave();
    if (!song_ || songGone_ || !state_.passesDisposeChecks()) return;
    persist(QStringLiteral("Dispose auto-save failed."));
}

void SongEditorFormModel::persist(const QString& failureMessage) {
    if (!saves_ || !song_) return;
    // std::exchange moves the queued deletions into the request and leaves the queue empty; a
    // failure puts them back.
    SongEditorSaves::Request request{
        .base = *song_,
        .details = state_.details(*song_),
        .deletions = std::exchange(pendingDeletions_, {}),
        .failureMessage = failureMessage,
    };
    const QString songId = song_->id;
    // Numbers the save so the callbacks can tell an older save from a newer one.
    const int sequence = ++saveSequence_;
    QPointer<SongEditorFormModel> self(this);
    SongEditorSaves::Outcome outcome{
        .succeeded =
            [self, songId, sequence](const Song& saved) {
                // Ignored once the form is gone, being destroyed, or showing another song. base_
                // moves to the saved version even for an older save.
                if (!self || self->disposing_ || !self->song_ || self->song_->id != songId) return;
                self->base_ = saved;
                // An older save ending after a newer one failed leaves that failure shown.
                if (sequence < self->failedSequence_) return;
                SongEditorFormState next = self->state_;
                next.saveErrorText.clear();
                self->setState(std::move(next));
            },
        .failed =
            [self, songId, sequence](const QString& error, const QStringList& deletions) {
                if (!self || self->disposing_ || !self->song_ || self->song_->id != songId) return;
                // max keeps the newest failure even when an older save fails after it.
                self->failedSequence_ = std::max(self->failedSequence_, sequence);
                // Back to the front of the queue: the next successful save deletes them.
                QStringList queue = deletions;
                for (const QString& path : self->pendingDeletions_)
                    if (!queue.contains(path)) queue.append(path);
                self->pendingDeletions_ = queue;
                SongEditorFormState next = self->state_;
                next.saveErrorText = QStringLiteral("Save failed: ") + error;
                self->setState(std::move(next));
            },
    };
    lastSave_ = saves_->start(std::move(request), std::move(outcome));
}

// autoSave runs even with no timer pending, so a flush stores the current fields whenever they
// pass; when they fail, the flush only waits for the previous save. The shared_ptr is copied so a
// save started meanwhile cannot release the run being awaited.
QCoro::Task<void> SongEditorFormModel::flushAutoSave() {
    cancelAutoSave();
    autoSave();
    std::shared_ptr<SongEditorSaveRun> last = lastSave_;
    if (last) {
        auto waiting = last->wait();
        co_await std::move(waiting);
    }
}

// Treats the rename as a newer stored version that differs only in its title. An unedited title
// field takes the new name, while an edited one keeps the user's text. song_ gets the title too,
// so the next save's base carries it.
void SongEditorFormModel::renamed(const QString& id, const QString& title) {
    if (!song_ || song_->id != id) return;
    const Song base = base_.value_or(*song_);
    const Song newer = base.copyWith({.title = title});
    SongEditorFormState next = state_.mergedWith(base, newer);
    base_ = newer;
    song_ = song_->copyWith({.title = title});
    setState(std::move(next));
}

void SongEditorFormModel::deleted(const QString& id) {
    if (!song_ || song_->id != id) return;
    cancelAutoSave();
    // Only saving stops here; the song and its fields stay shown, and leaving it is left to
    // delivered.
    songGone_ = true;
}

// Regenerate and live.

void SongEditorFormModel::regenerateBeatmap() { spawnGuarded(regenerate()); }

// self is taken before the first await, and after the awaits the form is reached only through it,
// since the form may be destroyed while suspended. The controller is copied to keep it alive
// across the awaits, and isRegenerating blocks a second run.
QCoro::Task<void> SongEditorFormModel::regenerate() {
    QPointer<SongEditorFormModel> self(this);
    if (!song_ || state_.isRegenerating) co_return;
    if (!checkFields()) {
        emit messageShown(QStringLiteral("Cannot regenerate beatmap: fix form errors first"));
        co_return;
    }
    const QString songId = song_->id;
    const std::shared_ptr<SongEditorController> controller = controller_;
    SongEditorFormState running = state_;
    running.isRegenerating = true;
    setState(std::move(running));
    std::optional<QString> failure;
    try {
        auto flushing = flushAutoSave();
        co_await std::move(flushing);
        auto rebuilding = controller->regenerateBeatmap(songId);
        co_await std::move(rebuilding);
    } catch (...) {
        // Any failure of the flush or the rebuild becomes the message text; isRegenerating is
        // cleared either way.
        failure = orvanta::errorText(std::current_exception());
    }
    if (!self) co_return;
    emit self->messageShown(failure ? QStringLiteral("Could not regenerate beatmap: ") + *failure
                                    : QStringLiteral("Beatmap regenerated"));
    SongEditorFormState done = self->state_;
    done.isRegenerating = false;
    self->setState(std::move(done));
}

void SongEditorFormModel::openLive() { spawnGuarded(openLiveView()); }

QCoro::Task<void> SongEditorFormModel::openLiveView() {
    QPointer<SongEditorFormModel> self(this);
    // Works like regenerate, but a failure is only logged and sends no message. The live view is
    // set and the route asked for only when the reload returned a song and the same song is still
    // shown.
    if (!song_ || !registry_ || state_.isOpeningLive) co_return;
    const QString songId = song_->id;
    Registry* registry = registry_;
    const std::shared_ptr<SongRepository> songs = registry->get(songRepositoryProvider);
    SongEditorFormState opening = state_;
    opening.isOpeningLive = true;
    setState(std::move(opening));
    std::optional<Song> loaded;
    try {
        auto flushing = flushAutoSave();
        co_await std::move(flushing);
        auto loading = songs->getSongById(songId);
        loaded = co_await std::move(loading);
    } catch (...) {
        log.warning(QStringLiteral("Failed to open the live view."), std::current_exception());
    }
    if (!self) co_return;
    if (loaded && self->song_ && self->song_->id == songId) {
        registry->read(liveViewContextProvider).setState(SongViewContext{*loaded});
        emit self->liveRouteRequested(QStringLiteral("/songs/%1/live").arg(songId));
    }
    SongEditorFormState done = self->state_;
    done.isOpeningLive = false;
    self->setState(std::move(done));
}

}  // namespace orvanta
