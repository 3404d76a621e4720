/*
 * Tests for the song event dialog model, opened the way the form opens it through
 * `openSongEventDialog` on a fake form backed by a test app registry. The registry supplies a
 * scriptable audio engine (voices, speech, linked audio, with delays and failures), a manually
 * advanced UI scheduler and queued file dialog replies. Each test edits through the model's
 * setters, then checks its state, the saved event, the engine's recorded calls, the files left on
 * disk and the deletions queued on the form. Voice loading, previews and picks are asynchronous,
 * so tests advance the scheduler and spin the event loop between steps, and they check that
 * results arriving after the dialog closed change nothing.
 */
#include "features/song_editor/dialogs/song_event_dialog_model.h"

#include "app/state/audio_entries.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/file_entries.h"
#include "core/async/ui_delay.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/files/linked_audio_import_service.h"
#include "features/song_editor/dialogs/song_event_operations.h"
#include "features/song_editor/support/fake_item_target.h"
#include "features/song_editor/support/picked_cue_file.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvanta;
using namespace orvanta::testing;
using namespace std::chrono_literals;

namespace {

// Voice cue with text "Chorus"; the identifier may be absent, and the volume is 100 unless given.
AudioCue voiceCue(std::optional<QString> identifier, int volume = 100) {
    return AudioCue{.type = AudioCueType::voice, .voiceText = "Chorus", .voiceIdentifier = std::move(identifier),
                    .volumePercent = volume};
}

// File cue shown as "old.wav", which tests read back as the display name after a failed pick.
AudioCue fileCue(const QString& path, int volume = 100) {
    return AudioCue{.type = AudioCueType::customFile, .customFilePath = path, .customFileDisplayName = "old.wav",
                    .volumePercent = volume};
}

// Copies into "/storage/<name>" after 100 ms of UI time; records deletions.
class SlowImport final : public LinkedAudioImportService, public LinkedAudioFileStorage {
public:
    // Delays use the test's scheduler, so the import finishes only when the test advances it.
    explicit SlowImport(std::shared_ptr<UiScheduler> scheduler) : scheduler_(std::move(scheduler)) {}
    QStringList deleted;
    // After 100 ms of scheduler time the copy is reported at "/storage/<name>"; for "late.wav"
    // that is "/storage/late.wav", the path later expected among the deletions.
    QCoro::Task<PickedLinkedAudioFile> importPickedAudioFile(PickedLinkedAudioFile picked) override {
        co_await uiDelay(scheduler_, 100ms);
        PickedLinkedAudioFile stored{"/storage/" + picked.name, picked.name};
        co_return stored;
    }
    QCoro::Task<QString> copyToStorage(QString, QString) override { co_return QString(); }
    // Records each deleted path; no file is touched.
    QCoro::Task<void> deleteFromStorage(QString path) override {
        deleted << path;
        co_return;
    }

private:
    std::shared_ptr<UiScheduler> scheduler_;
};

struct EventDialogTest : ::testing::Test {
    TestAppRegistry app;
    // The target shares the app registry, so the dialog reaches the engine, picker and controller
    // through it.
    FakeItemTarget target{{}, &app.registry()};
    // Stands in for the form; destroying it tells the dialog the form is gone.
    QObject form;

    // Bar 8 is the upper bound the bar-index messages name.
    EventDialogTest() { target.maximumBar = 8; }

    // Opens as the form does (voices loading, not awaited) and lets the voices arrive.
    std::unique_ptr<SongEventDialogModel> open(const QString& eventId = {}) {
        // For an unknown event id this is null; `settle()` still runs so voices requested at open
        // can arrive.
        std::unique_ptr<SongEventDialogModel> model(openSongEventDialog(target, &form, eventId));
        settle();
        return model;
    }
    std::unique_ptr<SongEventDialogModel> openOn(SongEvent event) {
        // Replaces all song events with one, so a saved edit can be compared against the whole
        // list.
        target.song.songEvents = {std::move(event)};
        return open(target.song.songEvents.front().id);
    }
    void settle() {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }
    // Runs a pick through the app's file dialogs and returns the path of the copy.
    QString pick(SongEventDialogModel& model, const QString& name) { return pickCueFile(app, model, name); }
};

}  // namespace

