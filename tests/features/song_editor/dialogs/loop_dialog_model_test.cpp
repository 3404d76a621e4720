/*
 * Tests for the loop dialog model, run against a fake form holding a 32-bar song at 100 BPM in
 * 4/4, a controller whose new ids are always "new-loop", and a storage that records deletions. The
 * model reaches the form through a lookup that gives nothing once `formShown` is false. Edits go
 * through the model's setters and apply/delete calls, and results are read back from its state,
 * its pass list model and the form's recorded calls. The tests cover how pass drafts are built and
 * rebuilt from the repeat count, field validation on Save, how the loop is handed to the form,
 * keeping ending items ordered by bar, the inputs given to sub-dialogs, and which cue files are
 * deleted or queued for deletion at close.
 */
#include "features/song_editor/dialogs/loop_dialog_model.h"

#include "core/files/linked_audio_file_storage.h"
#include "core/logging/logger.h"
#include "features/song_editor/song_editor_controller.h"
#include "features/song_editor/support/fake_item_target.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// Storage double: `copyToStorage` yields an empty path, and `deleteFromStorage` appends each path
// to `deleted` so a test can compare it after `settle()`.
class RecordingStorage final : public LinkedAudioFileStorage {
public:
    QStringList deleted;
    QCoro::Task<QString> copyToStorage(QString, QString) override { co_return QString(); }
    QCoro::Task<void> deleteFromStorage(QString path) override {
        deleted << path;
        co_return;
    }
};

// Builds a tempo change with the given id and bar; unless overridden it is 120 BPM in 4/4.
SongTempoChange tempo(QString id, int bar, int bpm = 120, int beatsPerBar = 4, int beatUnit = 4) {
    return {std::move(id), bar, bpm, beatsPerBar, beatUnit};
}

// Builds a "Hit" event; with a file it gets a custom-file cue shown as "cue.wav" at volume 60, and
// without one it has no cue, which the list shows as "No audio cue".
SongEvent event(QString id, int bar, std::optional<QString> file = std::nullopt) {
    std::optional<AudioCue> cue;
    if (file) cue = AudioCue{AudioCueType::customFile, {}, {}, file, QStringLiteral("cue.wav"), 60};
    return {std::move(id), bar, QStringLiteral("Hit"), cue, 0};
}

SongBarBeatPattern pattern(QString id, int bar) {
    return {std::move(id), bar, {AccentLevel::high, AccentLevel::normal}, Subdivision::one, std::nullopt};
}

SongLoopAlternativeEnding ending(QString id, int pass, int length, std::vector<SongTempoChange> tempos = {},
                                 std::vector<SongEvent> events = {}) {
    // Every ending gets one beat pattern at bar 1 whose id names its pass, so pass 2 gives "p-2",
    // the value the opening test expects.
    return {std::move(id), pass, length, std::move(tempos), std::move(events), {pattern("p-" + QString::number(pass), 1)}};
}

// The song's start values (100 BPM, 4/4) and end bar 32 reappear as defaults and clamps in the
// sub-dialog test.
Song song32() {
    Song song;
    song.id = "s1";
    song.startBpm = 100;
    song.beatsPerBar = 4;
    song.beatUnit = 4;
    song.endBar = 32;
    return song;
}

struct LoopDialogTest : ::testing::Test {
    FakeItemTarget target{song32()};
    // A fixed new id lets the adding case expect exactly "new-loop" as the saved loop's id.
    SongEditorController controller{{.songRepository = {}, .newUuid = [] { return QStringLiteral("new-loop"); }}};
    RecordingStorage storage;
    // Cleared by a test to make the form lookup return nullptr, as if the form had closed before
    // Save.
    bool formShown = true;
    // Draft-id counter, never reset within a test, so drafts from later opens get "id-N" values
    // distinct from earlier ones.
    int ids = 0;

