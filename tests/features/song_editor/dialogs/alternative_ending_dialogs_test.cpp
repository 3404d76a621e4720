/*
 * Checks the helpers that open tempo-change, beat-pattern and song-event dialogs on one pass's
 * alternative ending inside an open LoopDialogModel. Each such dialog edits the loop dialog's
 * draft for that pass, and the item target hears nothing until the loop dialog itself saves. The
 * first test runs add, edit and cancel for each kind and compares the draft's three lists
 * afterwards. The second follows audio files picked in an ending's event dialog to see which
 * copies are removed and which stored files are queued for deletion when the loop dialog closes.
 */
#include "features/song_editor/dialogs/alternative_ending_dialogs.h"

#include "app/state/file_entries.h"
#include "features/song_editor/dialogs/beat_pattern_dialog_model.h"
#include "features/song_editor/dialogs/loop_dialog_model.h"
#include "features/song_editor/dialogs/song_event_dialog_model.h"
#include "features/song_editor/dialogs/tempo_change_dialog_model.h"
#include "features/song_editor/song_editor_controller.h"
#include "features/song_editor/support/fake_item_target.h"
#include "features/song_editor/support/picked_cue_file.h"
#include "support/app/test_app_registry.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// "id@bar" per item, the three lists of one ending: "t1@1 t2@3 | ev@2 | p1@1".
QString listsOf(const AlternativeEndingDraft& draft) {
    QStringList tempos, events, patterns;
    for (const auto& item : draft.tempoChanges) tempos << QStringLiteral("%1@%2").arg(item.id).arg(item.barIndex);
    for (const auto& item : draft.songEvents) events << QStringLiteral("%1@%2").arg(item.id).arg(item.barIndex);
    for (const auto& item : draft.beatPatterns) patterns << QStringLiteral("%1@%2").arg(item.id).arg(item.barIndex);
    // An empty list still leaves its empty slot between the separators.
    return QStringList{tempos.join(' '), events.join(' '), patterns.join(' ')}.join(" | ");
}

// A 16-bar song at 100 BPM in 4/4 with a loop over bars 1..4 whose pass 2 has a 4-bar ending:
// 140 BPM in 7/8 from its bar 1, 90 in 3/4 from bar 3, an event at bar 2 playing a stored file,
// a pattern at bar 1.
SongLoop storedLoop() {
    // This stored file is what a loop save must queue for deletion once the ending event's cue
    // names a new copy instead.
    const AudioCue stored{.type = AudioCueType::customFile, .customFilePath = "/cues/stored.wav",
                          .customFileDisplayName = "stored.wav", .volumePercent = 80};
    return {"L1", 1, 4, 2,
            {{"e2", 2, 4, {{"t1", 1, 140, 7, 8}, {"t2", 3, 90, 3, 4}}, {{"ev", 2, "Hit", stored, 0}},
              {{"p1", 1, {AccentLevel::high, AccentLevel::low}, Subdivision::one, std::nullopt}}}}};
}

struct EndingDialogsTest : ::testing::Test {
    TestAppRegistry app;
    // The fake target records the calls made on it and the file deletions queued through it; both
    // are checked below.
    FakeItemTarget target{Song{.id = "s1", .startBpm = 100, .beatsPerBar = 4, .beatUnit = 4, .endBar = 16,
                               .loops = {storedLoop()}},
                          &app.registry()};
    int ids = 0;
    // Ids come out as n1, n2 and so on. Each case resets the counter, so a new item in any case is
    // n1.
    SongEditorController controller{{.songRepository = {}, .newUuid = [this] { return QStringLiteral("n%1").arg(++ids); }}};
    std::unique_ptr<LoopDialogModel> loop = open();

    // Builds a fresh loop dialog on storedLoop each time, so every case begins from the same
    // draft.
    std::unique_ptr<LoopDialogModel> open() {
        return std::make_unique<LoopDialogModel>(
            LoopDialogModel::Services{[this] { return &target; }, controller,
                                      &app.registry().read(linkedAudioFileStorageProvider)},
            storedLoop());
    }
    // Pass 2 is the pass that has the stored ending.
    QString lists() const { return listsOf(*loop->state().draftForPass(2)); }
    void settle() {
        // Pumps the event loop a few times so that work queued by saves and closes runs before the
        // checks.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }
    // The returned path is the one the event's cue ends up naming, as the saved-loop case checks.
    QString pick(SongEventDialogModel& dialog, const QString& name) { return pickCueFile(app, dialog, name); }
};

}  // namespace

