// The form's actions and lookups on the real database: Regenerate Beatmap, opening the live view,
// the tempo entry, the item operations and the bar lookups the dialogs use.
#include "app/state/live_view_context_notifier.h"
#include "support/form_fixture.h"

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// Records every messageShown text and every liveRouteRequested route, in order, so a test can
// compare the whole sequence.
struct SongEditorFormActionsTest : SongEditorFormFixture {
    QStringList messages;
    QStringList routes;
    // This must be called before the action under test, because nothing emitted before the
    // connection is recorded.
    void listen(SongEditorFormModel& form) {
        QObject::connect(&form, &SongEditorFormModel::messageShown, [this](const QString& m) { messages << m; });
        QObject::connect(&form, &SongEditorFormModel::liveRouteRequested, [this](const QString& r) { routes << r; });
    }
};

}  // namespace

TEST_F(SongEditorFormActionsTest, RegenerateStoresWhatIsPendingThenRebuildsAndReports) {
    seed("s");
    auto form = open("s");
    listen(*form);
    form->setTitleText("Intro 2");
    // The pending title edit is stored before the rebuild, so the update comes first in the
    // events.
    form->regenerateBeatmap();
    // The flag is already set when regenerateBeatmap returns, before any task has run.
    EXPECT_TRUE(form->isRegenerating());
    ASSERT_TRUE(waitUntil([&] { return !form->isRegenerating(); }));
    EXPECT_EQ(messages, QStringList({"Beatmap regenerated"}));
    EXPECT_EQ(*events, QStringList({"update Intro 2 @500", "rebuild @500", "rebuild @500"}));
    // The save done by regenerate takes the debounced change, so no second save is waiting
    // afterwards.
    EXPECT_FALSE(form->autoSavePending());
}

TEST_F(SongEditorFormActionsTest, RegenerateWithAFieldAtFaultShowsWhy) {
    seed("s");
    auto form = open("s");
    listen(*form);
    form->setTitleText("");
    // The empty title fails its check, so the call stops at once: no flag, one message, and the
    // title error is shown.
    form->regenerateBeatmap();
    EXPECT_FALSE(form->isRegenerating());
    EXPECT_EQ(messages, QStringList({"Cannot regenerate beatmap: fix form errors first"}));
    EXPECT_EQ(form->titleError(), "Title must not be empty");
    settle();
    // Even after settling, nothing was stored or rebuilt.
    EXPECT_TRUE(events->isEmpty());
}

TEST_F(SongEditorFormActionsTest, RegenerateOfASongGoneMeanwhileReportsTheError) {
    seed("s");
    auto form = open("s");
    listen(*form);
    form->setTitleText("Intro 2");
    form->regenerateBeatmap();  // its save is in flight when the song goes
    // The delete runs while regenerate's save is still in flight.
    auto deleting = songs()->deleteSong("s");
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    awaitTask(std::move(deleting));
    // The form puts "Could not regenerate beatmap: " in front of the controller's own error text.
    EXPECT_EQ(messages, QStringList({"Could not regenerate beatmap: Cannot regenerate beatmap: song not found (s)"}));
    settle();
    // The save in flight did not bring the deleted song back.
    EXPECT_FALSE(stored("s"));
}

TEST_F(SongEditorFormActionsTest, OpeningLiveStoresReloadsSetsTheContextAndAsksForTheRoute) {
    seed("s");
    auto form = open("s");
    listen(*form);
    // The tempo is only pending when openLive runs, so openLive must store it before it sets the
    // live context.
    form->setStartBpm(140);
    form->openLive();
    EXPECT_TRUE(form->isOpeningLive());
    ASSERT_TRUE(waitUntil([&] { return !form->isOpeningLive(); }));
    EXPECT_EQ(routes, QStringList({"/songs/s/live"}));
    const auto& context = registry().read(liveViewContextProvider).state();
    ASSERT_TRUE(std::holds_alternative<SongViewContext>(context));
    // The live context holds exactly the song as stored, and that includes the new tempo.
    EXPECT_EQ(std::get<SongViewContext>(context).song, *stored("s"));
    EXPECT_EQ(std::get<SongViewContext>(context).song.startBpm, 140);
}

TEST_F(SongEditorFormActionsTest, OpeningLiveWithAFieldAtFaultShowsItAndPlaysTheStoredSong) {
    seed("s");
    auto form = open("s");
    listen(*form);
    form->setStartBpm(140);
    // The tempo of 140 is stored here, before the end bar is broken.
    advance(500);
    settle();
    form->setEndBarText("");
    form->openLive();
    ASSERT_TRUE(waitUntil([&] { return !form->isOpeningLive(); }));
    EXPECT_EQ(form->endBarError(), "End bar must be a number");
    EXPECT_EQ(routes, QStringList({"/songs/s/live"}));
    const auto& context = registry().read(liveViewContextProvider).state();
    ASSERT_TRUE(std::holds_alternative<SongViewContext>(context));
    EXPECT_EQ(std::get<SongViewContext>(context).song.startBpm, 140);
    // The empty end bar never reached the song, so the stored 32 plays while the error is shown.
    EXPECT_EQ(std::get<SongViewContext>(context).song.endBar, 32);
}