    // Each call builds a fresh model; the form lookup is evaluated at call time, so changing
    // `formShown` after opening still takes effect.
    std::unique_ptr<LoopDialogModel> open(std::optional<SongLoop> initial = std::nullopt) {
        return std::make_unique<LoopDialogModel>(
            LoopDialogModel::Services{[this] { return formShown ? &target : nullptr; }, controller, &storage,
                                      [this] { return QStringLiteral("id-%1").arg(++ids); }},
            std::move(initial));
    }
    static SongLoop loopOf(int start, int end, int repeat, std::vector<SongLoopAlternativeEnding> endings) {
        return {"L1", start, end, repeat, std::move(endings)};
    }
    void settle() {
        // Five event-loop rounds give the storage coroutines started at close time a chance to run
        // before deletions are checked.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

// "1+ 2- 3-": the passes in order, + for one with an ending.
QString passesOf(const LoopDialogModel& model) {
    // Walks the drafts in stored order, so the string also shows that drafts are kept sorted by
    // pass.
    QStringList passes;
    for (const auto& draft : model.state().alternativeEndings)
        passes << QString::number(draft.repeatPass) + (draft.isEnabled ? "+" : "-");
    return passes.join(' ');
}

}  // namespace

// A new loop starts with blank bars and repeat count "2", which gives three passes (1..3), one
// more than the repeat count.
TEST_F(LoopDialogTest, OpensWithOnePassPerRepeat) {
    const auto adding = open();
    EXPECT_EQ(adding->title(), "Add loop");
    EXPECT_EQ(std::tie(adding->state().startBarText, adding->state().endBarText, adding->state().repeatCountText),
              std::make_tuple(QString(), QString(), QString("2")));
    EXPECT_EQ(passesOf(*adding), "1- 2- 3-");
    EXPECT_EQ(adding->passes()->rowCount(), 3);

    // Passes 2 and 4 have endings; a second ending of pass 2 and one of pass 7 are left out.
    const auto editing = open(loopOf(5, 8, 3, {ending("e2", 2, 3, {tempo("t1", 2)}), ending("e4", 4, 1),
                                               ending("e2b", 2, 9), ending("e7", 7, 1)}));
    EXPECT_EQ(editing->title(), "Edit loop");
    EXPECT_EQ(std::tie(editing->state().startBarText, editing->state().endBarText), std::make_tuple(QString("5"), QString("8")));
    EXPECT_EQ(passesOf(*editing), "1- 2+ 3- 4+");
    const auto& drafts = editing->state().alternativeEndings;
    // Pass 2's draft keeps the stored id, length as text, items and pattern, and is enabled.
    EXPECT_EQ(drafts[1], (AlternativeEndingDraft{"e2", 2, true, "3", {tempo("t1", 2)}, {}, {pattern("p-2", 1)}}));
    // Passes without a stored ending start with length "1" and no items.
    EXPECT_EQ(std::tie(drafts[0].lengthText, drafts[2].lengthText), std::make_tuple(QString("1"), QString("1")));
    EXPECT_TRUE(drafts[0].tempoChanges.empty() && drafts[0].songEvents.empty() && drafts[0].beatPatterns.empty());
    // Each generated draft has its own id.
    EXPECT_NE(drafts[0].id, drafts[2].id);
}

// Each case opens the same stored loop (repeat 3, pass 2 of length 3 with one tempo, pass 4 of
// length 2), runs its steps, then checks the pass string and its own state check.
TEST_F(LoopDialogTest, RepeatCountChangesRebuildThePasses) {
    const struct {
        const char* name;
        std::function<void(LoopDialogModel&)> steps;
        QString passes;
        std::function<void(const LoopDialogState&)> check;
    } cases[] = {
        {"3 to 1 drops pass 4 and keeps pass 2",
         [](auto& m) { m.setRepeatCountText("1"); }, "1- 2+",
         [](const auto& s) { EXPECT_EQ(s.alternativeEndings[1].id, "e2"); EXPECT_EQ(s.alternativeEndings[1].tempoChanges.size(), 1u); }},
        {"and back to 3 does not bring pass 4 back",
         [](auto& m) { m.setRepeatCountText("1"); m.setRepeatCountText("3"); }, "1- 2+ 3- 4-",
         [](const auto& s) { EXPECT_TRUE(s.alternativeEndings[3].beatPatterns.empty()); EXPECT_NE(s.alternativeEndings[3].id, "e4"); }},
        {"texts that are no count of 1 .. 9999 keep the passes",
         [](auto& m) { for (auto text : {"", "0", "-2", "abc", "10000", "1000000000000"}) m.setRepeatCountText(text); },
         "1- 2+ 3- 4+", [](const auto& s) { EXPECT_EQ(s.repeatCountText, "1000000000000"); }},
        {"a disabled pass loses its length and items at a rebuild",
         [](auto& m) { m.setEndingLengthText(4, "6"); m.setEndingEnabled(4, false); m.setRepeatCountText("4"); },
         "1- 2+ 3- 4- 5-",
         [](const auto& s) { EXPECT_EQ(s.alternativeEndings[3].lengthText, "1"); EXPECT_TRUE(s.alternativeEndings[3].beatPatterns.empty()); }},
        {"an enabled length is written anew from its number",
         [](auto& m) { m.setEndingLengthText(2, " 03"); m.setRepeatCountText("5"); }, "1- 2+ 3- 4+ 5- 6-",
         [](const auto& s) { EXPECT_EQ(s.alternativeEndings[1].lengthText, "3"); }},
        {"an enabled length that is no number stops the rebuild",
         [](auto& m) { m.setEndingLengthText(2, "x"); m.setRepeatCountText("1"); }, "1- 2+ 3- 4+",
         [](const auto& s) { EXPECT_EQ(s.repeatCountText, "1"); EXPECT_EQ(s.alternativeEndings[1].lengthText, "x"); }},
    };
    // A fresh model per case keeps steps from one case from leaking into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = open(loopOf(5, 8, 3, {ending("e2", 2, 3, {tempo("t1", 2)}), ending("e4", 4, 2)}));
        c.steps(*model);
        // For example "3 to 1" leaves repeat 1, so passes 1..2 with pass 2 still enabled; raising
        // it to 3 again rebuilds pass 4 as a new disabled draft.
        EXPECT_EQ(passesOf(*model), c.passes);
        // The list model's rows must track the drafts after every rebuild, including the rebuilds
        // that are refused.
        EXPECT_EQ(model->passes()->rowCount(), static_cast<int>(model->state().alternativeEndings.size()));
        c.check(model->state());
    }
}

