#pragma once

#include "app/registry/registry.h"
#include "app/state/app_variant.h"
#include "core/files/fake_file_dialog_service.h"
#include "support/app/file_dialog_script.h"
#include "support/app/interrupting_playback_session.h"
#include "support/app/recording_audio_engine.h"
#include "support/app/recording_url_launcher.h"
#include "support/app/scripted_audio_device_service.h"
#include "support/temp_dir.h"
#include "support/virtual_ui_scheduler.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orvanta::testing {

// A registry for tests: the app variant given, the audio engine, playback session, device service,
// file dialogs and URL launcher replaced by fakes, the UI timers on virtual time, the database, the preferences
// and the linked-audio folders in a temporary folder of its own, and the shut-down's exit recorded
// instead of ending the process. Everything else is the application's own entry. More overrides
// (or other ones) come through `extra`, applied last:
//
//   TestAppRegistry app(AppVariant::desktop, [](RegistryOverrides& o) { o.use(songRepositoryProvider, fake); });
//   app.engine->fail("initialize", "no device");
//   auto& mixer = app.registry().read(audioMixerControllerProvider);
class TestAppRegistry {
public:
    // For `extra`: the application's own audio entries again (client, session, engine, devices), on
    // SDL's dummy driver in tests.
    static void useApplicationAudio(RegistryOverrides& overrides);

    explicit TestAppRegistry(AppVariant variant = AppVariant::desktop,
                             std::function<void(RegistryOverrides&)> extra = {});
    ~TestAppRegistry();

    Registry& registry() { return *registry_; }
    AppVariant variant() const { return variant_; }
    QString folder() const { return folder_.path(); }
    QString preferencesFile() const;

    TempDir folder_;
    std::shared_ptr<VirtualUiScheduler> scheduler = std::make_shared<VirtualUiScheduler>();
    std::shared_ptr<RecordingAudioEngine> engine = std::make_shared<RecordingAudioEngine>(scheduler);
    std::shared_ptr<InterruptingPlaybackSession> session = std::make_shared<InterruptingPlaybackSession>();
    std::shared_ptr<ScriptedAudioDeviceService> devices = std::make_shared<ScriptedAudioDeviceService>();
    std::shared_ptr<FakeFileDialogService> fileDialogs = std::make_shared<FakeFileDialogService>();
    std::shared_ptr<FileDialogScript> fileDialogScript = std::make_shared<FileDialogScript>(fileDialogs);
    std::shared_ptr<RecordingUrlLauncher> urls = std::make_shared<RecordingUrlLauncher>();
    // The codes the shut-down exited with, in order.
    std::shared_ptr<std::vector<int>> exitCodes = std::make_shared<std::vector<int>>();

private:
    AppVariant variant_;
    std::unique_ptr<Registry> registry_;
};

}  // namespace orvanta::testing
