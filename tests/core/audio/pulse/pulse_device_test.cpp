// The output devices on a real sound server: SDL's PulseAudio driver against a private server
// with two null sinks, one the server's default. What the tests hear comes from the sinks'
// monitors; where our stream plays, from the server's list of playback streams.
#include "pulse_test_server.h"

#include "core/domain/export_audio_clip.h"
#include "core/audio/mixer/mixer.h"
#include "core/audio/native_soloud_client.h"
#include "core/audio/soloud_audio_device_service.h"
#include "core/audio/soloud_audio_engine.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "support/await_task.h"
#include "core/audio/fakes/fake_audio_playback_session.h"
#include "core/audio/fakes/fake_engine_companions.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cmath>
#include <numbers>
#include <ostream>

namespace orvanta {

void PrintTo(const AudioOutputDevice& device, std::ostream* out) {
    *out << "{" << (device.id ? device.id->toStdString() : "none") << ", \"" << device.name.toStdString() << "\""
         << (device.isSystemDefault ? ", default" : "") << "}";
}

namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using testing::runLoopUntil;

const QString kStageSink = QStringLiteral("orvanta_stage");  // the server's default
const QString kStageName = QStringLiteral("Stage Wedges");
const QString kInEarSink = QStringLiteral("orvanta_in_ear");
const QString kInEarName = QStringLiteral("In-Ear Monitors");
const testing::NullSink kSpare{QStringLiteral("orvanta_spare"), QStringLiteral("Spare Headphones")};

// Loud enough to tell from silence on a monitor, whatever the limiter does.
constexpr float kHeard = 0.05f;

class PulseDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDriver_ = qgetenv("SDL_AUDIODRIVER");
        try {
            server_.emplace(folder_.path(),
                            std::vector<testing::NullSink>{{kStageSink, kStageName}, {kInEarSink, kInEarName}});
        } catch (const OrvantaError& error) {
            GTEST_FAIL() << "The PulseAudio device tests need a PulseAudio server of their own: "
                         << error.text().toStdString();
        }
        // Read when SDL's audio starts, which the first client's mixer does.
        qputenv("SDL_AUDIODRIVER", "pulseaudio");
        client_ = std::make_shared<NativeSoLoudClient>();
        engine_ = std::make_shared<SoLoudAudioEngine>(std::make_shared<testing::FakeAudioPlaybackSession>(), client_,
                                                      testing::recordingCompanions());
        service_.emplace(client_, engine_);
        // The player alone: the device service needs no click kits or cue tones loaded.
        try {
            awaitTask(client_->init());
        } catch (const OrvantaError& error) {
            GTEST_FAIL() << "SDL's PulseAudio driver did not play on the test server: " << error.text().toStdString();
        }
        ASSERT_TRUE(engine_->isInitialized());
    }

    void TearDown() override {
        service_.reset();
        if (engine_) awaitTask(engine_->dispose());
        // The last client lets the process mixer go, and with it SDL's audio: the next test
        // starts SDL afresh on its own server.
        engine_.reset();
        client_.reset();
        server_.reset();
        qputenv("SDL_AUDIODRIVER", previousDriver_);
    }

    std::vector<AudioOutputDevice> devices() { return awaitTask(service_->listDevices()); }
    std::optional<QString> select(std::optional<QString> id) { return awaitTask(service_->selectDevice(std::move(id))); }

    // A 10-second tone: it plays through every test without ending.
    SoLoudVoiceHandle playLongTone() {
        constexpr int rate = 44100;
        std::vector<float> samples(10 * rate);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate));
        const SoLoudSourceHandle source = client_->loadClip(ExportAudioClip(std::move(samples), rate, 1));
        return client_->play(source, 1.0);
    }

    // Whether our one stream plays on that sink, waiting for the server to catch up.
    bool waitForStreamOn(const QString& sink) {
        QStringList seen;
        const bool moved = runLoopUntil([&] {
            seen = server_->sinksOfPlaybackStreams();
            return seen == QStringList{sink};
        }, 5s);
        if (!moved) ADD_FAILURE() << "playback streams are on: " << seen.join(", ").toStdString();
        return moved;
    }

    void startWatchingTheClock() {
        clockAtStart_ = client_->clockTime();
        wallAtStart_.start();
    }
    // The output clock went on (it may wait while a device opens) and never ran ahead of real time.
    void expectTheClockRanOn() {
        const auto advanced = client_->clockTime() - clockAtStart_;
        EXPECT_GE(advanced, 50ms);
        EXPECT_LE(advanced, std::chrono::milliseconds(wallAtStart_.elapsed()) + 50ms);
    }

    bool waitForDeviceCount(std::size_t count, std::chrono::milliseconds timeout = 5s) {
        return runLoopUntil([&] { return devices().size() == count; }, timeout);
    }

    // Plugs the spare sink in, after which the list holds count devices. SDL starts watching
    // the server for new sinks a moment after its audio starts, and a sink added within that
    // moment stays unseen: then unplug it and plug it in again.
    void plugInSpareSink(std::size_t count) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            server_->addSink(kSpare);
            if (waitForDeviceCount(count, 1s)) return;
            server_->removeSink(kSpare.name);
        }
        FAIL() << "SDL never listed the sink plugged in";
    }

    CapturingLogSink log_;
    testing::TempDir folder_;
    std::optional<testing::PulseTestServer> server_;
    QByteArray previousDriver_;
    std::shared_ptr<NativeSoLoudClient> client_;
    std::shared_ptr<SoLoudAudioEngine> engine_;
    std::optional<SoLoudAudioDeviceService> service_;
    AudioClockTime clockAtStart_{};
    QElapsedTimer wallAtStart_;
};