// An enabled pass with a blank length blocks the rebuild for repeat "4", so the three passes stay
// and one Fine record is written.
TEST_F(LoopDialogTest, AStoppedRebuildIsLoggedAtFine) {
    const LogLevel before = Logging::rootLevel();
    // The root level is raised so the Fine record is emitted, and it is restored before any
    // assertion can fail.
    Logging::setRootLevel(LogLevel::Fine);
    CapturingLogSink logs;
    auto model = open();
    model->setEndingEnabled(2, true);
    model->setEndingLengthText(2, "");
    model->setRepeatCountText("4");
    Logging::setRootLevel(before);
    EXPECT_EQ(passesOf(*model), "1- 2+ 3-");
    ASSERT_EQ(logs.records().size(), 1u);
    EXPECT_EQ(logs.records()[0].level, LogLevel::Fine);
    EXPECT_EQ(logs.records()[0].loggerName, "_SongLoopDialogState");
}

// With the form's last bar at 12, each row gives the three texts and the message expected per
// field; Save succeeds only when all three are absent.
TEST_F(LoopDialogTest, SaveShowsTheFieldsMessagesAndStaysOpen) {
    target.maximumBar = 12;
    const struct {
        QString start, end, repeat;
        std::optional<QString> startError, endError, repeatError;
    } cases[] = {
        {"1", "12", "1", {}, {}, {}},
        {"8", "4", "2", {}, "End bar must be greater than or equal to start bar", {}},
        {"13", "13", "2", "Start bar must be at most 12", "End bar must be at most 12", {}},
        {"0", "", "", "Start bar must be at least 1", "End bar must be a number", "Repeat count must be a number"},
        {"2", "3", "0", {}, {}, "Repeat count must be at least 1"},
        {"2", "3", "10000", {}, {}, "Repeat count must be at most 9999"},
        {"x", "3", "99999999999999999999", "Start bar must be a number", {}, "Repeat count must be at most 9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toStdString() + "/" + c.end.toStdString() + "/" + c.repeat.toStdString());
        // Calls are cleared per case so a success is seen as exactly one "replaceLoops" call.
        target.calls.clear();
        auto model = open();
        model->setStartBarText(c.start);
        model->setEndBarText(c.end);
        model->setRepeatCountText(c.repeat);
        // The last row shows a 20-digit repeat count reported as above 9999 rather than as not a
        // number.
        const bool passes = !c.startError && !c.endError && !c.repeatError;
        EXPECT_EQ(model->save(), passes);
        EXPECT_EQ(model->closed(), passes);
        EXPECT_EQ(model->state().errors.startBar, c.startError);
        EXPECT_EQ(model->state().errors.endBar, c.endError);
        EXPECT_EQ(model->state().errors.repeatCount, c.repeatError);
        // A refused Save leaves the dialog open and sends nothing to the form.
        EXPECT_EQ(target.calls, passes ? QStringList{"replaceLoops"} : QStringList{});
    }
}

// Each row sets pass 2's length text, then sets its enabled flag; a disabled pass with "zz" still
// saves because its length is not checked.
TEST_F(LoopDialogTest, EndingBarsAreCheckedOnlyForEnabledPasses) {
    const struct {
        QString length;
        bool enabled;
        std::optional<QString> error;
    } cases[] = {
        {"4", true, {}},
        {"", true, "Ending bars must be a number"},
        {"0", true, "Ending bars must be at least 1"},
        {"10001", true, "Ending bars must be at most 10000"},
        {"zz", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length.toStdString());
        auto model = open();
        model->setStartBarText("1");
        model->setEndBarText("4");
        model->setEndingEnabled(2, true);
        model->setEndingLengthText(2, c.length);
        model->setEndingEnabled(2, c.enabled);
        EXPECT_EQ(model->save(), !c.error);
        const auto& errors = model->state().errors.endingLength;
        // Errors are keyed by pass number; a missing key means pass 2 passed.
        EXPECT_EQ(errors.contains(2) ? std::optional(errors.at(2)) : std::nullopt, c.error);
        if (c.error) {
            // Pass 2 is row 1 of the pass list model, whose length error role carries the same
            // message.
            EXPECT_EQ(model->passes()->data(model->passes()->index(1), AlternativeEndingListModel::LengthErrorRole), *c.error);
        }
    }
}

TEST_F(LoopDialogTest, SaveHandsTheLoopToTheForm) {
    // Three stored loops, with the edited one in the middle, show that editing keeps the loop's
    // position.
    target.song.loops = {SongLoop{"L0", 1, 2, 1, {}}, loopOf(5, 8, 3, {ending("e2", 2, 3), ending("e4", 4, 1)}),
                         SongLoop{"L9", 20, 22, 1, {}}};

    // Adding: only pass 2 on with 4 bars gives one ending under the draft's id, at the end of the list.
    auto adding = open();
    adding->setStartBarText("10");
    adding->setEndBarText("12");
    adding->setEndingEnabled(2, true);
    adding->setEndingLengthText(2, "4");
    const QString draftId = adding->state().alternativeEndings[1].id;
    // The repeat count was left at its initial "2", which is why the expected loop has repeat 2.
    ASSERT_TRUE(adding->save());
    ASSERT_EQ(target.song.loops.size(), 4u);
    EXPECT_EQ(target.song.loops.back(),
              (SongLoop{"new-loop", 10, 12, 2, {SongLoopAlternativeEnding{draftId, 2, 4, {}, {}, {}}}}));

    // Editing keeps the id and the place; pass 4 switched off leaves it out.
    auto editing = open(target.song.loops[1]);
    editing->setEndBarText("9");
    editing->setEndingEnabled(4, false);
    ASSERT_TRUE(editing->save());
    // Switching pass 4 off drops its ending; the loop keeps id "L1" and index 1.
    EXPECT_EQ(target.song.loops[1], loopOf(5, 9, 3, {ending("e2", 2, 3)}));
    EXPECT_EQ(target.song.loops.size(), 4u);
    // Two successful saves give two scheduled form saves.
    EXPECT_EQ(target.scheduledSaves(), 2);

    // Cancel, and a closed dialog, hand nothing.
    target.calls.clear();
    auto cancelled = open(target.song.loops[1]);
    cancelled->setRepeatCountText("7");
    // After cancel the model is closed, so Save returns false and nothing reaches the form.
    cancelled->cancel();
    EXPECT_FALSE(cancelled->save());
    EXPECT_TRUE(target.calls.isEmpty());

    // A form gone before Save gets nothing either.
    auto orphan = open(target.song.loops[1]);
    formShown = false;
    // With no form, Save fails but still closes the dialog.
    EXPECT_FALSE(orphan->save());
    EXPECT_TRUE(orphan->closed());
    EXPECT_TRUE(target.calls.isEmpty());
}

// Tempo changes are sorted by bar and stable for equal bars: b at bar 1, then a and c at bar 3 in
// insertion order.
TEST_F(LoopDialogTest, EndingListsStayOrderedByBar) {
    auto model = open();
    model->setEndingEnabled(2, true);
    model->setEndingLengthText(2, "4");
    model->applyTempoChange(2, {}, tempo("a", 3));
    model->applyTempoChange(2, {}, tempo("b", 1));
    model->applyTempoChange(2, {}, tempo("c", 3, 90));
    model->applyBeatPattern(2, {}, pattern("p", 2));
    model->applySongEvent(2, {}, event("ev", 4));
    auto idsOf = [&](int pass) {
        QStringList ids;
        for (const auto& change : model->state().draftForPass(pass)->tempoChanges) ids << change.id;
        return ids.join(' ');
    };
    EXPECT_EQ(idsOf(2), "b a c");  // equal bars keep their order
    // Replacing b moves it to bar 4, after a and c.
    model->applyTempoChange(2, "b", tempo("b", 4, 150));
    EXPECT_EQ(idsOf(2), "a c b");
    model->deleteEndingTempoChange(2, "c");
    EXPECT_EQ(idsOf(2), "a b");

    // Switching off and on keeps length and items; other passes are untouched.
    model->setEndingEnabled(2, false);
    // Disabling and re-enabling without a rebuild keeps the length text and all items.
    model->setEndingEnabled(2, true);
    const auto* draft = model->state().draftForPass(2);
    EXPECT_EQ(draft->lengthText, "4");
    EXPECT_EQ(std::make_tuple(draft->tempoChanges.size(), draft->songEvents.size(), draft->beatPatterns.size()),
              std::make_tuple(2u, 1u, 1u));
    EXPECT_TRUE(model->state().draftForPass(1)->tempoChanges.empty());

    // Row 1 is pass 2; its roles give display maps, where the title joins label and bar and the
    // subtitle shows the cue or "No audio cue".
    const auto row = model->passes()->index(1);
    const auto events = model->passes()->data(row, AlternativeEndingListModel::SongEventsRole).toList();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].toMap()["title"], "Hit · Bar 4");
    EXPECT_EQ(events[0].toMap()["subtitle"], "No audio cue");
    const auto tempos = model->passes()->data(row, AlternativeEndingListModel::TempoChangesRole).toList();
    // Index 1 is b, replaced above with 150 BPM in 4/4.
    EXPECT_EQ(tempos[1].toMap()["subtitle"], "150 BPM · 4/4");

    // A pass without draft, and a closed dialog, change nothing.
    const auto before = model->state();
    // There is no pass 9 with repeat count 2.
    model->applyTempoChange(9, {}, tempo("z", 1));
    model->cancel();
    model->applyTempoChange(2, {}, tempo("z", 1));
    model->deleteEndingBeatPattern(2, "p");
    EXPECT_EQ(model->state(), before);
}

