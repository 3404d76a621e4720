#include "app/state/audio_entries.h"
#include "app/state/audio_mixer_controller.h"
#include "app/state/export_entries.h"
#include "app/state/file_entries.h"
#include "core/decoding/audio_fixtures.h"
#include "features/song_editor/linked_audio/inline_linked_audio_editor_model.h"
#include "features/song_editor/linked_audio/linked_audio_operations.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"
#include "features/song_editor/support/fake_item_target.h"
#include "features/song_editor/support/linked_audio_fakes.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>
#include <sndfile.h>

using namespace orvanta;
using namespace orvanta::testing;

// On the application's own engine (SDL's dummy output), storage, path repair and desktop waveform
// loader: a picked WAV is copied into the linked-audio folder and its waveform drawn from the copy
// while the UI loop keeps turning.
TEST(LinkedAudioRealEngineTest, APickedWaveIsCopiedAndItsWaveformLoadedOffTheUiLoop) {
    TestAppRegistry app(AppVariant::desktop, TestAppRegistry::useApplicationAudio);
    Registry& registry = app.registry();
    const QString source = QDir(app.folder()).filePath("Click Track.wav");
    writeSoundFile(source, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, sineSamples(44100, 2, 44100 * 3));
    FakeItemTarget target(Song{.id = "s"}, &registry);

    LinkedAudioOperations operations(
        {target, registry.read(linkedAudioPickerProvider), registry.read(linkedAudioImportServiceProvider),
         registry.read(linkedAudioFileStorageProvider)});
    app.fileDialogs->queueOpenReply(ChosenFile{source, "Click Track.wav"});
    awaitTask(operations.attachNow());
    ASSERT_TRUE(target.song.linkedAudio);
    const QString copy = target.song.linkedAudio->filePath;
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QDir(app.folder()).absoluteFilePath("support/linked_audio"));
    EXPECT_EQ(QFileInfo(copy).size(), QFileInfo(source).size());

    AudioMixerController& mixer = registry.read(audioMixerControllerProvider);
    InlineLinkedAudioEditorModel editor({target, registry.read(audioEngineProvider),
                                         registry.read(linkedAudioPathRepairServiceProvider),
                                         registry.read(linkedAudioClipLoaderProvider), *app.scheduler,
                                         [&mixer] { return mixer.state().songVolumePercent; }});
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    ticker.start(0);
    editor.start();
    EXPECT_FALSE(editor.hasWaveform());  // the decode did not run inside start()
    ASSERT_TRUE(runUntil([&] { return editor.hasWaveform() || !editor.waveformError().isEmpty(); }, 30000));
    EXPECT_GT(turns, 0);
    ASSERT_TRUE(editor.hasWaveform()) << editor.waveformError().toStdString();
    const auto waveform = editor.waveform().value<LinkedAudioWaveformData>();
    EXPECT_EQ(waveform.durationMillis(), 3000);
    EXPECT_EQ(waveform.peakCount(), LinkedAudioWaveformData::kMaxPeaks);
    // Sines of 0.5 and 0.25 on the two sides: the loader's level of the two together.
    EXPECT_NEAR(waveform.peaks()[2400], 0.375, 0.05);
    EXPECT_EQ(target.song.linkedAudio->filePath, copy);  // nothing to repair

    awaitTask(editor.togglePreviewNow());
    EXPECT_TRUE(editor.isPreviewing());
    awaitTask(editor.togglePreviewNow());
    EXPECT_FALSE(editor.isPreviewing());
}