TEST_F(PulseDeviceTest, ListsTheSystemDefaultThenEachSinkWithIdsThatOutlastSinksComingAndGoing) {
    const AudioOutputDevice stage{QStringLiteral("0"), kStageName, false};
    const AudioOutputDevice inEar{QStringLiteral("1"), kInEarName, false};
    const AudioOutputDevice spare{QStringLiteral("2"), kSpare.description, false};
    EXPECT_EQ(devices(), (std::vector{AudioOutputDevice::systemDefault(), stage, inEar}));

    ASSERT_NO_FATAL_FAILURE(plugInSpareSink(4));
    EXPECT_EQ(devices(), (std::vector{AudioOutputDevice::systemDefault(), stage, inEar, spare}));

    server_->removeSink(kStageSink);
    ASSERT_TRUE(waitForDeviceCount(3));
    EXPECT_EQ(devices(), (std::vector{AudioOutputDevice::systemDefault(), inEar, spare}));
}

TEST_F(PulseDeviceTest, SelectingASinkMovesThePlayingVoiceThereWithTheClockRunningOn) {
    ASSERT_TRUE(waitForStreamOn(kStageSink));
    const SoLoudVoiceHandle voice = playLongTone();
    startWatchingTheClock();

    EXPECT_EQ(select(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(service_->currentDeviceId(), QStringLiteral("1"));
    EXPECT_TRUE(log_.contains(LogLevel::Info, QStringLiteral("Audio output switched to: %1.").arg(kInEarName)));
    EXPECT_TRUE(waitForStreamOn(kInEarSink));
    EXPECT_GT(server_->monitorPeak(kInEarSink, 100ms), kHeard);

    EXPECT_TRUE(client_->mixer().isVoiceActive(voice.id));
    expectTheClockRanOn();
}

TEST_F(PulseDeviceTest, AnIdThatIsUnknownOrGoneKeepsTheSinkInUse) {
    ASSERT_EQ(select(QStringLiteral("1")), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(plugInSpareSink(4));  // the spare sink is "2" now
    server_->removeSink(kSpare.name);
    ASSERT_TRUE(waitForDeviceCount(3));
    const SoLoudVoiceHandle voice = playLongTone();

    for (const QString& id : {QStringLiteral("7"), QStringLiteral("2")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(select(id), QStringLiteral("1"));
        EXPECT_TRUE(log_.contains(LogLevel::Warning, QStringLiteral("Device with ID %1 not found.").arg(id)));
        EXPECT_EQ(service_->currentDeviceId(), QStringLiteral("1"));
        EXPECT_EQ(client_->currentDeviceId(), 1);
        EXPECT_TRUE(waitForStreamOn(kInEarSink));
    }
    EXPECT_GT(server_->monitorPeak(kInEarSink, 100ms), kHeard);
    EXPECT_TRUE(client_->mixer().isVoiceActive(voice.id));
}

TEST_F(PulseDeviceTest, LosingTheSelectedSinkWhilePlayingFallsBackToTheSystemDefault) {
    const SoLoudVoiceHandle voice = playLongTone();
    ASSERT_EQ(select(QStringLiteral("1")), QStringLiteral("1"));
    ASSERT_TRUE(waitForStreamOn(kInEarSink));
    startWatchingTheClock();

    server_->removeSink(kInEarSink);
    ASSERT_TRUE(runLoopUntil([&] { return !service_->currentDeviceId().has_value(); }, 5s))
        << "the service still reports the lost sink in use";
    EXPECT_TRUE(log_.contains(
        LogLevel::Warning,
        QStringLiteral("Audio output device %1 (ID: 1) was lost; playing on the system default.").arg(kInEarName)));
    EXPECT_FALSE(client_->currentDeviceId().has_value());
    EXPECT_TRUE(client_->isInitialized());
    EXPECT_TRUE(waitForStreamOn(kStageSink));
    EXPECT_GT(server_->monitorPeak(kStageSink, 100ms), kHeard);

    EXPECT_TRUE(client_->mixer().isVoiceActive(voice.id));
    expectTheClockRanOn();
}

}  // namespace
}  // namespace orvanta