TEST_F(EndingDialogsTest, EachKindAddsEditsOrCancelsInTheEndingsList) {
    const QString before = "t1@1 t2@3 | ev@2 | p1@1";
    const struct {
        const char* name;
        std::function<void(EndingDialogsTest&)> act;
        QString lists;
    } cases[] = {
        {"tempo change added: the ending's tempo at bar 1, sorted in",
         [](auto& t) {
             std::unique_ptr<TempoChangeDialogModel> d(openEndingTempoChangeDialog(*t.loop, 2, ""));
             // A new tempo change starts from the ending's meter at its bar 1, which is 140 BPM in
             // 7/8. Saved at bar 2, it sorts between t1 and t2.
             EXPECT_EQ(std::make_tuple(d->title(), d->bpm(), d->beatsPerBar(), d->beatUnit()),
                       std::make_tuple(QString("Add tempo change"), 140, 7, 8));
             d->setBarIndexText("2");
             EXPECT_TRUE(d->save());
         },
         "t1@1 n1@2 t2@3 | ev@2 | p1@1"},
        {"tempo change edited: its id and values, moved by its new bar",
         [](auto& t) {
             std::unique_ptr<TempoChangeDialogModel> d(openEndingTempoChangeDialog(*t.loop, 2, "t1"));
             EXPECT_EQ(std::make_tuple(d->title(), d->bpm(), d->barIndexText()),
                       std::make_tuple(QString("Edit tempo change"), 140, QString("1")));
             d->setBarIndexText("4");
             d->setBpm(150);
             EXPECT_TRUE(d->save());
             // An edit keeps the id and meter, and moving t1 to bar 4 puts it after t2 in the
             // list.
             EXPECT_EQ(t.loop->endingTempoChange(2, "t1"), (SongTempoChange{"t1", 4, 150, 7, 8}));
         },
         "t2@3 t1@4 | ev@2 | p1@1"},
        {"a bar beyond the ending is refused, and Cancel changes nothing",
         [](auto& t) {
             std::unique_ptr<TempoChangeDialogModel> d(openEndingTempoChangeDialog(*t.loop, 2, ""));
             d->setBarIndexText("5");
             EXPECT_FALSE(d->save());
             // The ending has four bars, so bar 5 is out of range.
             EXPECT_EQ(d->barIndexError(), "Bar index must be at most 4");
             d->cancel();
         },
         before},
        {"beat pattern added: the accents follow the ending's beats",
         [](auto& t) {
             std::unique_ptr<BeatPatternDialogModel> d(openEndingBeatPatternDialog(*t.loop, 2, ""));
             // Bar 1 of the ending is in 7/8, which gives seven chips; at bar 3, in 3/4, the list
             // shrinks to three.
             EXPECT_EQ(d->chipLabels().size(), 7);
             d->setBarIndexText("3");
             EXPECT_EQ(d->chipLabels(), (QStringList{"Beat 1: H", "Beat 2: N", "Beat 3: N"}));
             EXPECT_TRUE(d->save());
         },
         "t1@1 t2@3 | ev@2 | p1@1 n1@3"},
        {"beat pattern edited in place",
         [](auto& t) {
             std::unique_ptr<BeatPatternDialogModel> d(openEndingBeatPatternDialog(*t.loop, 2, "p1"));
             EXPECT_EQ(d->chipLabels(), (QStringList{"Beat 1: H", "Beat 2: L"}));
             // Cycling the second accent takes it from low to mute.
             d->cycleAccent(1);
             EXPECT_TRUE(d->save());
             EXPECT_EQ(t.loop->endingBeatPattern(2, "p1")->accents,
                       (std::vector<AccentLevel>{AccentLevel::high, AccentLevel::mute}));
         },
         before},
        {"beat pattern cancelled",
         [](auto& t) {
             std::unique_ptr<BeatPatternDialogModel> d(openEndingBeatPatternDialog(*t.loop, 2, "p1"));
             d->cycleAccent(0);
             d->cancel();
             // Cancel leaves the stored first accent high even though it was cycled.
             EXPECT_EQ(t.loop->endingBeatPattern(2, "p1")->accents.front(), AccentLevel::high);
         },
         before},
        {"event added within the ending's bars",
         [](auto& t) {
             std::unique_ptr<SongEventDialogModel> d(openEndingSongEventDialog(*t.loop, 2, ""));
             // The event dialog's maximum bar is the ending's length, not the song's 16 bars.
             EXPECT_EQ(std::make_tuple(d->title(), d->maximumBarIndex()), std::make_tuple(QString("Add song event"), 4));
             d->setBarIndexText("1");
             d->setLabelText("Out");
             EXPECT_TRUE(d->save());
         },
         "t1@1 t2@3 | n1@1 ev@2 | p1@1"},
        {"event edited: its cue kept",
         [](auto& t) {
             std::unique_ptr<SongEventDialogModel> d(openEndingSongEventDialog(*t.loop, 2, "ev"));
             d->setLabelText("Stop");
             d->setBarIndexText("4");
             EXPECT_TRUE(d->save());
             const auto edited = t.loop->endingSongEvent(2, "ev");
             EXPECT_EQ(edited->label, "Stop");
             // Editing the label and bar leaves the stored file cue as it was.
             EXPECT_EQ(edited->audioCue->customFilePath, "/cues/stored.wav");
         },
         "t1@1 t2@3 | ev@4 | p1@1"},
        {"event cancelled",
         [](auto& t) {
             std::unique_ptr<SongEventDialogModel> d(openEndingSongEventDialog(*t.loop, 2, "ev"));
             d->setLabelText("Stop");
             d->cancel();
         },
         before},
        {"nothing opens for a pass without draft, an unknown item or a closed loop dialog",
         [](auto& t) {
             // Pass 9 has no draft, t1 is a tempo change rather than a pattern, and "nope" names
             // no event. After the loop dialog is cancelled, not even a new item can be opened.
             EXPECT_EQ(openEndingTempoChangeDialog(*t.loop, 9, ""), nullptr);
             EXPECT_EQ(openEndingBeatPatternDialog(*t.loop, 2, "t1"), nullptr);
             EXPECT_EQ(openEndingSongEventDialog(*t.loop, 2, "nope"), nullptr);
             t.loop->cancel();
             EXPECT_EQ(openEndingTempoChangeDialog(*t.loop, 2, ""), nullptr);
         },
         before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ids = 0;
        loop = open();
        c.act(*this);
        settle();
        EXPECT_EQ(lists(), c.lists);
        EXPECT_TRUE(target.calls.isEmpty());  // the form hears of nothing before the loop's Save
    }
}

TEST_F(EndingDialogsTest, CopiesAnEndingEventImportedGoAtTheLoopsCloseUnlessItsResultNamesThem) {
    const struct {
        const char* name;
        bool saveLoop;
        bool closeLoopFirst;
        bool kept;
        std::vector<QString> queued;
    } cases[] = {
        {"loop saved: the copy stays, the stored file it replaced is queued", true, false, true, {"/cues/stored.wav"}},
        {"loop cancelled: the copy goes", false, false, false, {}},
        {"loop closed while the event dialog was open: the copy goes at once", false, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target.queuedDeletions.clear();
        loop = open();
        std::unique_ptr<SongEventDialogModel> event(openEndingSongEventDialog(*loop, 2, "ev"));
        settle();
        // There are two picks in one dialog: the second replaces the first, so the first becomes
        // the event dialog's orphan and is removed once the dialog saves.
        const QString first = pick(*event, "first.wav");
        const QString copy = pick(*event, "second.wav");
        if (c.closeLoopFirst) loop->cancel();
        // Saving the event dialog still succeeds after its loop dialog has closed.
        ASSERT_TRUE(event->save());
        EXPECT_TRUE(runLoopUntil([&] { return !QFile::exists(first); }));  // the event dialog's own orphan
        if (c.saveLoop) {
            ASSERT_TRUE(loop->save());
            EXPECT_EQ(target.song.loops.front().alternativeEndings.front().songEvents.front().audioCue->customFilePath,
                      copy);
        } else if (!c.closeLoopFirst) {
            loop->cancel();
        }
        settle();
        if (c.kept) {
            // For the kept copy, the test waits a while so that a deferred removal would have had
            // time to happen before checking that the file is still there.
            runLoopFor(std::chrono::milliseconds(100));
            EXPECT_TRUE(QFile::exists(copy));
        } else {
            EXPECT_TRUE(runLoopUntil([&] { return !QFile::exists(copy); }));
        }
        // Only a saved loop queues the replaced stored file; the cancelled and closed cases queue
        // nothing.
        EXPECT_EQ(target.queuedDeletions, c.queued);
    }
}
