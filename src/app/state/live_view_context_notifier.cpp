/*
 * Tracks what the live view shows: the metronome, a song or a setlist, held in one variant from
 * which kind, id and title are derived for QML. setActiveEditorSong and setActiveEditorSetlist
 * copy the item open in its editor into that context. The file also defines the two active-editor
 * entries, which start empty, and the notifier entry built over both.
 */
#include "app/state/live_view_context_notifier.h"

#include "app/registry/registry.h"

namespace orvanta {

namespace {

// Merges the given lambdas into one callable with every operator() in scope, so std::visit picks
// the one matching the held alternative.
template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// The deduction guide lets Overloaded{...} deduce its lambda types from the arguments.
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

LiveViewContextNotifier::LiveViewContextNotifier(std::shared_ptr<ActiveEditorSong> activeSong,
                                                 std::shared_ptr<ActiveEditorSetlist> activeSetlist, QObject* parent)
    : QObject(parent), activeSong_(std::move(activeSong)), activeSetlist_(std::move(activeSetlist)) {}

void LiveViewContextNotifier::setState(LiveViewContext next) {
    // An equal context emits nothing.
    if (next == state_) return;
    state_ = std::move(next);
    emit stateChanged();
}

QString LiveViewContextNotifier::kind() const {
    // Overloaded has no catch-all, so a new alternative in LiveViewContext fails to compile until
    // kind, itemId and title each handle it.
    return std::visit(Overloaded{[](const MetronomeViewContext&) { return QStringLiteral("metronome"); },
                                 [](const SongViewContext&) { return QStringLiteral("song"); },
                                 [](const SetlistViewContext&) { return QStringLiteral("setlist"); }},
                      state_);
}

QString LiveViewContextNotifier::itemId() const {
    // The metronome context holds no item, so its id and title are empty strings.
    return std::visit(Overloaded{[](const MetronomeViewContext&) { return QString(); },
                                 [](const SongViewContext& c) { return c.song.id; },
                                 [](const SetlistViewContext& c) { return c.setlist.id; }},
                      state_);
}

QString LiveViewContextNotifier::title() const {
    return std::visit(Overloaded{[](const MetronomeViewContext&) { return QString(); },
                                 [](const SongViewContext& c) { return c.song.title; },
                                 [](const SetlistViewContext& c) { return c.setlist.title; }},
                      state_);
}

bool LiveViewContextNotifier::setActiveEditorSong() {
    // With no song open, this returns false and leaves the context as it is. Otherwise it copies
    // the song into the context, so later changes to the active editor item do not reach the
    // context until this is called again.
    if (!activeSong_->value()) return false;
    setState(SongViewContext{*activeSong_->value()});
    return true;
}

bool LiveViewContextNotifier::setActiveEditorSetlist() {
    // Mirrors the song case: false and no change when no setlist is open.
    if (!activeSetlist_->value()) return false;
    setState(SetlistViewContext{*activeSetlist_->value()});
    return true;
}

const Provider<ActiveEditorSong> activeEditorSongProvider{QStringLiteral("activeEditorSongProvider"),
                                                          [](Registry&) { return std::make_shared<ActiveEditorSong>(); }};

const Provider<ActiveEditorSetlist> activeEditorSetlistProvider{
    QStringLiteral("activeEditorSetlistProvider"), [](Registry&) { return std::make_shared<ActiveEditorSetlist>(); }};

const Provider<LiveViewContextNotifier> liveViewContextProvider{
    QStringLiteral("liveViewContextProvider"), [](Registry& registry) {
        // The notifier holds the active-editor objects themselves, so it reads whatever the
        // editors last set at the moment it is called.
        return std::make_shared<LiveViewContextNotifier>(registry.get(activeEditorSongProvider),
                                                         registry.get(activeEditorSetlistProvider));
    }};

}  // namespace orvanta
