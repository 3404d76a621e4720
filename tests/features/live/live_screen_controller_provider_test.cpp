/*
 * Checks the live screen controller handed out by the registry. The provider returns the same
 * instance each time. Its first context is the practice metronome, which takes its tempo from the
 * metronome screen controller. The controller follows the live view context notifier, and an
 * outside audio stop while idle publishes no state.
 */
#include "features/live/live_screen_controller_provider.h"

#include "app/state/external_audio_stop_counter.h"
#include "app/state/live_view_context_notifier.h"
#include "features/metronome/screen/metronome_screen_controller_provider.h"
#include "support/app/test_app_registry.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace orvanta;

TEST(LiveScreenControllerEntry, IsOneControllerThatFollowsTheLiveViewContextAndThePracticeSettings) {
    orvanta::testing::TestAppRegistry app;
    Registry& registry = app.registry();
    registry.read(metronomeScreenControllerProvider).setBpm(96);
    const auto controller = registry.get(liveScreenControllerProvider);
    EXPECT_EQ(controller, registry.get(liveScreenControllerProvider));
    EXPECT_EQ(controller->state().bpm, 96);  // the practice metronome is the first context

    auto& contexts = registry.read(liveViewContextProvider);
    contexts.setState(SongViewContext{Song{.id = "s", .title = "S", .startBpm = 140, .beatsPerBar = 3, .beatUnit = 8}});
    // Pending events are processed before reading, so the context change has reached the
    // controller.
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->state().bpm, 140);
    EXPECT_EQ(controller->state().beatsPerBar, 3);
    EXPECT_EQ(controller->state().beatUnit, 8);

    registry.read(metronomeScreenControllerProvider).setBpm(72);
    contexts.setMetronome();
    EXPECT_EQ(controller->state().bpm, 72);  // read at each use, never a copy from the build

    // An outside stop while nothing plays publishes nothing new.
    int published = 0;
    QObject::connect(controller.get(), &LiveScreenController::stateChanged, [&] { ++published; });
    // Bumping the stop counter is how an outside audio stop reaches the controller.
    registry.read(externalAudioStopCounterProvider).increment();
    EXPECT_EQ(published, 0);
}
