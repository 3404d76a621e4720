/*
 * Tests TransitionStepDialogModel against four fakes: a picker that answers from a queue, an
 * importer that numbers its copies, a storage that records deletions, and a recording audio
 * engine. Each model comes from the fixture's open(), which waits for the voice list before
 * returning. The test then drives the model with chooseType, chooseCueType and pick, and checks
 * submitStep results, field errors, transient messages and which stored copies are deleted. The
 * importer's counter runs on across every model opened in one test, so expected paths number 1-a,
 * 2-b, 3-c and so on through a whole test.
 */
#include "features/setlists/transition_step_dialog_model.h"

#include "core/errors/orvanta_error.h"
#include "core/files/linked_audio_file_storage.h"
#include "core/files/linked_audio_import_service.h"
#include "core/files/linked_audio_picker.h"
#include "support/app/recording_audio_engine.h"
#include "support/await_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <deque>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

class QueuedPicker final : public LinkedAudioPicker {
public:
    // Each pickAudioFile call takes the front answer, so a test queues one answer per pick;
    // nullopt plays a cancelled pick.
    std::deque<std::optional<PickedLinkedAudioFile>> answers;
    QCoro::Task<std::optional<PickedLinkedAudioFile>> pickAudioFile() override {
        auto answer = answers.front();
        answers.pop_front();
        co_return answer;
    }
};

// Copies into "/storage/<n>-<name>"; a name "gone.wav" fails as a vanished file would.
class CountingImporter final : public LinkedAudioImportService {
public:
    // Counts successful imports only: the "gone.wav" throw comes before the increment, so a failed
    // import uses up no number.
    int copies = 0;
    QCoro::Task<PickedLinkedAudioFile> importPickedAudioFile(PickedLinkedAudioFile picked) override {
        if (picked.name == "gone.wav") throw IoError("File not found: " + picked.path);
        // For example, a second import of "b.wav" yields path "/storage/2-b.wav" and keeps "b.wav"
        // as the display name.
        PickedLinkedAudioFile stored{QStringLiteral("/storage/%1-%2").arg(++copies).arg(picked.name), picked.name};
        co_return stored;
    }
};

class RecordingStorage final : public LinkedAudioFileStorage {
public:
    // Paths passed to deleteFromStorage, in call order; the tests compare this list after
    // settle().
    QStringList deleted;
    QCoro::Task<QString> copyToStorage(QString, QString) override { co_return QString(); }
    QCoro::Task<void> deleteFromStorage(QString path) override {
        deleted << path;
        co_return;
    }
};

struct DialogTest : ::testing::Test {
    RecordingAudioEngine engine;
    QueuedPicker picker;
    CountingImporter importer;
    RecordingStorage storage;

    // The 0.7 comes back as the last argument of playLinkedAudio calls. The factory gives every
    // new step the id "created", which submitStep results are compared against. Awaiting
    // loadAvailableVoices makes voice labels and status final before the test reads them.
    std::unique_ptr<TransitionStepDialogModel> open(std::optional<SetlistTransitionStep> initial = std::nullopt) {
        auto model = std::make_unique<TransitionStepDialogModel>(
            TransitionStepDialogModel::Services{engine, picker, importer, storage, 0.7,
                                                [](SetlistTransitionStepType type, int value, std::optional<AudioCue> cue) {
                                                    return SetlistTransitionStep{"created", type, value, std::move(cue)};
                                                }},
            std::move(initial));
        awaitTask(model->loadAvailableVoices());
        return model;
    }
    void pick(TransitionStepDialogModel& model, const QString& name) {
        picker.answers.push_back(PickedLinkedAudioFile{"/picked/" + name, name});
        awaitTask(model.pickCustomFileNow());
    }
    // Pumps the event loop a few rounds so deletions started when the dialog closes have run
    // before storage.deleted is read.
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

// An existing custom-file step at 60 % volume; its own file must stay out of the deleted list.
const SetlistTransitionStep storedFileStep{"s1", SetlistTransitionStepType::audio, 0,
                                           AudioCue{.type = AudioCueType::customFile, .customFilePath = "/storage/old.wav",
                                                    .customFileDisplayName = "old.wav", .volumePercent = 60}};

}  // namespace