// Each row sets the loop start and pass 1's length, adds a 140 BPM 7/8 change at ending bar 2,
// then reads the inputs for an item at `itemBar`.
TEST_F(LoopDialogTest, SubDialogsGetTheEndingsLengthAndTempo) {
    // Bar 6 of the song is at 90 BPM in 3/4; the ending changes to 140 in 7/8 at its bar 2.
    target.song.tempoChanges = {tempo("s", 5, 90, 3, 4)};
    const struct {
        const char* name;
        QString startBar;
        QString length;
        std::optional<int> itemBar;
        int maximum;
        AlternativeEndingConfig defaults;
    } cases[] = {
        {"adding: the song at the loop start", "6", "3", std::nullopt, 3, {90, 3, 4}},
        {"at the ending's change", "6", "3", 2, 3, {140, 7, 8}},
        {"a bar beyond the ending counts as its last", "6", "3", 9, 3, {140, 7, 8}},
        {"loop start before the song's change", "2", "3", 1, 3, {100, 4, 4}},
        {"start bar no number: bar 1", "abc", "3", 1, 3, {100, 4, 4}},
        {"start bar beyond the song: its end bar", "500", "3", 1, 3, {90, 3, 4}},
        {"length no number: 1 bar", "6", "x", 2, 1, {90, 3, 4}},
        {"length 0 counts as 1", "6", "0", 2, 1, {90, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = open();
        model->setStartBarText(c.startBar);
        model->setEndingEnabled(1, true);
        model->setEndingLengthText(1, c.length);
        model->applyTempoChange(1, {}, tempo("e", 2, 140, 7, 8));
        const auto inputs = model->endingDialogInputs(1, c.itemBar);
        ASSERT_TRUE(inputs);
        EXPECT_EQ(inputs->maximumBarIndex, c.maximum);
        EXPECT_EQ(inputs->defaults, c.defaults);
    }

    auto model = open();
    model->setStartBarText("6");
    model->setEndingLengthText(2, "4");
    model->applyTempoChange(2, {}, tempo("e", 3, 140, 7, 8));
    const auto inputs = model->endingDialogInputs(2, std::nullopt);
    // Pass 2 is not enabled here, yet its inputs are still built; before the ending's change at
    // bar 3 the song's 3 beats apply, and from bar 3 on, even at bar 40, the ending's 7.
    EXPECT_EQ(inputs->beatsPerBarAtBar(2), 3);
    EXPECT_EQ(inputs->beatsPerBarAtBar(3), 7);
    EXPECT_EQ(inputs->beatsPerBarAtBar(40), 7);
    // The lookup is used after the model is destroyed, so it must hold its own data.
    model.reset();  // the look-up outlives the dialog
    EXPECT_EQ(inputs->beatsPerBarAtBar(1), 3);
    // A new dialog has passes 1..3 only, so pass 4 yields no inputs.
    EXPECT_FALSE(open()->endingDialogInputs(4, std::nullopt));

    // A song the tempo map refuses (a change beyond its end) gives the song's own start values.
    target.song.tempoChanges = {tempo("s", 40, 90, 3, 4)};
    // A song change at bar 40 lies past end bar 32, so the defaults fall back to the song's start
    // values.
    EXPECT_EQ(open()->endingDialogInputs(1, std::nullopt)->defaults, (AlternativeEndingConfig{100, 4, 4}));
}

TEST_F(LoopDialogTest, ReplacedCueFilesReachTheFormOnlyOnSave) {
    // The stored loop's ending event plays file A; the edit makes it play B.
    const auto stored = loopOf(1, 4, 1, {ending("e1", 1, 2, {}, {event("ev", 1, "/cues/A.wav")})});
    target.song.loops = {stored};
    // Each run restores the stored loop and clears the recorded calls and deletions.
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "cancel");
        target.song.loops = {stored};
        target.calls.clear();
        target.queuedDeletions.clear();
        auto model = open(stored);
        model->applySongEvent(1, "ev", event("ev", 1, "/cues/B.wav"));
        model->applySongEvent(1, "ev", event("ev", 2, "/cues/B.wav"));  // the same file: nothing noted
        // Only the stored file A is noted as replaced; re-applying with B does not add B.
        EXPECT_EQ(model->state().replacedCustomFilePaths, std::vector<QString>{"/cues/A.wav"});
        if (save) {
            ASSERT_TRUE(model->save());
            // On Save the replaced file is queued on the form before the loops are replaced.
            EXPECT_EQ(target.calls, (QStringList{"queueFileDeletion", "replaceLoops"}));
            EXPECT_EQ(target.queuedDeletions, std::vector<QString>{"/cues/A.wav"});
        } else {
            model->cancel();
            EXPECT_TRUE(target.calls.isEmpty());
            // Cancel leaves the form's loop and its calls untouched.
            EXPECT_EQ(target.song.loops, std::vector<SongLoop>{stored});
        }
    }
}

