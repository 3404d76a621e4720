/*
 * Tests the loader that turns one stored song, or a whole setlist, into a playback plan, working
 * against a fake song repository. LoaderFixture wires a single loader to a shared fake repository.
 * Its load awaits loadSetlist, and its failure turns a thrown OrvantaError into that error's text.
 * describe flattens a plan's segments into readable lines, and tests compare those lines as whole
 * lists. The cases cover single-song loads, failure messages, segment order and numbering, reads
 * queued behind a closed latch, and a beatmap that holds only count-in bars.
 */
#include "features/live/live_playback_plan_loader.h"

#include "features/live/fake_live_repositories.h"
#include "features/live/live_controller_fixture.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;
using Type = SetlistTransitionStepType;

namespace {

// The loader holds the same shared repository that tests fill with put, so songs stored after the
// fixture is built are still seen by every load.
struct LoaderFixture {
    std::shared_ptr<FakeSongRepository> songs = std::make_shared<FakeSongRepository>();
    LivePlaybackPlanLoader loader{songs};

    // Wraps the items in a setlist with a fixed id and title and blocks until the task ends, so a
    // failed load surfaces here as a thrown exception.
    SetlistPlaybackPlan load(std::vector<SetlistItem> items) {
        return awaitTask(loader.loadSetlist(Setlist{.id = "set", .title = "Set", .items = std::move(items)}));
    }
    // Returns the text of the first OrvantaError thrown, or "no error" when the load succeeds, so
    // one EXPECT_EQ checks both that a load failed and its message.
    QString failure(std::vector<SetlistItem> items) {
        try {
            load(std::move(items));
        } catch (const OrvantaError& error) {
            return error.text();
        }
        return "no error";
    }
};

// "<kind> <title> #<number>" per segment, with the labels of a beatmap it plays.
QStringList describe(const SetlistPlaybackPlan& plan) {
    QStringList out;
    for (const auto& segment : plan.segments()) {
        // The line starts with a space so that the kind can be prepended; for example, a song
        // segment for item a numbered 1 with bar labels 1 and 2 ends up as "song Item a #1 [1 2]".
        QString line = QString(" %1 #%2").arg(songTitleOf(segment)).arg(songNumberOf(segment));
        QStringList labels;
        // Only song and count-in segments carry a beatmap, so wait, manual and cue lines end
        // without a bracketed label list.
        const auto labelsOf = [&](const SongBeatmap& beatmap) {
            for (const auto& entry : beatmap.entries()) labels << entry.barLabel;
        };
        if (const auto* s = std::get_if<SetlistSongSegment>(&segment)) {
            labelsOf(s->beatmap);
            line.prepend("song");
        } else if (const auto* c = std::get_if<SetlistCountInSegment>(&segment)) {
            labelsOf(c->beatmap);
            line.prepend("countIn");
        } else if (const auto* w = std::get_if<SetlistWaitSegment>(&segment)) {
            // A pauseTimer step of 5 seconds shows as "wait 5s Item c #2", tagged with the item it
            // leads into.
            line.prepend(QString("wait %1s").arg(w->seconds));
        } else if (std::holds_alternative<SetlistManualSegment>(segment)) {
            line.prepend("manual");
        } else {
            // Any remaining alternative of the segment variant is written as a cue.
            line.prepend("cue");
        }
        // Brackets are added only when at least one bar label was collected.
        if (!labels.isEmpty()) line += " [" + labels.join(" ") + "]";
        out << line;
    }
    return out;
}

}  // namespace

TEST(LivePlaybackPlanLoader, ASongPlanIsTheStoredSongWithItsStoredBeatmapAndBackingAudio) {
    LoaderFixture f;
    f.songs->put(liveSong("a", 2, 1));
    // A single-song plan keeps the song's own count-in bar, so two song bars plus one count-in bar
    // give three entries.
    const SongPlaybackPlan plan = awaitTask(f.loader.loadSong("a"));
    EXPECT_EQ(plan.song.id, "a");
    EXPECT_EQ(plan.beatmap.size(), 3);
    EXPECT_TRUE(plan.linkedAudioEnabled);
}

TEST(LivePlaybackPlanLoader, MissingSongOrBeatmapFailsWithTheirMessages) {
    LoaderFixture f;
    f.songs->put(liveSong("a", 2));
    // The song stays stored while its beatmap is removed, so "gone" hits the missing-song message
    // and "a" hits the missing-beatmap one.
    f.songs->beatmaps.remove("a");
    for (const auto& [id, text] : std::vector<std::pair<QString, QString>>{
             {"gone", "Song not found: gone"}, {"a", "Beatmap not found for song: a"}}) {
        try {
            awaitTask(f.loader.loadSong(id));
            // This is reached only if loadSong returned. Only StateError is caught, so any other
            // exception type escapes and fails the test.
            ADD_FAILURE() << "loaded";
        } catch (const StateError& error) {
            EXPECT_EQ(error.text(), text);
        }
    }
}