// Type indexes as used here: 0 count-in bars, 1 pause timer, 2 manual wait, 3 audio. Count-in
// accepts 1 to 999, and a failed submit leaves the dialog open.
TEST_F(DialogTest, ANewStepIsOneCountInBarAndFieldsFailOnSave) {
    auto model = open();
    EXPECT_EQ(model->submitStep(), (SetlistTransitionStep{"created", SetlistTransitionStepType::countInBars, 1, {}}));

    auto again = open();
    again->chooseType(2);  // Manual wait sets the count-in text to 0 ...
    again->chooseType(0);  // ... so count-in again fails until a number is typed.
    EXPECT_EQ(again->valueText(), "0");
    EXPECT_FALSE(again->submitStep());
    EXPECT_EQ(again->valueError(), "Must be at least 1");
    EXPECT_FALSE(again->closed());
    again->setValueText("1000");
    EXPECT_FALSE(again->submitStep());
    EXPECT_EQ(again->valueError(), "Must be at most 999");

    again->chooseType(1);
    again->setPauseMinutesText("0");
    again->setPauseSecondsText("0");
    EXPECT_FALSE(again->submitStep());
    EXPECT_EQ(again->pauseSecondsError(), "Must be > 0");
    EXPECT_EQ(again->valueError(), "");  // only the fields on show are checked
}

// Voices are listed after "Default" as "name (locale)". The edited cue names identifier "gone",
// which no loaded voice has, so the index falls back to 0 and the saved cue carries no identifier.
TEST_F(DialogTest, VoicesLoadWithDefaultFirstAndAVanishedVoiceIsCleared) {
    engine.addVoice("Anna", "de-DE", "de-1");
    engine.addVoice("Sam", "en_US", "en-2");
    auto model = open(SetlistTransitionStep{"v", SetlistTransitionStepType::audio, 0,
                                            AudioCue{.type = AudioCueType::voice, .voiceText = "Go", .voiceIdentifier = "gone"}});
    EXPECT_FALSE(model->isLoadingVoices());
    EXPECT_EQ(model->voiceLabels(), (QStringList{"Default", "Anna (de-DE)", "Sam (en_US)"}));
    EXPECT_EQ(model->voiceIndex(), 0);
    EXPECT_EQ(model->submitStep()->audioCue->voiceIdentifier, std::nullopt);

    auto chosen = open();
    chosen->chooseVoice(2);
    EXPECT_EQ(chosen->cueState().selectedVoiceIdentifier, "en-2");
    chosen->chooseVoice(0);
    EXPECT_EQ(chosen->cueState().selectedVoiceIdentifier, std::nullopt);
}

// With no voices, preview stays off. A failed voice list gets its own status message. A voice
// preview failure emits one transient message and clears the previewing flag. Text of spaces only
// does not enable preview.
TEST_F(DialogTest, VoiceAreaMessagesAndPreviewFailures) {
    auto none = open();
    EXPECT_EQ(none->voiceStatusMessage(), "No voices available. Install a TTS engine on this device.");
    none->setVoiceText("Next");
    EXPECT_FALSE(none->voicePreviewEnabled());

    engine.fail("getAvailableVoices", "no speech");
    auto failed = open();
    EXPECT_FALSE(failed->isLoadingVoices());
    EXPECT_EQ(failed->voiceStatusMessage(), "Voice cues are not available on this device.");
    engine.clearFailure("getAvailableVoices");

    engine.addVoice("Anna", "de-DE", "de-1");
    auto model = open();
    model->setVoiceText("   ");
    EXPECT_FALSE(model->voicePreviewEnabled());
    model->setVoiceText(" Next song ");
    EXPECT_TRUE(model->voicePreviewEnabled());
    QStringList messages;
    QObject::connect(model.get(), &TransitionStepDialogModel::transientMessage, [&](const QString& m) { messages << m; });
    engine.fail("speakCue", "engine not running");
    awaitTask(model->previewVoiceNow());
    EXPECT_EQ(messages, QStringList{"Voice preview failed. TTS is not available."});
    EXPECT_FALSE(model->isPreviewingVoice());

    // Type 3 is audio and cue type 6 is a custom file, so a picked file can be previewed.
    model->chooseType(3);
    model->chooseCueType(6);
    pick(*model, "a.wav");
    engine.fail("playLinkedAudio", "bad file");
    awaitTask(model->previewCustomFileNow());
    // The one message is still the voice failure from above.
    EXPECT_EQ(messages.size(), 1);  // a failed file preview shows nothing
    EXPECT_FALSE(model->isPreviewingCustomFile());
    engine.clearFailure("playLinkedAudio");
    awaitTask(model->previewCustomFileNow());
    // After the failure is cleared, the copied file is played with the 0.7 from Services.
    EXPECT_TRUE(engine.calls().contains("playLinkedAudio /storage/1-a.wav 0 0.7"));
}

