/*
 * Checks that a burst of metronome changes, saved through a SaveChain to a repository whose saves
 * wait on a shut latch and whose first save throws, still leaves the controller's final state on
 * disk. SlowFlakySettings wraps the preferences repository: each save waits for the gate, counts
 * itself, throws on the call numbered failingCall, and otherwise forwards. The test queues changes
 * with the gate shut, opens it, drains the chain, and rereads the store through a fresh
 * repository.
 */
#include "features/metronome/metronome_screen_controller.h"

#include "core/async/save_chain.h"
#include "features/live/fake_audio_engine.h"
#include "core/logging/logger.h"
#include "core/preferences/preferences_metronome_settings_repository.h"
#include "core/preferences/preferences_fixture.h"
#include "features/metronome/metronome_controller_fakes.h"
#include "support/await_task.h"
#include "support/virtual_ui_scheduler.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

// The real repository behind a gate the test holds shut, failing one chosen save.
class SlowFlakySettings final : public MetronomeSettingsRepository {
public:
    explicit SlowFlakySettings(std::shared_ptr<JsonPreferencesStore> store) : inner_(std::move(store)) {}
    QCoro::Task<MetronomeScreenState> load() override { return inner_.load(); }
    QCoro::Task<void> save(MetronomeScreenState state) override {
        co_await gate;
        // The count rises before the comparison, so calls includes the failing save; a failingCall
        // of 0 never matches because counting starts at 1.
        if (++calls == failingCall) throw IoError(QStringLiteral("disk full"));
        co_await inner_.save(std::move(state));
    }
    testing::ManualLatch gate;
    int calls = 0;
    int failingCall = 0;

private:
    PreferencesMetronomeSettingsRepository inner_;
};

TEST(MetronomeSettingsPersistence, QuickChangesOverASlowFlakyStoreLeaveTheLastStateOnDisk) {
    testing::PreferencesFolder folder;
    SlowFlakySettings settings(folder.store());
    settings.gate.close();
    settings.failingCall = 1;
    testing::FakeAudioEngine engine;
    testing::FakePresetRepository presets;
    TapTempoDetector detector;
    testing::VirtualUiScheduler ui;
    SystemTapTempoResetScheduler tapReset(ui);
    SaveChain saves;
    CapturingLogSink logs;
    MetronomeScreenController controller(engine, settings, presets, detector, tapReset, saves);

    controller.setIntervalModeEnabled(true);
    // Nine values, 100, 107, … 156, arrive while every save is held at the gate.
    for (int i = 0; i < 9; ++i) controller.setBpm(100 + 7 * i);
    settings.gate.open();
    awaitTask(saves.drain());

    // Only a lower bound is checked: the failing save plus at least one that wrote.
    EXPECT_GE(settings.calls, 2);
    EXPECT_EQ(logs.count(LogLevel::Warning, QStringLiteral("Failed to persist metronome settings.")), 1);
    // A fresh repository over the same store shows what actually reached disk.
    const auto reread = awaitTask(PreferencesMetronomeSettingsRepository(folder.store()).load());
    EXPECT_EQ(reread, controller.state());
}

}  // namespace
}  // namespace orvanta
