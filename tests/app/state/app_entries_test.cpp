/*
 * Checks which implementations the application registry builds for each app variant and how its
 * entries share objects. Each test builds a TestAppRegistry, or once a bare Registry, and asks for
 * entries with get, which yields shared pointers, or read, which yields references. The `is`
 * helper checks an entry's dynamic type. Desktop and mobile get different device, export-client,
 * clip-loader and file-save services. The engine, its client and its session are each built once,
 * the export source loaders are the repositories themselves, and the watched state starts at fixed
 * values.
 */
#include "app/registry/registry.h"
#include "app/state/active_editor_item.h"
#include "app/state/app_variant.h"
#include "app/state/audio_entries.h"
#include "app/state/export_entries.h"
#include "app/state/external_audio_stop_counter.h"
#include "app/state/file_entries.h"
#include "app/state/library_entries.h"
#include "app/state/live_view_context_notifier.h"
#include "core/audio/soloud_audio_device_service.h"
#include "core/audio/stub_audio_device_service.h"
#include "core/decoding/full_resolution_linked_audio_clip_loader.h"
#include "core/decoding/soloud_linked_audio_clip_loader.h"
#include "core/export/ffmpeg_linked_audio_clip_loader.h"
#include "core/export/ios_export_file_service.h"
#include "core/export/process_ffmpeg_audio_export_client.h"
#include "core/playback/desktop_audio_engine.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using testing::awaitTask;
using testing::TestAppRegistry;

// True when the object the pointer holds is an Expected or derives from it; an empty pointer gives
// false, since dynamic_cast of a null pointer yields null.
template <typename Expected, typename T>
bool is(const std::shared_ptr<T>& value) {
    return dynamic_cast<Expected*>(value.get()) != nullptr;
}

// The application's own entries for the audio side, the rest on the test folder.
std::unique_ptr<TestAppRegistry> realAudio(AppVariant variant) {
    return std::make_unique<TestAppRegistry>(variant, &TestAppRegistry::useApplicationAudio);
}

TEST(AppEntries, VariantChoosesTheImplementations) {
    auto desktop = realAudio(AppVariant::desktop);
    Registry& d = desktop->registry();
    // Desktop gets SoLoud output, an export client that runs FFmpeg as a separate process, and a
    // full-resolution loader that is kept apart from the playback loader.
    EXPECT_TRUE(is<SoLoudAudioDeviceService>(d.get(audioDeviceServiceProvider)));
    EXPECT_TRUE(is<ProcessFfmpegAudioExportClient>(d.get(ffmpegAudioExportClientProvider)));
    EXPECT_FALSE(is<EmbeddedFfmpegAudioExportClient>(d.get(ffmpegAudioExportClientProvider)));
    // Statistics move the progress bar through the encode.
    EXPECT_TRUE(std::dynamic_pointer_cast<ProcessFfmpegAudioExportClient>(d.get(ffmpegAudioExportClientProvider))
                    ->config()
                    .reportStatistics);
    EXPECT_TRUE(is<SoLoudLinkedAudioClipLoader>(d.get(linkedAudioClipLoaderProvider)));
    EXPECT_TRUE(is<FullResolutionLinkedAudioClipLoader>(d.get(exportLinkedAudioClipLoaderProvider)));
    EXPECT_TRUE(is<DesktopExportFileService>(d.get(exportFileServiceProvider)));

    auto mobile = realAudio(AppVariant::mobile);
    Registry& m = mobile->registry();
    EXPECT_TRUE(is<StubAudioDeviceService>(m.get(audioDeviceServiceProvider)));
    EXPECT_TRUE(is<EmbeddedFfmpegAudioExportClient>(m.get(ffmpegAudioExportClientProvider)));
    EXPECT_TRUE(is<FfmpegLinkedAudioClipLoader>(m.get(linkedAudioClipLoaderProvider)));
    // On mobile the export loader entry hands back the very same object as the playback loader, so
    // the two shared pointers compare equal.
    EXPECT_EQ(m.get(exportLinkedAudioClipLoaderProvider), m.get(linkedAudioClipLoaderProvider));
    EXPECT_TRUE(is<IosExportFileService>(m.get(exportFileServiceProvider)));
}

// get is called twice and must return the same pointer, so the engine is built once and then
// cached.
TEST(AppEntries, OneEngineOverOneClientAndOneSession) {
    auto app = realAudio(AppVariant::desktop);
    Registry& r = app->registry();
    const auto engine = r.get(audioEngineProvider);
    EXPECT_EQ(r.get(audioEngineProvider), engine);
    EXPECT_TRUE(is<SoLoudAudioEngine>(engine));
    // Asking for the device service as well must not build a second client or session; builtNames
    // records each construction, so a duplicate would make a count of 2.
    r.get(audioDeviceServiceProvider);
    const QStringList built = r.builtNames();
    EXPECT_EQ(built.count("soLoudClientProvider"), 1);
    EXPECT_EQ(built.count("audioPlaybackSessionProvider"), 1);
}

TEST(AppEntries, ExportSourceLoadersAreTheRepositoriesThemselves) {
    TestAppRegistry app;
    Registry& r = app.registry();
    // The repository pointer is cast up to the loader interface before comparing, so the
    // comparison uses the base subobject's address, which can differ from the derived object's
    // address under multiple inheritance.
    EXPECT_EQ(r.get(songExportSourceLoaderProvider).get(),
              static_cast<SongExportSourceLoader*>(r.get(songRepositoryProvider).get()));
    EXPECT_EQ(r.get(setlistExportSourceLoaderProvider).get(),
              static_cast<SetlistExportSourceLoader*>(r.get(setlistRepositoryProvider).get()));
    EXPECT_NE(r.get(exportEngineProvider), nullptr);
    EXPECT_NE(r.get(backupExporterProvider), nullptr);
    EXPECT_NE(r.get(backupRestorerProvider), nullptr);
}

TEST(AppEntries, StartValuesOfTheWatchedState) {
    TestAppRegistry app;
    Registry& r = app.registry();
    EXPECT_EQ(r.read(externalAudioStopCounterProvider).value(), 0);
    EXPECT_FALSE(r.read(activeEditorSongProvider).present());
    EXPECT_FALSE(r.read(activeEditorSetlistProvider).present());
    EXPECT_EQ(r.read(liveViewContextProvider).kind(), "metronome");
}

TEST(AppEntries, ExportIsHandedOverWithTheVariantsDialogTitle) {
    // The same save runs for each variant; SCOPED_TRACE tags any failure with the dialog title
    // that was expected.
    for (const auto& [variant, title] : {std::pair{AppVariant::desktop, "Save Export"}, std::pair{AppVariant::mobile, "Share"}}) {
        SCOPED_TRACE(title);
        TestAppRegistry app(variant);
        awaitTask(app.registry().read(exportFileServiceProvider).saveExportedFile(app.folder() + "/a.mp3", "a.mp3"));
        // The test registry's file dialogs record each save request instead of showing a dialog,
        // so exactly one request must be recorded, with the variant's title.
        ASSERT_EQ(app.fileDialogs->saveRequests().size(), 1u);
        EXPECT_EQ(app.fileDialogs->saveRequests().front().title, title);
    }
}

TEST(AppEntries, FileDialogsNeedTheApplicationsQmlEngine) {
    // A bare Registry, with only the variant overridden and no test registry behind it, has no QML
    // engine, so building the file dialog service must throw StateError.
    Registry registry(RegistryOverrides().set(appVariantProvider, AppVariant::desktop));
    EXPECT_THROW(registry.get(fileDialogServiceProvider), StateError);
}

}  // namespace
}  // namespace orvanta
