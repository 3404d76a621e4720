// The form's auto-save on the real database: the debounce, the field checks, the save when the
// form goes, song switches, merges with versions stored elsewhere, races with the songs list, the
// deletion queue and the shut-down drain.
#include "app/state/shutdown_flushes.h"
#include "support/form_fixture.h"

#include <QFileInfo>

using namespace orvanta;
using namespace orvanta::testing;
using Status = SongEditorFormModel::Status;

namespace {

// The fixture adds nothing; every helper comes from SongEditorFormFixture.
struct SongEditorFormSaveTest : SongEditorFormFixture {};

// Events log file names only, so full paths are cut to the name before comparing.
QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

TEST_F(SongEditorFormSaveTest, OpeningReadsTheSongAndStoresItAgainAfterHalfASecond) {
    seed("s", "Intro", [](Song& s) { s.countInBars = 0; });
    // The seed's own events are dropped, so only the form's save is counted.
    events->clear();
    // The form is built by hand instead of with open(), so the test can watch it load.
    auto form = std::make_unique<SongEditorFormModel>();
    form->attach(registry());
    form->setSongId("s");
    ASSERT_TRUE(waitUntil([&] { return form->status() == Status::Ready; }));
    EXPECT_EQ(form->titleText(), "Intro");
    EXPECT_EQ(form->startBpmText(), "120");
    EXPECT_EQ(form->endBarText(), "32");
    EXPECT_FALSE(form->countInEnabled());
    EXPECT_EQ(form->countInBarsText(), "2");  // shown when count-in is switched on
    // Opening alone schedules a save. After 499 ms nothing has run; at 500 the update and then the
    // rebuild follow.
    advance(499);
    settle();
    EXPECT_TRUE(events->isEmpty());
    advance(1);
    settle();
    EXPECT_EQ(*events, QStringList({"update Intro @500", "rebuild @500"}));
}

TEST_F(SongEditorFormSaveTest, TenKeystrokesGiveOneSaveThenTheRebuildThenTheDeletions) {
    const QString backing = storedFile("backing.wav");
    seed("s", "Intro", [&](Song& s) { s.linkedAudio = LinkedAudioFile{backing, "backing.wav", 0, 100, true}; });
    auto form = open("s");
    form->replaceLinkedAudio(std::nullopt);
    form->queueFileDeletion(backing);
    QString typed = "Intro";
    // Each keystroke comes 100 ms after the previous one and restarts the 500 ms wait, so no save
    // runs inside the loop.
    for (int i = 0; i < 10; ++i) {
        typed += QString::number(i);
        form->setTitleText(typed);
        advance(100);
        settle();
    }
    // After the loop the clock stands 100 ms past the last keystroke. Another 399 brings it to
    // last + 499 and the final 1 to last + 500, the moment the single save runs.
    const qint64 last = now() - 100;
    advance(399);
    settle();
    EXPECT_TRUE(events->isEmpty());
    advance(1);
    settle();
    // The queued file is deleted only after the update and the rebuild.
    EXPECT_EQ(*events, QStringList({QStringLiteral("update %1 @%2").arg(typed).arg(last + 500),
                                    QStringLiteral("rebuild @%1").arg(last + 500),
                                    QStringLiteral("delete %1 @%2").arg(fileName(backing)).arg(last + 500)}));
    EXPECT_EQ(stored("s")->title, typed);
    EXPECT_FALSE(stored("s")->linkedAudio);
    EXPECT_FALSE(QFileInfo::exists(backing));
    // A successful save empties the deletion queue.
    EXPECT_TRUE(form->pendingFileDeletions().isEmpty());
}

TEST_F(SongEditorFormSaveTest, AFailingFieldShowsItsMessageOnlyWhenCheckedAndBlocksTheSave) {
    seed("s");
    const struct {
        const char* name;
        std::function<void(SongEditorFormModel&)> edit;
        std::function<QString(const SongEditorFormModel&)> message;
        QString expected;
    } cases[] = {
        {"blank title", [](auto& f) { f.setTitleText("   "); }, [](auto& f) { return f.titleError(); },
         "Title must not be empty"},
        {"empty end bar", [](auto& f) { f.setEndBarText(""); }, [](auto& f) { return f.endBarError(); },
         "End bar must be a number"},
        {"end bar 0", [](auto& f) { f.setEndBarText("0"); }, [](auto& f) { return f.endBarError(); },
         "End bar must be at least 1"},
        {"end bar above the limit", [](auto& f) { f.setEndBarText("10001"); },
         [](auto& f) { return f.endBarError(); }, "End bar must be at most 10000"},
        {"end bar 1e3", [](auto& f) { f.setEndBarText("1e3"); }, [](auto& f) { return f.endBarError(); },
         "End bar must be a number"},
        {"bpm 400 typed", [](auto& f) { f.setStartBpmText("400"); }, [](auto& f) { return f.startBpmError(); },
         "BPM must be at most 320"},
        {"bpm 15 typed", [](auto& f) { f.setStartBpmText("15"); }, [](auto& f) { return f.startBpmError(); },
         "BPM must be at least 20"},
        {"count-in 0", [](auto& f) { f.setCountInBarsText("0"); }, [](auto& f) { return f.countInBarsError(); },
         "Count-in bars must be at least 1"},
        {"count-in 20 digits", [](auto& f) { f.setCountInBarsText("99999999999999999999"); },
         [](auto& f) { return f.countInBarsError(); }, "Count-in bars must be at most 10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = open("s");
        c.edit(*form);
        // A typed tempo out of range is kept as text only and schedules nothing of its own.
        form->setTitleText(form->titleText() == "   " ? "   " : "Changed");
        // An error stays hidden until the debounced save runs the checks.
        EXPECT_EQ(c.message(*form), "");
        advance(500);
        settle();
        EXPECT_EQ(c.message(*form), c.expected);
        // The failing check blocks the whole save, the title change included.
        EXPECT_TRUE(events->isEmpty()) << events->join(", ").toStdString();
        EXPECT_EQ(stored("s")->title, "Intro");
        // An out-of-range typed tempo leaves the tempo in force at 120.
        EXPECT_EQ(form->startBpm(), 120);
        // Nothing is retried until the next change.
        advance(2000);
        settle();
        EXPECT_TRUE(events->isEmpty());
        form.reset();  // nothing pending: leaving stores nothing either
        settle();
        EXPECT_TRUE(events->isEmpty());
    }
}

TEST_F(SongEditorFormSaveTest, CountInOffStoresZeroAndOnWithAnEmptyFieldShowsTwo) {
    seed("s");
    auto form = open("s");
    // With count-in off, 0 is stored whatever the bar field holds.
    form->setCountInEnabled(false);
    advance(500);
    settle();
    EXPECT_EQ(stored("s")->countInBars, 0);
    form->setCountInBarsText("");
    form->setCountInEnabled(true);
    // Switching count-in on with an empty field fills in 2.
    EXPECT_EQ(form->countInBarsText(), "2");
    advance(500);
    settle();
    EXPECT_EQ(stored("s")->countInBars, 2);
    // Surrounding spaces and a leading zero are accepted: " 03 " stores 3.
    form->setCountInBarsText(" 03 ");
    advance(500);
    settle();
    EXPECT_EQ(stored("s")->countInBars, 3);
}

TEST_F(SongEditorFormSaveTest, AValidatorRefusalShowsSaveFailedUntilTheNextGoodSave) {
    seed("s");
    auto form = open("s");
    // Loops over bars 1-8 and 5-12 overlap, so the repository's validator refuses the save.
    form->replaceLoops({SongLoop{"a", 1, 8, 1, {}}, SongLoop{"b", 5, 12, 1, {}}});
    advance(500);
    settle();
    EXPECT_TRUE(form->saveErrorText().startsWith("Save failed: ")) << form->saveErrorText().toStdString();
    EXPECT_TRUE(form->saveErrorText().contains("must not overlap")) << form->saveErrorText().toStdString();
    EXPECT_TRUE(stored("s")->loops.empty());
    EXPECT_EQ(form->loops().size(), 2u);  // values kept
    // The next save that passes clears the error.
    form->deleteLoop("b");
    advance(500);
    settle();
    EXPECT_EQ(form->saveErrorText(), "");
    EXPECT_EQ(stored("s")->loops.size(), 1u);
}

TEST_F(SongEditorFormSaveTest, LeavingWithinHalfASecondStoresUnderTheDisposeChecks) {
    const struct {
        const char* name;
        std::function<void(SongEditorFormModel&)> edit;
        bool stores;
    } cases[] = {
        {"title", [](auto& f) { f.setTitleText("Outro"); }, true},
        {"blank title", [](auto& f) { f.setTitleText(" "); }, false},
        {"end bar no number", [](auto& f) { f.setEndBarText("x"); }, false},
        {"count-in on, no number", [](auto& f) { f.setCountInBarsText(""); }, false},
        {"count-in off, no number", [](auto& f) { f.setCountInBarsText(""); f.setCountInEnabled(false); }, true},
        // The BPM text is not one of the dispose checks: the tempo in force is stored.
        {"bpm text out of range", [](auto& f) { f.setStartBpm(90); f.setStartBpmText("400"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seed("s");
        auto form = open("s");
        const Song before = *stored("s");
        c.edit(*form);
        // The expected song is computed from the form's state before the form goes away.
        const Song expected = SongEditorController::songWithDetails(*form->song(), form->state().details(*form->song()));
        advance(100);
        form.reset();
        settle();
        EXPECT_EQ(*stored("s"), c.stores ? expected : before);
        EXPECT_EQ(events->size(), c.stores ? 2 : 0) << events->join(", ").toStdString();
    }
}

TEST_F(SongEditorFormSaveTest, RemovingTheLinkedAudioAndLeavingStoresWithoutItAndDeletesTheFile) {
    const QString backing = storedFile("backing.wav");
    seed("s", "Intro", [&](Song& s) { s.linkedAudio = LinkedAudioFile{backing, "backing.wav", 0, 100, true}; });
    auto form = open("s");
    form->replaceLinkedAudio(std::nullopt);
    form->queueFileDeletion(backing);
    // The form is left with no wait, so the removal and the deletion run on leaving.
    form.reset();
    settle();
    EXPECT_FALSE(stored("s")->linkedAudio);
    EXPECT_FALSE(QFileInfo::exists(backing));
}

TEST_F(SongEditorFormSaveTest, SwitchingSongsStoresThePreviousSongsChangeFirst) {
    // Kept form: the new song's data is at hand (another holder watches it). New form: still loading.
    for (const bool atHand : {true, false}) {
        SCOPED_TRACE(atHand ? "kept form" : "new form");
        seed("a", "Alpha");
        seed("b", "Beta");
        std::shared_ptr<SongDetailsWatch> held;
        if (atHand) {
            held = registry().read(songDetailsProvider).watch("b");
            ASSERT_TRUE(waitUntil([&] { return held->loaded(); }));
        }
        auto form = open("a");
        form->setTitleText("Alpha 2");
        advance(200);
        form->setSongId("b");
        // Switching songs stores a's pending change at once, stamped with the current time, with
        // no wait for the debounce.
        EXPECT_EQ(events->value(0), "update Alpha 2 @" + QString::number(now()));
        if (atHand) {
            EXPECT_EQ(form->status(), Status::Ready);
        } else {
            EXPECT_EQ(form->status(), Status::Loading);
            EXPECT_EQ(form->titleText(), "");
            ASSERT_TRUE(waitUntil([&] { return form->status() == Status::Ready; }));
        }
        EXPECT_EQ(form->titleText(), "Beta");
        settle();
        EXPECT_EQ(stored("a")->title, "Alpha 2");
        // The new song is read like on opening: its own save follows, nothing more of the old one.
        advance(500);
        settle();
        // After the switch, the updates are exactly the old song's and then Beta's own save after
        // 500 ms.
        EXPECT_EQ(events->last(), "rebuild @" + QString::number(now()));
        EXPECT_EQ(events->filter("update").size(), 2);
        EXPECT_EQ(events->filter("update").last(), "update Beta @" + QString::number(now()));
        form.reset();
        settle();
        // Both songs are deleted and the events cleared, so the second pass seeds fresh rows.
        awaitTask(songs()->deleteSong("a"));
        awaitTask(songs()->deleteSong("b"));
        events->clear();
    }
}

TEST_F(SongEditorFormSaveTest, ItsOwnSaveComingBackKeepsWhatIsTypedMeanwhile) {
    seed("s");
    auto form = open("s");
    form->setTitleText("Intro 2");
    advance(500);   // the save starts
    // These edits land while the save of "Intro 2" is in flight. When that save is delivered back,
    // it must not overwrite them.
    form->setTitleText("Intro 23");
    form->setEndBarText("40");
    settle();       // ... is stored and delivered back
    EXPECT_EQ(stored("s")->title, "Intro 2");
    EXPECT_EQ(form->titleText(), "Intro 23");
    EXPECT_EQ(form->endBarText(), "40");
    // The edits made meanwhile are stored by the next debounced save.
    advance(500);
    settle();
    EXPECT_EQ(stored("s")->title, "Intro 23");
    EXPECT_EQ(stored("s")->endBar, 40);
}

TEST_F(SongEditorFormSaveTest, AVersionStoredElsewhereFillsTheUntouchedFields) {
    const Song song = seed("s");
    auto form = open("s");
    form->setTitleText("Mine");
    // A version saved outside the form while the title edit is pending.
    awaitTask(songs()->updateSong(song.copyWith({.title = "Theirs", .startBpm = 90, .endBar = 16})));
    settle();
    // Only fields not edited since the form loaded take the other version's values.
    EXPECT_EQ(form->titleText(), "Mine");  // edited since: kept
    EXPECT_EQ(form->startBpm(), 90);
    EXPECT_EQ(form->startBpmText(), "90");
    EXPECT_EQ(form->endBarText(), "16");
    advance(500);
    settle();
    EXPECT_EQ(stored("s")->title, "Mine");
    EXPECT_EQ(stored("s")->startBpm, 90);
    EXPECT_EQ(stored("s")->endBar, 16);
}

TEST_F(SongEditorFormSaveTest, ARenameFromTheListShowsInAnUntouchedTitleAndStays) {
    seed("s");
    auto form = open("s");
    form->setStartBpm(130);
    // This save still carries the old title when the rename arrives.
    advance(500);  // a save in flight with the old title
    list().requestRename("s", "  Renamed ");
    // The rename is trimmed and shows at once, because the title was not edited in the form.
    EXPECT_EQ(form->titleText(), "Renamed");
    settle();
    EXPECT_EQ(stored("s")->title, "Renamed");
    EXPECT_EQ(stored("s")->startBpm, 130);
    // A later save keeps the renamed title instead of restoring the old one.
    form->setEndBarText("20");
    advance(500);
    settle();
    EXPECT_EQ(stored("s")->title, "Renamed");
    EXPECT_EQ(form->titleText(), "Renamed");
}

TEST_F(SongEditorFormSaveTest, ADeleteFromTheListLeavesTheSongDeleted) {
    // With a change pending, and with a save in flight.
    for (const int waited : {100, 500}) {
        SCOPED_TRACE(waited);
        seed("s");
        auto form = open("s");
        form->setTitleText("Changed");
        advance(waited);
        list().requestDelete("s");
        advance(1000);
        settle();
        EXPECT_FALSE(stored("s"));
        EXPECT_TRUE(waitUntil([&] { return form->status() == Status::NotFound; }));
        // Once the song is gone, nothing stays scheduled.
        EXPECT_FALSE(form->autoSavePending());
        // Typing after the delete and then leaving stores nothing, so the song is never made
        // again.
        form->setTitleText("Typed after");
        advance(1000);
        form.reset();
        settle();
        EXPECT_FALSE(stored("s"));
        events->clear();
    }
}

TEST_F(SongEditorFormSaveTest, EachSaveDeletesTheFilesItTookOnlyAfterItsSuccess) {
    // Save A takes file a, save B (started while A is in flight) takes file b. A refused save gives
    // its files back to the queue; B refused synchronously gets them back before A ends.
    const struct {
        const char* name;
        bool aFails;
        bool bFails;
        bool aExists;
        bool bExists;
    } cases[] = {
        {"A ok, B ok", false, false, false, false},
        {"A ok, B fails", false, true, false, true},
        // A's refusal comes back before B starts, so B takes a too.
        {"A fails, B ok", true, false, false, false},
    };
    // Loops 1-8 and 5-12 overlap, so a save that carries them is refused.
    const std::vector<SongLoop> overlapping{SongLoop{"x", 1, 8, 1, {}}, SongLoop{"y", 5, 12, 1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString a = storedFile("a.wav");
        const QString b = storedFile("b.wav");
        seed("s");
        auto form = open("s");
        form->queueFileDeletion(a);
        // Save A carries file a; its loops decide whether it fails.
        form->replaceLoops(c.aFails ? overlapping : std::vector<SongLoop>{});
        form->setTitleText("A");
        advance(500);
        form->queueFileDeletion(b);
        // Save B starts while A is in flight and carries file b, plus either the overlapping loops
        // or a single valid loop.
        form->replaceLoops(c.bFails ? overlapping : std::vector<SongLoop>{SongLoop{"z", 1, 2, 1, {}}});
        form->setTitleText("B");
        advance(500);
        settle();
        EXPECT_EQ(QFileInfo::exists(a), c.aExists);
        EXPECT_EQ(QFileInfo::exists(b), c.bExists);
        // A file whose save failed stays queued for the next save.
        EXPECT_EQ(form->pendingFileDeletions().contains(b), c.bExists);
        // The error shown is the one from the last save, B.
        EXPECT_EQ(form->saveErrorText().isEmpty(), !c.bFails);
        form.reset();
        settle();
        awaitTask(songs()->deleteSong("s"));
        events->clear();
    }
}

TEST_F(SongEditorFormSaveTest, ShutDownStoresAPendingChangeAndWaitsForRunningSaves) {
    const QString backing = storedFile("backing.wav");
    seed("s");
    seed("t");
    auto running = open("t");
    auto pending = open("s");
    running->setTitleText("Running");
    advance(500);  // in flight
    pending->setTitleText("Pending");
    pending->queueFileDeletion(backing);
    pending->replaceLinkedAudio(std::nullopt);
    advance(100);
    // The test awaits each shutdown flush in turn, with no settling between them.
    for (const auto& entry : registry().read(shutdownFlushesProvider).entries()) awaitTask(entry.flush());
    // No settling: the drain itself waited for the saves, their rebuilds and deletions.
    EXPECT_EQ(registry().read(songEditorSavesProvider).runningCount(), 0);
    // One rebuild per song shows that both the running save and the pending save finished.
    EXPECT_EQ(events->filter("rebuild").size(), 2);
    EXPECT_FALSE(QFileInfo::exists(backing));
    EXPECT_EQ(stored("s")->title, "Pending");
    EXPECT_EQ(stored("t")->title, "Running");
    // The drain took the pending change, so nothing is scheduled anymore.
    EXPECT_FALSE(pending->autoSavePending());
}