TEST(LivePlaybackPlanLoader, PlayableItemsGiveTheirStepsThenTheirSongNumberedAmongThePlayable) {
    LoaderFixture f;
    f.songs->put(liveSong("a", 2, 2));  // its own two count-in bars are not played in a setlist
    f.songs->put(liveSong("b", 1));
    f.songs->put(liveSong("c", 1));
    // Disabled item b adds no segment and is not counted, so songCount is 2 and c is numbered #2.
    // Each of c's steps comes before its song and carries c's title and number.
    const auto plan = f.load({item("a"),
                              item("b", {step(Type::audio)}, false),  // disabled: its cue-less step is harmless
                              item("c", {step(Type::pauseTimer, 5), step(Type::countInBars, 2)})});
    EXPECT_EQ(plan.songCount, 2);
    EXPECT_EQ(describe(plan), (QStringList{"song Item a #1 [1 2]", "wait 5s Item c #2",
                                           "countIn Item c #2 [-2 -1 1]", "song Item c #2 [1]"}));
    // Segment 2 is c's count-in: labels -2 and -1 for its two count-in bars, then bar 1, which it
    // lands on.
    const auto& countIn = std::get<SetlistCountInSegment>(plan.segments()[2]).beatmap;
    EXPECT_EQ(countIn.countInBarCount(), 2);
    // Index 2 is the first entry after the two count-in bars, the notation bar the count-in leads
    // into.
    EXPECT_EQ(countIn.entries()[2].barKind, SongBeatmapBarKind::notation);
    // Song a's own count-in entries are dropped in a setlist, so its first entry is already
    // playback bar 1.
    EXPECT_EQ(std::get<SetlistSongSegment>(plan.segments()[0]).beatmap.entries()[0].playbackBarIndex, 1);
}

TEST(LivePlaybackPlanLoader, BadSetlistsFailWholeWithTheFirstError) {
    LoaderFixture f;
    f.songs->put(liveSong("a", 1));
    struct Case {
        const char* what;
        std::vector<SetlistItem> items;
        QString text;
    };
    // The "missing song first" case fails with the missing song even though a later item has a
    // cue-less audio step, so errors are reported in item order and the first one wins.
    for (const auto& c : std::vector<Case>{
             {"count-in of zero bars", {item("a", {step(Type::countInBars, 0)})}, "barCount: must be at least 1 (value: 0)"},
             {"audio step without cue", {item("a", {step(Type::audio)})}, "Audio transition step requires an audio cue."},
             {"missing song first", {item("gone"), item("a", {step(Type::audio)})}, "Song not found: gone"},
             {"missing song later", {item("a"), item("gone")}, "Song not found: gone"}}) {
        // Labels any failure with the case's name.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.failure(c.items), c.text);
    }
}

TEST(LivePlaybackPlanLoader, QueuesEveryReadBeforeTakingTheFirstResult) {
    LoaderFixture f;
    for (const auto* id : {"a", "b", "c"}) f.songs->put(liveSong(id, 1));
    // With the latch closed, reads are recorded but held, so the read log shows what was queued
    // before any result returned.
    f.songs->latch.close();
    auto loading = f.loader.loadSetlist(Setlist{.id = "set", .items = {item("a"), item("b"), item("c")}});
    // Reads go song then beatmap for each item in order, all queued before the loader takes the
    // first result.
    EXPECT_EQ(f.songs->reads, (QStringList{"song a", "beatmap a", "song b", "beatmap b", "song c", "beatmap c"}));
    f.songs->latch.open();
    // Opening the latch releases every held read, and the pending task completes into a three-song
    // plan numbered 1 to 3.
    const auto plan = awaitTask(std::move(loading));
    EXPECT_EQ(describe(plan), (QStringList{"song Item a #1 [1]", "song Item b #2 [1]", "song Item c #3 [1]"}));
}

TEST(LivePlaybackPlanLoader, ACountInOnlySongHasNoBarToLandOn) {
    LoaderFixture f;
    Song song = liveSong("a", 1, 2);
    f.songs->put(song);
    // Keeps only the first two entries, the song's two count-in bars, so a count-in step finds no
    // song bar to land on.
    std::vector<SongBeatmapEntry> countInOnly(f.songs->beatmaps["a"].entries().begin(),
                                              f.songs->beatmaps["a"].entries().begin() + 2);
    f.songs->beatmaps["a"] = SongBeatmap(countInOnly);
    EXPECT_EQ(f.failure({item("a", {step(Type::countInBars, 1)})}), "Beatmap has no song entries.");
}