TEST_F(SongEditorFormActionsTest, TheTempoTakesWholeNumbersWithinRangeOnly) {
    seed("s");
    auto form = open("s");
    const struct {
        QString typed;
        int tempo;
        QString text;
        bool schedules;
    } cases[] = {
        {"150", 150, "150", true}, {" 90 ", 90, "90", true}, {"15", 90, "15", false}, {"400", 90, "400", false},
        {"2.5", 90, "2.5", false}, {"٣", 90, "٣", false},    {"", 90, "", false},     {"+100", 100, "100", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        form->setStartBpmText(c.typed);
        EXPECT_EQ(form->startBpm(), c.tempo);
        EXPECT_EQ(form->startBpmText(), c.text);
        EXPECT_EQ(form->autoSavePending(), c.schedules);
        // Each case's save is let through, so the next case starts with nothing pending.
        advance(500);
        settle();
    }
    // Unlike the text setter, setStartBpm clamps: 10 becomes 20 and 999 becomes 320.
    form->setStartBpm(10);
    EXPECT_EQ(form->startBpm(), 20);
    form->setStartBpm(999);
    EXPECT_EQ(form->startBpm(), 320);
}

TEST_F(SongEditorFormActionsTest, DeletesAndReplacementsChangeOnlyTheirItemsAndSchedule) {
    seed("s", "Intro", [](Song& s) {
        s.tempoChanges = {{"t1", 17, 140, 3, 4}, {"t2", 5, 100, 4, 4}};
        s.loops = {{"l1", 9, 12, 1, {}}, {"l2", 1, 4, 3, {}}};
        s.songEvents = {{"e1", 9, "Verse", std::nullopt, 0}};
        s.beatPatterns = {{"p1", 3, {AccentLevel::high}, Subdivision::one, std::nullopt}};
    });
    auto form = open("s");
    // Rows come sorted by bar.
    ASSERT_EQ(form->loopRows().size(), 2);
    // l2 starts at bar 1 and l1 at bar 9, so l2 comes first although it was seeded second.
    EXPECT_EQ(form->loopRows()[0].toMap()["title"], "Bars 1-4");
    EXPECT_EQ(form->loopRows()[0].toMap()["subtitle"], "3 repeats");
    EXPECT_EQ(form->songEventRows()[0].toMap()["title"], "Verse · Bar 9");
    // Subdivision::one shows as "Off subdivision", followed by the accents.
    EXPECT_EQ(form->beatPatternRows()[0].toMap()["subtitle"], "Off subdivision · H");

    // An id that matches nothing changes nothing and schedules no save.
    form->deleteLoop("unknown");
    EXPECT_FALSE(form->autoSavePending());
    form->deleteTempoChange("t2");
    form->deleteLoop("l1");
    form->deleteSongEvent("e1");
    form->deleteBeatPattern("p1");
    // All four deletes share one pending save.
    EXPECT_TRUE(form->autoSavePending());
    advance(500);
    settle();
    const Song song = *stored("s");
    // Each delete removed only the item with its id; t1 and l2 stay as seeded.
    EXPECT_EQ(song.tempoChanges, (std::vector<SongTempoChange>{{"t1", 17, 140, 3, 4}}));
    EXPECT_EQ(song.loops, (std::vector<SongLoop>{{"l2", 1, 4, 3, {}}}));
    EXPECT_TRUE(song.songEvents.empty());
    EXPECT_TRUE(song.beatPatterns.empty());
    EXPECT_FALSE(form->hasBeatPatterns());
}

TEST_F(SongEditorFormActionsTest, TheBarLookupsFollowTheDraft) {
    seed("s", "Intro", [](Song& s) { s.tempoChanges = {{"t1", 17, 140, 3, 4}}; });
    auto form = open("s");
    const struct {
        const char* name;
        QString endBar;
        int bar;
        int beats;
        int maximum;
    } cases[] = {
        {"before the change", "32", 16, 4, 32},
        {"after the change", "32", 17, 3, 32},
        {"bar 40 of 32 bars: bar 32", "32", 40, 3, 32},
        {"bar 0: bar 1", "32", 0, 4, 32},
        {"change outside the song", "10", 5, 4, 10},
        {"end bar 0", "0", 5, 4, 0},
        {"end bar above the limit: the stored one", "10001", 40, 3, 32},
        {"no number: the stored one", "x", 20, 3, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->setEndBarText(c.endBar);
        EXPECT_EQ(form->beatsPerBarAtSongBar(c.bar), c.beats);
        EXPECT_EQ(form->maximumBarIndex(), c.maximum);
    }
    // A refused end bar text leaves the draft's end bar at the stored 32.
    EXPECT_EQ(form->draftSong().endBar, 32);
}

TEST_F(SongEditorFormActionsTest, TheItemTargetIsTheFormObject) {
    seed("s");
    auto form = open("s");
    QObject* asQml = form.get();
    // itemTarget gives the form back only for a SongEditorFormModel; any other object, or null,
    // gives nullptr.
    EXPECT_EQ(SongEditorFormModel::itemTarget(asQml), form.get());
    QObject other;
    EXPECT_EQ(SongEditorFormModel::itemTarget(&other), nullptr);
    EXPECT_EQ(SongEditorFormModel::itemTarget(nullptr), nullptr);
}
