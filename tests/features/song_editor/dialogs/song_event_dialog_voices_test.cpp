/*
 * Runs the song event dialog model against the application's real audio engine on a dummy output.
 * The engine is initialized through a coroutine before the dialog opens. The test then waits for
 * the voice menu, checks its labels, and starts a spoken preview, waiting for it to finish. Each
 * wait is bounded at 20 seconds by runLoopUntil, so a stalled engine fails the test instead of
 * hanging it.
 */
#include "features/song_editor/dialogs/song_event_dialog_model.h"

#include "app/state/audio_entries.h"
#include "features/song_editor/dialogs/song_event_operations.h"
#include "features/song_editor/support/fake_item_target.h"
#include "support/app/test_app_registry.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvanta;
using namespace orvanta::testing;

// The application's own engine on SDL's dummy driver: the "Voice" menu lists espeak-ng's voices,
// and a preview speaks to its end.
TEST(SongEventDialogVoices, TheRealEngineOffersEspeakVoicesAndSpeaksAPreview) {
    TestAppRegistry app(AppVariant::desktop, &TestAppRegistry::useApplicationAudio);
    auto engine = app.registry().get(audioEngineProvider);
    bool started = false;
    // The coroutine sets the flag only after initialize completes, and the loop below pumps events
    // until then; the task is held in running for the rest of the test.
    auto starting = [](std::shared_ptr<IAudioEngine> e, bool* done) -> QCoro::Task<void> {
        co_await e->initialize();
        *done = true;
    };
    auto running = starting(engine, &started);
    ASSERT_TRUE(runLoopUntil([&] { return started; }, std::chrono::seconds(20)));

    FakeItemTarget target({}, &app.registry());
    QObject form;
    std::unique_ptr<SongEventDialogModel> model(openSongEventDialog(target, &form, {}));
    // The voice menu appears only after this choice, asynchronously, so the test waits for
    // voiceMenuShown before reading any labels.
    model->chooseCueType(6);
    ASSERT_TRUE(runLoopUntil([&] { return model->voiceMenuShown(); }, std::chrono::seconds(20)));
    const QStringList labels = model->voiceLabels();
    EXPECT_EQ(labels.front(), "Default");
    EXPECT_GT(labels.size(), 10);  // espeak-ng ships dozens of languages
    for (const auto& voice : model->cueState().availableVoices) {
        EXPECT_TRUE(voice.identifier && !voice.identifier->isEmpty());
        EXPECT_EQ(voice.displayLabel(), QStringLiteral("%1 (%2)").arg(voice.name, voice.locale));
    }

    model->setVoiceText("Chorus");
    model->chooseVoice(1);
    model->previewVoice();
    // previewVoice sets the previewing flag at once, and the flag must drop back to false when the
    // engine finishes speaking.
    EXPECT_TRUE(model->isPreviewingVoice());
    EXPECT_TRUE(runLoopUntil([&] { return !model->isPreviewingVoice(); }, std::chrono::seconds(20)));
}