// Whatever ends the dialog (save, cancel, a switch to another cue type, or destruction), each copy
// made during it is deleted unless the result names it. The stored step's original file is never
// deleted.
TEST_F(DialogTest, CopiesNotNamedByTheResultAreDeletedAtClose) {
    auto added = open();
    added->chooseType(3);
    added->chooseCueType(6);
    EXPECT_TRUE(added->customFileMissing());
    EXPECT_FALSE(added->submitStep());  // stays open without a file
    EXPECT_FALSE(added->closed());
    pick(*added, "a.wav");
    pick(*added, "b.wav");
    const auto step = added->submitStep();
    settle();
    EXPECT_EQ(step->audioCue->customFilePath, "/storage/2-b.wav");
    EXPECT_EQ(step->audioCue->customFileDisplayName, "b.wav");
    // A new file cue starts at full volume, while a cue switched from the stored step keeps its 60
    // % below.
    EXPECT_EQ(step->audioCue->volumePercent, 100);
    EXPECT_EQ(storage.deleted, QStringList{"/storage/1-a.wav"});

    storage.deleted.clear();
    auto cancelled = open(storedFileStep);
    pick(*cancelled, "c.wav");
    cancelled->cancel();
    settle();
    EXPECT_EQ(storage.deleted, QStringList{"/storage/3-c.wav"});  // never the stored step's own file

    storage.deleted.clear();
    auto switched = open(storedFileStep);
    pick(*switched, "d.wav");
    switched->chooseCueType(4);
    const auto tone = switched->submitStep();
    settle();
    EXPECT_EQ(tone->audioCue, (AudioCue{.type = AudioCueType::highPulse, .volumePercent = 60}));
    EXPECT_EQ(storage.deleted, QStringList{"/storage/4-d.wav"});

    storage.deleted.clear();
    {
        auto dropped = open();
        pick(*dropped, "e.wav");
    }  // closed without Save or Cancel
    settle();
    EXPECT_EQ(storage.deleted, QStringList{"/storage/5-e.wav"});
}

// A cancelled pick leaves the stored file in place, and a failed import also keeps it while
// reporting the importer's error text.
TEST_F(DialogTest, ACancelledPickChangesNothingAndAFailedImportIsReported) {
    auto model = open(storedFileStep);
    picker.answers.push_back(std::nullopt);
    awaitTask(model->pickCustomFileNow());
    EXPECT_EQ(model->customFilePath(), "/storage/old.wav");
    QStringList messages;
    QObject::connect(model.get(), &TransitionStepDialogModel::transientMessage, [&](const QString& m) { messages << m; });
    pick(*model, "gone.wav");
    EXPECT_EQ(model->customFilePath(), "/storage/old.wav");
    EXPECT_EQ(model->customFileDisplayName(), "old.wav");
    EXPECT_EQ(messages, QStringList{"Import failed: File not found: /picked/gone.wav"});
}
