/*
 * Tests the SoLoud device service over a real mixer on the fake output backend, whose shared
 * Control lets a test mark devices as failing, fail the default output, or report the device lost.
 * Each test builds a DeviceFixture, which initializes the engine and captures logs, then selects
 * devices and checks four things: the id the service returns, the device the backend has open,
 * whether the engine stays initialized, and exact log lines. The last test checks that the stub
 * service offers only the system default.
 */
#include "core/audio/mixer/fake_output_backend.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/native_soloud_client.h"
#include "core/audio/soloud_audio_device_service.h"
#include "core/audio/soloud_audio_engine.h"
#include "core/audio/stub_audio_device_service.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "support/await_task.h"
#include "core/audio/fakes/fake_audio_playback_session.h"
#include "core/audio/fakes/fake_engine_companions.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing;

namespace {

// Members are built in declaration order, so output exists before mixer, client and engine, and
// the engine before service. The constructor body then initializes the engine. Tests change the
// backend through output after construction because the backend shares the same Control.
struct DeviceFixture {
    std::shared_ptr<mixer::FakeOutputBackend::Control> output = std::make_shared<mixer::FakeOutputBackend::Control>();
    std::shared_ptr<mixer::Mixer> mixer =
        std::make_shared<mixer::Mixer>(std::make_unique<mixer::FakeOutputBackend>(output));
    std::shared_ptr<NativeSoLoudClient> client = std::make_shared<NativeSoLoudClient>(mixer);
    std::shared_ptr<SoLoudAudioEngine> engine =
        std::make_shared<SoLoudAudioEngine>(std::make_shared<FakeAudioPlaybackSession>(), client, recordingCompanions());
    SoLoudAudioDeviceService service{client, engine};
    CapturingLogSink log;

    DeviceFixture() { awaitTask(engine->initialize()); }
    // Returns the id the selection ends on; nullopt stands for the system default.
    std::optional<QString> select(std::optional<QString> id) { return awaitTask(service.selectDevice(std::move(id))); }
};

}  // namespace

TEST(SoLoudAudioDeviceService, ListsTheSystemDefaultFirstThenEveryDeviceById) {
    DeviceFixture f;
    const auto devices = awaitTask(f.service.listDevices());
    // Three entries: the system default, then the two fake devices with their indices as string
    // ids.
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0], AudioOutputDevice::systemDefault());
    EXPECT_EQ(devices[1], (AudioOutputDevice{QStringLiteral("0"), "Fake Speakers", false}));
    EXPECT_EQ(devices[2], (AudioOutputDevice{QStringLiteral("1"), "Fake Headphones", false}));
}

TEST(SoLoudAudioDeviceService, SwitchingKeepsTheEngineAndItsClock) {
    DeviceFixture f;
    // Advancing the clock first makes the check below meaningful: an engine restart that reset the
    // clock to zero would fail EXPECT_GE.
    f.output->renderBlocks(4);
    const auto clockBefore = f.client->clockTime();
    EXPECT_EQ(f.select(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(f.output->openDevice, "Fake Headphones");
    EXPECT_TRUE(f.engine->isInitialized());
    EXPECT_GE(f.client->clockTime(), clockBefore);
    EXPECT_TRUE(f.log.contains(LogLevel::Info, "Switching audio output to: Fake Headphones (ID: 1)"));
    EXPECT_TRUE(f.log.contains(LogLevel::Info, "Audio output switched to: Fake Headphones."));
    EXPECT_EQ(f.service.currentDeviceId(), QStringLiteral("1"));
}

TEST(SoLoudAudioDeviceService, ADeviceThatCannotBeUsedKeepsThePreviousOne) {
    struct Case { QString id; const char* warning; };
    // Covers a non-numeric id, an index with no device, and a device that exists but fails to
    // open; each must leave "1" current and Fake Headphones open.
    const std::vector<Case> cases{{"abc", "Invalid device ID: abc"},
                                  {"7", "Device with ID 7 not found."},
                                  {"0", "Failed to switch audio device."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        DeviceFixture f;
        // Only Fake Speakers fail, so the switch to "1" below succeeds and id "0" is the one that
        // fails to open.
        f.output->failingDevices = {"Fake Speakers"};
        ASSERT_EQ(f.select(QStringLiteral("1")), QStringLiteral("1"));
        EXPECT_EQ(f.select(c.id), QStringLiteral("1"));
        EXPECT_TRUE(f.log.contains(LogLevel::Warning, c.warning));
        EXPECT_EQ(f.output->openDevice, "Fake Headphones");
        EXPECT_TRUE(f.engine->isInitialized());
    }
}

// Choosing the default goes through an engine reinit; the backend reports an empty openDevice for
// the default output.
TEST(SoLoudAudioDeviceService, TheSystemDefaultRestartsTheEngine) {
    DeviceFixture f;
    f.select(QStringLiteral("1"));
    EXPECT_EQ(f.select(std::nullopt), std::nullopt);
    EXPECT_TRUE(f.engine->isInitialized());
    EXPECT_EQ(f.output->openDevice, "");
    EXPECT_TRUE(f.log.contains(LogLevel::Info, "Switching to System Default via engine reinit."));
    EXPECT_TRUE(f.log.contains(LogLevel::Info, "Engine reinitialized on OS default device."));
}

TEST(SoLoudAudioDeviceService, ASystemDefaultThatCannotStartFailsTheSelectionAndLeavesNoDeviceCurrent) {
    DeviceFixture f;
    f.select(QStringLiteral("1"));
    f.output->failDefault = true;  // neither the switch nor the recovery can open the default output
    QString error;
    try {
        f.select(std::nullopt);
        ADD_FAILURE() << "the selection succeeded without an output";
    } catch (const IoError& e) {
        error = e.text();
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(f.service.currentDeviceId(), std::nullopt);
    EXPECT_FALSE(f.engine->isInitialized());
    // Exactly one Severe line: the failed switch and the failed recovery are reported once
    // together.
    EXPECT_EQ(f.log.count(LogLevel::Severe, "Failed to switch audio device."), 1);

    // Once the default output opens again, selecting it works as before.
    f.output->failDefault = false;
    EXPECT_EQ(f.select(std::nullopt), std::nullopt);
    EXPECT_TRUE(f.engine->isInitialized());
}

TEST(SoLoudAudioDeviceService, ALostDeviceLeavesTheOutputOnTheSystemDefault) {
    DeviceFixture f;
    f.select(QStringLiteral("1"));
    f.output->lost = true;
    // Delivers the backend's loss event; the service then falls back to the default, clears its
    // current id, and keeps the engine running.
    f.client->pumpEvents();
    EXPECT_EQ(f.service.currentDeviceId(), std::nullopt);
    EXPECT_EQ(f.log.count(LogLevel::Warning,
                          "Audio output device Fake Headphones (ID: 1) was lost; playing on the system default."),
              1);
    EXPECT_TRUE(f.engine->isInitialized());
}

// The stub accepts any id but always ends on the system default.
TEST(StubAudioDeviceService, OffersOnlyTheSystemDefault) {
    StubAudioDeviceService stub;
    EXPECT_EQ(awaitTask(stub.listDevices()), std::vector<AudioOutputDevice>{AudioOutputDevice::systemDefault()});
    EXPECT_EQ(awaitTask(stub.selectDevice(QStringLiteral("3"))), std::nullopt);
    EXPECT_EQ(stub.currentDeviceId(), std::nullopt);
}