// Files not present in the stored loop or in the song's events count as copies made by this
// dialog; any such copy the result does not name is deleted through storage at close.
TEST_F(LoopDialogTest, CopiesTheResultDoesNotNameAreDeletedAtClose) {
    const auto stored = loopOf(1, 4, 1, {ending("e1", 1, 2, {}, {event("ev", 1, "/cues/A.wav")})});
    target.song.loops = {stored};
    target.song.songEvents = {event("song-ev", 3, "/cues/S.wav")};
    const struct {
        const char* name;
        std::function<void(LoopDialogModel&)> steps;
        bool save;
        QStringList deleted;
        std::vector<QString> queued;
    } cases[] = {
        {"cancel deletes every copy, never a stored file",
         [](auto& m) { m.applySongEvent(1, {}, event("n1", 1, "/cues/C.wav")); m.applySongEvent(1, "ev", event("ev", 1, "/cues/D.wav")); },
         false, {"/cues/C.wav", "/cues/D.wav"}, {}},
        {"save keeps the copies it names",
         [](auto& m) { m.applySongEvent(1, {}, event("n1", 1, "/cues/C.wav")); }, true, {}, {}},
        {"a copy deleted with its event goes at close",
         [](auto& m) { m.applySongEvent(1, {}, event("n1", 1, "/cues/C.wav")); m.deleteEndingSongEvent(1, "n1"); },
         true, {"/cues/C.wav"}, {}},
        {"a copy replaced within the dialog goes through the form's queue",
         [](auto& m) { m.applySongEvent(1, {}, event("n1", 1, "/cues/C.wav")); m.applySongEvent(1, "n1", event("n1", 1, "/cues/D.wav")); },
         true, {}, {"/cues/C.wav"}},
        {"a song file picked again is no copy",
         [](auto& m) { m.applySongEvent(1, {}, event("n1", 1, "/cues/S.wav")); }, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storage.deleted.clear();
        target.queuedDeletions.clear();
        {
            auto model = open(stored);
            c.steps(*model);
            if (c.save) {
                ASSERT_TRUE(model->save());
            }
        }  // an unfinished dialog counts as cancelled
        // Deletions are asynchronous and are only complete after the event loop has run.
        settle();
        EXPECT_EQ(storage.deleted, c.deleted);
        EXPECT_EQ(target.queuedDeletions, c.queued);
        // Restores the stored loop, since a Save replaced it.
        target.song.loops = {stored};
    }
}
