/*
 * Tests LiveViewContextNotifier, which records what the live view shows (metronome, a song or a
 * setlist), and the active editor items it reads from. The context changes only when one of its
 * setters is called: it copies the item that is active at that moment, and it keeps that copy
 * after the editor item is cleared. The active editor items emit changed only when their value
 * actually differs.
 */
#include "app/state/live_view_context_notifier.h"

#include "app/registry/registry.h"
#include "support/app/test_app_registry.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Builds a Song with only an id and a title set, which is all the context reads.
Song song(const QString& id, const QString& title) {
    Song s;
    s.id = id;
    s.title = title;
    return s;
}

TEST(LiveViewContext, StartsOnTheMetronomeAndKeepsTheLastWriterUntilTheNext) {
    testing::TestAppRegistry app;
    auto& context = app.registry().read(liveViewContextProvider);
    auto& activeSong = app.registry().read(activeEditorSongProvider);
    auto& activeSetlist = app.registry().read(activeEditorSetlistProvider);
    int changes = 0;
    // Counts stateChanged emissions to show which calls actually change the context.
    QObject::connect(&context, &LiveViewContextNotifier::stateChanged, [&] { ++changes; });

    EXPECT_TRUE(std::holds_alternative<MetronomeViewContext>(context.state()));
    // With no song active, the setter returns false and emits nothing.
    EXPECT_FALSE(context.setActiveEditorSong());  // nothing open: nothing changes
    EXPECT_EQ(changes, 0);

    activeSong.set(song("s1", "Encore"));
    EXPECT_TRUE(context.setActiveEditorSong());
    EXPECT_EQ(context.kind(), "song");
    EXPECT_EQ(context.itemId(), "s1");
    EXPECT_EQ(context.title(), "Encore");

    // Leaving the tab clears the active song; the context still holds it.
    activeSong.clear();
    EXPECT_EQ(context.kind(), "song");

    Setlist setlist;
    setlist.id = "l1";
    setlist.title = "Friday";
    activeSetlist.set(setlist);
    EXPECT_TRUE(context.setActiveEditorSetlist());
    EXPECT_EQ(context.kind(), "setlist");
    EXPECT_EQ(context.title(), "Friday");
    context.setMetronome();
    EXPECT_EQ(context.kind(), "metronome");
    EXPECT_EQ(context.itemId(), "");
    // Three changes: the song, the setlist and the metronome; the failed setter and clearing the
    // editor song emitted nothing.
    EXPECT_EQ(changes, 3);
}

TEST(LiveViewContext, ActiveEditorItemsChangeOnlyWhenTheirValueDoes) {
    ActiveEditorSong active;
    int changes = 0;
    QObject::connect(&active, &ActiveEditorItem::changed, [&] { ++changes; });
    active.set(song("a", "One"));
    active.set(song("a", "One"));
    active.set(song("a", "Two"));
    active.clear();
    active.clear();
    // Setting the same song twice and clearing twice each count once, so three changes: the first
    // "One", "Two", and the first clear.
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(active.present());
}

}  // namespace
}  // namespace orvanta