// Each row opens on an optional event, edits, saves, and compares either the saved event or the
// field messages of a dialog that stays open.
TEST_F(EventDialogTest, SaveBuildsTheEventPerCueTypeOrStaysOpenWithTheFieldsMessages) {
    app.engine->addVoice("Anna", "de-DE", "de-1");
    const SongEvent voiceEvent{"e1", 2, "Verse", voiceCue("de-1", 60), 1};
    const struct {
        const char* name;
        std::optional<SongEvent> initial;
        std::function<void(SongEventDialogModel&)> edit;
        std::optional<SongEvent> saved;  // none: stays open
        SongEventFieldErrors errors;
    } cases[] = {
        {"new event: trimmed label, no cue, 0 bars before", std::nullopt,
         [](auto& m) {
             m.setBarIndexText("4");
             m.setLabelText(" Intro ");
         },
         SongEvent{"", 4, "Intro", std::nullopt, 0}, {}},
        {"a new tone cue gets 100 %", std::nullopt,
         [](auto& m) {
             m.setBarIndexText("8");
             m.setLabelText("Out");
             m.setBarsBeforeText("2");
             // Cue type indices follow the labels list: 0 None, 1 Interval signal, 3 Low pulse, 5
             // High pulse, 6 Voice, 7 Custom file.
             m.chooseCueType(3);
         },
         SongEvent{"", 8, "Out", AudioCue{.type = AudioCueType::lowPulse}, 2}, {}},
        {"voice to high pulse keeps only type and volume", voiceEvent, [](auto& m) { m.chooseCueType(5); },
         SongEvent{"e1", 2, "Verse", AudioCue{.type = AudioCueType::highPulse, .volumePercent = 60}, 1}, {}},
        {"an edited voice cue keeps text, voice and volume", voiceEvent, [](auto&) {}, voiceEvent, {}},
        {"None drops the cue", voiceEvent, [](auto& m) { m.chooseCueType(0); },
         SongEvent{"e1", 2, "Verse", std::nullopt, 1}, {}},
        {"bar index beyond the end bar, blank label", std::nullopt,
         [](auto& m) {
             m.setBarIndexText("9");
             m.setLabelText("  ");
         },
         std::nullopt, {.barIndex = "Bar index must be at most 8", .label = "Label must not be empty"}},
        {"empty bar index, negative bars before", std::nullopt,
         [](auto& m) {
             m.setLabelText("A");
             m.setBarsBeforeText("-1");
         },
         std::nullopt, {.barIndex = "Bar index must be a number", .barsBefore = "Bars before must be at least 0"}},
        {"bar 0, bars before beyond the limit, 20 digits", std::nullopt,
         [](auto& m) {
             m.setBarIndexText("0");
             m.setLabelText("A");
             // A 20-digit value is reported as above 10000, not as not a number.
             m.setBarsBeforeText("12345678901234567890");
         },
         std::nullopt, {.barIndex = "Bar index must be at least 1", .barsBefore = "Bars before must be at most 10000"}},
        {"a voice cue with blank text", voiceEvent, [](auto& m) { m.setVoiceText(" "); }, std::nullopt,
         {.voiceText = "Voice text must not be empty"}},
        {"blank voice text counts only for a voice cue", voiceEvent,
         [](auto& m) {
             m.setVoiceText(" ");
             m.chooseCueType(1);
         },
         SongEvent{"e1", 2, "Verse", AudioCue{.type = AudioCueType::intervalSignal, .volumePercent = 60}, 1}, {}},
        {"a custom-file cue without a file stays open without a message of its own", std::nullopt,
         [](auto& m) {
             m.setBarIndexText("1");
             m.setLabelText("A");
             // Custom file with no file picked: Save is refused but no field message is set.
             m.chooseCueType(7);
         },
         std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target.song.songEvents.clear();
        auto model = c.initial ? openOn(*c.initial) : open();
        c.edit(*model);
        // The model closes exactly when Save yields an event.
        const auto saved = model->saveEvent();
        EXPECT_EQ(model->state().errors, c.errors);
        EXPECT_EQ(model->closed(), saved.has_value());
        if (!c.saved) {
            EXPECT_FALSE(saved);
            continue;
        }
        ASSERT_TRUE(saved);
        SongEvent expected = *c.saved;
        // A new event's id is only known after saving, so it is copied into the expectation.
        if (!c.initial) expected.id = saved->id;  // a fresh id from the controller
        EXPECT_EQ(*saved, expected);
        EXPECT_FALSE(saved->id.isEmpty());
        // The saved event is written to the form's song events, replacing or adding the one event
        // there.
        EXPECT_EQ(target.song.songEvents, std::vector<SongEvent>{*saved});
    }
}

// A new dialog defaults to no cue and 0 bars before; choosing a custom file with nothing picked
// reports the file as missing with an empty name.
TEST_F(EventDialogTest, OpensWithTheEventsValuesOrTheDefaults) {
    app.engine->addVoice("Anna", "de-DE", "de-1");
    auto added = open();
    EXPECT_EQ(added->title(), "Add song event");
    EXPECT_EQ(added->barsBeforeText(), "0");
    EXPECT_EQ(added->cueTypeIndex(), 0);
    EXPECT_EQ(added->cueTypeLabels(), (QStringList{"None", "Interval signal", "Max signal", "Low pulse", "Mid pulse",
                                                   "High pulse", "Voice", "Custom file"}));
    EXPECT_FALSE(added->isVoiceCue() || added->isCustomFileCue());
    added->chooseCueType(7);
    EXPECT_TRUE(added->customFileMissing());
    EXPECT_EQ(added->customFileDisplayName(), "");

    auto edited = openOn(SongEvent{"e1", 3, "Bridge", voiceCue("de-1"), 2});
    EXPECT_EQ(edited->title(), "Edit song event");
    EXPECT_EQ(edited->barIndexText(), "3");
    EXPECT_EQ(edited->labelText(), "Bridge");
    EXPECT_EQ(edited->barsBeforeText(), "2");
    EXPECT_TRUE(edited->isVoiceCue());
    EXPECT_EQ(edited->voiceText(), "Chorus");
    // The voice menu starts with "Default", followed by each voice as "name (language)".
    EXPECT_EQ(edited->voiceLabels(), (QStringList{"Default", "Anna (de-DE)"}));
    // Index 1 because the event's identifier matches Anna's "de-1".
    EXPECT_EQ(edited->voiceIndex(), 1);
    EXPECT_TRUE(edited->voiceMenuShown());

    // An id with no matching event yields no dialog.
    EXPECT_EQ(openSongEventDialog(target, &form, "no-such-event"), nullptr);
}

// The event names a voice "gone" that no engine offers; the menu index is 0 in each case, but only
// a failed list keeps the identifier for saving.
TEST_F(EventDialogTest, AnIdentifierNoVoiceHasBecomesDefaultAndAFailedListKeepsIt) {
    const struct {
        const char* name;
        std::function<void(RecordingAudioEngine&)> engine;
        bool menu;
        QString status;
        std::optional<QString> savedIdentifier;
    } cases[] = {
        {"the engine is not running: no voices, no menu", [](auto&) {}, false, "", std::nullopt},
        {"the voice is gone", [](auto& e) { e.addVoice("Anna", "de-DE", "de-1"); }, true, "", std::nullopt},
        {"the list fails", [](auto& e) { e.fail("getAvailableVoices", "no speech"); }, false,
         "Voice cues are not available on this device.", "gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the failure set by an earlier case so each engine state stands alone.
        app.engine->clearFailure("getAvailableVoices");
        c.engine(*app.engine);
        auto model = openOn(SongEvent{"e1", 1, "A", voiceCue("gone"), 0});
        EXPECT_EQ(model->voiceMenuShown(), c.menu);
        EXPECT_EQ(model->voiceStatusMessage(), c.status);
        EXPECT_EQ(model->voiceIndex(), 0);
        EXPECT_EQ(model->saveEvent()->audioCue->voiceIdentifier, c.savedIdentifier);
    }
}

// The voice list takes 500 ms; the dialog accepts edits meanwhile and shows the menu once the list
// arrives.
TEST_F(EventDialogTest, VoicesLoadWithoutHoldingTheDialogAndALateListChangesNothing) {
    app.engine->addVoice("Anna", "de-DE", "de-1");
    app.engine->delay("getAvailableVoices", 500);
    auto model = open();
    model->setLabelText("typed while loading");
    EXPECT_FALSE(model->voiceMenuShown());
    app.scheduler->advance(500ms);
    settle();
    EXPECT_TRUE(model->voiceMenuShown());

    // A list arriving after cancel leaves the unmatched identifier and the hidden menu as they
    // were.
    auto cancelled = openOn(SongEvent{"e1", 1, "A", voiceCue("gone"), 0});
    cancelled->cancel();
    app.scheduler->advance(500ms);
    settle();
    EXPECT_EQ(cancelled->cueState().selectedVoiceIdentifier, "gone");
    EXPECT_FALSE(cancelled->voiceMenuShown());
}

// Preview is enabled only while the voice text is not empty, and it speaks the trimmed text with
// the chosen voice.
TEST_F(EventDialogTest, VoicePreviewSpeaksTheTrimmedTextAndStopsOnStopOrClose) {
    app.engine->addVoice("Anna", "de-DE", "de-1");
    auto model = open();
    model->chooseCueType(6);
    EXPECT_FALSE(model->voicePreviewEnabled());
    model->setVoiceText("N");
    EXPECT_TRUE(model->voicePreviewEnabled());
    model->setVoiceText("");
    EXPECT_FALSE(model->voicePreviewEnabled());
    model->setVoiceText("  Next song ");
    model->chooseVoice(1);

    app.engine->delay("speakCue", 1000);
    app.engine->delay("stop", 100);
    model->previewVoice();
    settle();
    EXPECT_TRUE(model->isPreviewingVoice());
    // A second preview during speech starts no new speech.
    model->previewVoice();  // ignored while speaking
    settle();
    EXPECT_EQ(app.engine->count("speakCue"), 1);
    EXPECT_TRUE(app.engine->calls().contains("speakCue Next song"));

    model->stopVoicePreview();
    settle();
    // Stop is asynchronous: the flag stays set until the engine's 100 ms stop completes.
    EXPECT_TRUE(model->isPreviewingVoice());  // until the engine has stopped
    app.scheduler->advance(100ms);
    settle();
    EXPECT_FALSE(model->isPreviewingVoice());
    // Lets the first speech finish before the next preview.
    app.scheduler->advance(1000ms);
    settle();

    // Closing while the voice speaks stops it; the late end of the speech changes nothing.
    model->previewVoice();
    settle();
    const int stops = app.engine->count("stop");
    // Cancelling while speaking sends one stop; the speech ending later is no longer applied, so
    // the flag stays set.
    model->cancel();
    settle();
    EXPECT_EQ(app.engine->count("stop"), stops + 1);
    app.scheduler->advance(1000ms);
    settle();
    EXPECT_TRUE(model->isPreviewingVoice());

    app.engine->delay("speakCue", 0);
    QStringList messages;
    auto failing = open();
    QObject::connect(failing.get(), &SongEventDialogModel::transientMessage, [&](const QString& m) { messages << m; });
    app.engine->clearCalls();
    app.engine->fail("speakCue", "engine not running");
    failing->setVoiceText("Go");
    // A failed speak reports one transient message and clears the flag; cancel then sends no stop.
    awaitTask(failing->previewVoiceNow());
    EXPECT_EQ(messages, QStringList{"Voice preview failed. TTS is not available."});
    EXPECT_FALSE(failing->isPreviewingVoice());
    failing->cancel();
    settle();
    EXPECT_EQ(app.engine->count("stop"), 0);  // nothing was running
}

// Cue volume 60 % times the cue mixer's 50 % gives 0.3, passed with start position 0.
TEST_F(EventDialogTest, FilePreviewPlaysFromTheStartAtTheCuesVolumeTimesTheCueMixer) {
    app.registry().read(audioMixerControllerProvider).setCueVolumePercent(50);
    auto model = openOn(SongEvent{"e1", 1, "A", fileCue("/x/old.wav", 60), 0});
    app.engine->delay("playLinkedAudio", 200);
    model->previewCustomFile();
    settle();
    EXPECT_TRUE(model->isPreviewingCustomFile());
    // A second request while the first is still starting is ignored, as the single recorded call
    // shows.
    model->previewCustomFile();  // ignored while starting
    app.scheduler->advance(200ms);
    settle();
    EXPECT_FALSE(model->isPreviewingCustomFile());
    EXPECT_EQ(app.engine->calls().filter("playLinkedAudio"), QStringList{"playLinkedAudio /x/old.wav 0 0.3"});

    app.engine->delay("playLinkedAudio", 0);
    app.engine->fail("playLinkedAudio", "bad file");
    QStringList messages;
    QObject::connect(model.get(), &SongEventDialogModel::transientMessage, [&](const QString& m) { messages << m; });
    // A failing file preview clears the flag and emits no message.
    awaitTask(model->previewCustomFileNow());
    EXPECT_FALSE(model->isPreviewingCustomFile());
    EXPECT_TRUE(messages.isEmpty());  // a failed file preview only logs
}

// The stored file is queued on the form rather than deleted, while copies made and dropped in the
// dialog are deleted directly.
TEST_F(EventDialogTest, PickedCopiesTheResultDoesNotNameAreDeletedAndAReplacedStoredFileIsQueued) {
    // Pick A, then B, Save: A's copy goes at once, the stored file after the form's next save.
    auto model = openOn(SongEvent{"e1", 1, "A", fileCue("/stored/old.wav", 70), 0});
    const QString a = pick(*model, "a.wav");
    const QString b = pick(*model, "b.wav");
    EXPECT_NE(a, b);
    EXPECT_EQ(model->customFileDisplayName(), "b.wav");
    const auto saved = model->saveEvent();
    settle();
    EXPECT_EQ(saved->audioCue, (AudioCue{.type = AudioCueType::customFile, .customFilePath = b,
                                         .customFileDisplayName = "b.wav", .volumePercent = 70}));
    // A's copy is deleted asynchronously, so the loop runs until it is gone.
    EXPECT_TRUE(runLoopUntil([&] { return !QFile::exists(a); }));
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_EQ(model->keptImportedCopy(), b);
    // The stored file replaced by the saved pick is queued once.
    EXPECT_EQ(target.queuedDeletions, std::vector<QString>{"/stored/old.wav"});

    // Keeping the same file queues nothing; a pick in a cancelled dialog leaves nothing behind.
    target.queuedDeletions.clear();
    auto same = openOn(target.song.songEvents.front());
    const QString c = pick(*same, "c.wav");
    // Cancelling deletes the pick's copy and leaves the saved b in place.
    same->cancel();
    EXPECT_TRUE(runLoopUntil([&] { return !QFile::exists(c); }));
    EXPECT_TRUE(QFile::exists(b));
    auto kept = openOn(target.song.songEvents.front());
    kept->setLabelText("Renamed");
    // Saving the same file queues nothing.
    kept->saveEvent();
    EXPECT_TRUE(target.queuedDeletions.empty());

    // Switching the edited file cue to a tone queues the stored file.
    auto tone = openOn(target.song.songEvents.front());
    // Switching from the custom file to High pulse queues the stored copy b.
    tone->chooseCueType(5);
    tone->saveEvent();
    EXPECT_EQ(target.queuedDeletions, std::vector<QString>{b});
}

// A cancelled reply, a file with no local path and a missing file each leave the current file;
// only the last two report messages.
TEST_F(EventDialogTest, PickWhileAPickRunsIsIgnoredAndFailuresKeepTheFile) {
    auto model = openOn(SongEvent{"e1", 1, "A", fileCue("/stored/old.wav"), 0});
    QStringList messages;
    QObject::connect(model.get(), &SongEventDialogModel::transientMessage, [&](const QString& m) { messages << m; });

    app.fileDialogs->queueOpenReply(std::nullopt);  // cancelled
    awaitTask(model->pickCustomFileNow());
    app.fileDialogs->queueOpenReply(ChosenFile{std::nullopt, "remote.wav"});
    awaitTask(model->pickCustomFileNow());
    app.fileDialogs->queueOpenReply(ChosenFile{QDir(app.folder()).filePath("gone.wav"), "gone.wav"});
    awaitTask(model->pickCustomFileNow());
    EXPECT_EQ(model->customFilePath(), "/stored/old.wav");
    EXPECT_EQ(model->customFileDisplayName(), "old.wav");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "Import failed: Picked audio files must expose a local file path.");
    EXPECT_TRUE(messages[1].startsWith("Import failed: Picked audio file does not exist: ")) << messages[1].toStdString();

    const auto asked = app.fileDialogs->openRequests().size();
    // While a pick's file dialog is open, a second pick opens no new dialog.
    model->pickCustomFile();
    model->pickCustomFile();  // the first is still open
    settle();
    EXPECT_EQ(app.fileDialogs->openRequests().size(), asked + 1);
}

// A pick whose dialog or import ends after cancel must leave no copy behind and apply nothing.
TEST_F(EventDialogTest, ACopyWhoseImportEndsAfterTheDialogClosedIsDeletedAndNothingIsApplied) {
    // Where the copies go: the folder of a first pick's copy, left empty again by its Cancel.
    auto first = open();
    // The first pick's copy reveals the storage folder, which its cancel empties again.
    const QString folder = QFileInfo(pick(*first, "first.wav")).absolutePath();
    first->cancel();
    const auto storedFiles = [&] { return QDir(folder).entryList(QDir::Files); };
    ASSERT_TRUE(runLoopUntil([&] { return storedFiles().isEmpty(); }));

    const QString source = QDir(app.folder()).filePath("late.wav");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();
    auto model = open();
    app.fileDialogs->queueOpenReply(ChosenFile{source, "late.wav"});
    model->pickCustomFile();
    // The open request counted next is this pick's, the second after the first pick's.
    model->cancel();  // while the open-file dialog is still up: no copy is made
    EXPECT_TRUE(runLoopUntil([&] { return app.fileDialogs->openRequests().size() == 2; }));
    // Wall-clock wait giving a wrongly started copy time to appear.
    runLoopFor(200ms);
    EXPECT_EQ(storedFiles(), QStringList{});
    EXPECT_EQ(model->customFilePath(), "");

    // The copy is made, but only after the dialog closed: it is deleted at once.
    SlowImport slow(app.scheduler);
    // Builds the model directly with the slow import as both import service and storage.
    SongEventDialogModel::Services services{app.registry().read(audioEngineProvider),
                                            app.registry().read(linkedAudioPickerProvider), slow, slow};
    SongEventDialogModel copying(services, std::nullopt);
    app.fileDialogs->queueOpenReply(ChosenFile{source, "late.wav"});
    copying.pickCustomFile();
    EXPECT_TRUE(runLoopUntil([&] { return app.fileDialogs->openRequests().size() == 3; }));
    // Lets the pick reach the import before cancelling mid-copy.
    runLoopFor(50ms);
    copying.cancel();
    // Ends the 100 ms import delay; the copy finishes after close and is deleted at once.
    app.scheduler->advance(100ms);
    EXPECT_TRUE(runLoopUntil([&] { return !slow.deleted.isEmpty(); }));
    EXPECT_EQ(slow.deleted, QStringList{"/storage/late.wav"});
    EXPECT_EQ(copying.customFilePath(), "");

    // A Save after the form went away changes nothing.
    auto orphan = std::make_unique<QObject>();
    std::unique_ptr<SongEventDialogModel> late(openSongEventDialog(target, orphan.get(), {}));
    late->setBarIndexText("1");
    late->setLabelText("A");
    // Destroying the form object makes the later Save close the dialog without writing any event.
    orphan.reset();
    EXPECT_TRUE(late->save());
    EXPECT_TRUE(target.song.songEvents.empty());
}
