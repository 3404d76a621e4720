/*
 * Tests SoLoudAudioEngine against fakes: the client, the playback session and the recording
 * voice-prompt and linked-audio companions all append to one shared QStringList. That lets a test
 * check the exact order of calls across them. Failures are injected by setting error strings on
 * the fakes, and loadLatch holds loads open to interleave initialize, load and dispose. Groups
 * cover the lifecycle, behaviour while stopped, clicks and volumes, cues, stop, forwarding to
 * companions, and construction that refuses a missing part. expectError compares the exact error
 * text.
 */
#include "core/audio/audio_cue_tone_library.h"
#include "core/audio/click_sound_set_assets.h"
#include "core/audio/soloud_audio_engine.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "core/audio/fakes/fake_audio_playback_session.h"
#include "core/audio/fakes/fake_engine_companions.h"
#include "core/audio/fakes/fake_soloud_client.h"
#include "support/await_task.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <limits>

using namespace orvanta;
using namespace orvanta::testing;
using std::chrono::microseconds;

namespace {

// An engine over fakes that share one call log.
struct EngineFixture {
    // One log shared by every fake, so session, client and companion calls interleave in the order
    // they happened.
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::shared_ptr<FakeAudioPlaybackSession> session = std::make_shared<FakeAudioPlaybackSession>(log);
    std::shared_ptr<FakeSoLoudClient> client = std::make_shared<FakeSoLoudClient>(log);
    SoLoudAudioEngine engine{session, client,
                             SoLoudAudioEngine::Companions{std::make_unique<RecordingVoicePrompts>(log),
                                                           std::make_unique<RecordingLinkedAudio>(log)}};

    void initialize() { awaitTask(engine.initialize()); }
    // Clears both the log and the client's plays, so the next assertion sees only calls made after
    // it.
    QStringList takeLog() {
        QStringList lines = *log;
        log->clear();
        client->plays.clear();
        return lines;
    }
    QString lastPlayed() const { return client->plays.empty() ? QString() : client->plays.back().source; }
};

QString assetPath(ClickSoundSet set, ClickSoundVariant variant) {
    return ClickSoundSetAssets::forSoundSet(set).pathFor(variant);
}

template <typename Error, typename Fn>
void expectError(Fn&& fn, const QString& text) {
    try {
        fn();
        ADD_FAILURE() << "no error, expected " << text.toStdString();
    } catch (const Error& error) {
        EXPECT_EQ(error.text(), text);
    }
}

// Session setup, player init, volume 1 and limiter come first. Then one asset load per kit and
// variant, in enum order, and one byte load per cue type that has a tone spec; cue types without a
// spec load nothing.
QStringList expectedFirstLife() {
    QStringList lines{QStringLiteral("session.configureForPlayback"), QStringLiteral("session.activate"),
                      QStringLiteral("client.init 44100/512/2"), QStringLiteral("setGlobalVolume 1"),
                      QStringLiteral("setLimiter")};
    for (ClickSoundSet set : enumValues<ClickSoundSet>())
        for (ClickSoundVariant variant : enumValues<ClickSoundVariant>())
            lines.append(QStringLiteral("loadAsset ") + assetPath(set, variant));
    for (AudioCueType type : enumValues<AudioCueType>())
        if (auto spec = AudioCueToneLibrary::specFor(type)) lines.append(QStringLiteral("loadBytes ") + spec->assetKey);
    return lines;
}

}  // namespace

TEST(SoLoudAudioEngineLifecycle, FirstInitializeStartsSessionAndPlayerAndLoadsEveryKitAndTone) {
    EngineFixture f;
    EXPECT_FALSE(f.engine.isInitialized());
    f.initialize();

    EXPECT_TRUE(f.engine.isInitialized());
    EXPECT_EQ(f.takeLog(), expectedFirstLife());
    // The first life applies the default limiter settings.
    EXPECT_EQ(f.client->limiter, AudioLimiterSettings{});
    for (ClickSoundSet set : enumValues<ClickSoundSet>()) EXPECT_TRUE(f.engine.isClickSoundSetLoaded(set));
    for (AudioCueType type : enumValues<AudioCueType>()) {
        const auto spec = AudioCueToneLibrary::specFor(type);
        EXPECT_EQ(f.engine.hasCueSource(type), spec.has_value());
        if (spec) {
            // Each tone's bytes are the WAV built from its spec.
            EXPECT_EQ(f.client->loadedBytes[spec->assetKey], AudioCueToneLibrary::buildWaveFile(*spec));
        }
    }
}

// A second initialize reloads nothing; it only reapplies the current master volume and the
// limiter.
TEST(SoLoudAudioEngineLifecycle, SecondInitializeOnlyAppliesMasterVolumeAndLimiter) {
    EngineFixture f;
    f.initialize();
    f.engine.setMasterVolume(0.5);
    f.takeLog();
    f.initialize();
    EXPECT_EQ(f.takeLog(), (QStringList{"setGlobalVolume 0.5", "setLimiter"}));
}

// Catching the OrvantaError base checks each failure's text whatever subclass it is thrown as.
TEST(SoLoudAudioEngineLifecycle, InitializeFailuresReachTheCallerUnchanged) {
    struct Case {
        const char* what;
        std::function<void(EngineFixture&)> arrange;
        QString text;
    };
    const QString missing = assetPath(ClickSoundSet::hype, ClickSoundVariant::normal);
    const std::vector<Case> cases{
        {"session", [](EngineFixture& f) { f.session->configureError = "session refused"; }, "session refused"},
        {"activation", [](EngineFixture& f) { f.session->activateError = "not now"; }, "not now"},
        {"player", [](EngineFixture& f) { f.client->initError = "No audio output device."; }, "No audio output device."},
        {"asset", [&](EngineFixture& f) { f.client->failingLoads[missing] = "Missing asset " + missing; },
         "Missing asset " + missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        c.arrange(f);
        expectError<OrvantaError>([&] { f.initialize(); }, c.text);
    }
}

// Loading stops at the first failed asset. Kits before hype stay loaded, and hype and those after
// it are absent. A later loadClickSoundSet fills the gap without a new initialize.
TEST(SoLoudAudioEngineLifecycle, FailedAssetKeepsEarlierKitsAndStoresNothingForItsOwn) {
    EngineFixture f;
    f.client->failingLoads[assetPath(ClickSoundSet::hype, ClickSoundVariant::normal)] = "broken";
    EXPECT_THROW(f.initialize(), IoError);

    EXPECT_TRUE(f.engine.isClickSoundSetLoaded(ClickSoundSet::drumKit));
    EXPECT_FALSE(f.engine.isClickSoundSetLoaded(ClickSoundSet::hype));
    EXPECT_FALSE(f.engine.isClickSoundSetLoaded(ClickSoundSet::metalKit));
    // The two hype sounds that did load were handed back: 3 kits of 4 sounds stay live.
    EXPECT_EQ(f.client->liveSourceCount(), 12u);
    expectError<StateError>([&] { f.engine.selectClickSoundSet(ClickSoundSet::hype); },
                            "Click sound set ClickSoundSet.hype is not loaded.");

    // A later load of the set succeeds once the asset is readable.
    f.client->failingLoads.clear();
    awaitTask(f.engine.loadClickSoundSet(ClickSoundSet::hype));
    f.engine.selectClickSoundSet(ClickSoundSet::hype);
    EXPECT_EQ(f.engine.currentClickSoundSet(), ClickSoundSet::hype);
}

// Dispose releases in a fixed order, speech and companions before the player and the session last.
// A new life repeats the first one except the master volume line, so the selected kit and channel
// volumes survive dispose.
TEST(SoLoudAudioEngineLifecycle, DisposeThenInitializeRestoresSetAndVolumes) {
    EngineFixture f;
    f.initialize();
    f.engine.selectClickSoundSet(ClickSoundSet::hype);
    f.engine.setMasterVolume(0.5);
    f.engine.setClickChannelVolume(ClickSoundVariant::normal, 0.25);
    f.takeLog();

    awaitTask(f.engine.dispose());
    EXPECT_FALSE(f.engine.isInitialized());
    EXPECT_EQ(f.takeLog(), (QStringList{"stopSpeaking", "files.forget", "voices.forget", "client.deinit",
                                        "session.clearOnInterruption", "session.deactivate"}));
    for (ClickSoundSet set : enumValues<ClickSoundSet>()) EXPECT_FALSE(f.engine.isClickSoundSetLoaded(set));
    EXPECT_FALSE(f.engine.hasCueSource(AudioCueType::maxSignal));

    f.initialize();
    QStringList expected = expectedFirstLife();
    // Index 3 is the "setGlobalVolume 1" line of expectedFirstLife.
    expected[3] = "setGlobalVolume 0.5";
    EXPECT_EQ(f.takeLog(), expected);
    f.engine.playClick(AccentLevel::normal);
    ASSERT_EQ(f.client->plays.size(), 1u);
    EXPECT_EQ(f.lastPlayed(), assetPath(ClickSoundSet::hype, ClickSoundVariant::normal));
    EXPECT_DOUBLE_EQ(f.client->plays.back().volume, 0.25);
}

// client.deinit runs only for a running player, once here, while stopSpeaking and
// session.deactivate run on all four disposes, including the one before any initialize.
TEST(SoLoudAudioEngineLifecycle, DisposeIsHarmlessWhenRepeatedOrNeverStarted) {
    EngineFixture f;
    awaitTask(f.engine.dispose());
    f.initialize();
    for (int i = 0; i < 3; ++i) awaitTask(f.engine.dispose());
    EXPECT_EQ(f.client->lines("client.deinit").size(), 1);
    EXPECT_EQ(f.session->log().count("session.deactivate"), 4);
    EXPECT_EQ(f.session->log().count("stopSpeaking"), 4);
    EXPECT_FALSE(f.session->hasOnInterruption());
}

// With loads held by the latch, dispose must wait for initialize instead of deinitializing under
// it. After the latch opens, initialize finishes or throws, and only then does dispose run.
// client.deinit is followed only by the two session lines, and all five tone loads were attempted.
TEST(SoLoudAudioEngineLifecycle, DisposeWaitsForAnInitializeInProgressWhetherItSucceedsOrFails) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "initialize fails" : "initialize succeeds");
        EngineFixture f;
        if (fails) f.client->failingLoads["generated://cue/high_pulse.wav"] = "broken tone";
        f.client->loadLatch.close();
        auto initializing = f.engine.initialize();
        auto disposing = f.engine.dispose();
        EXPECT_TRUE(f.engine.isInitialized());
        EXPECT_TRUE(f.client->lines("client.deinit").isEmpty());

        f.client->loadLatch.open();
        if (fails) {
            EXPECT_THROW(awaitTask(std::move(initializing)), IoError);
        } else {
            awaitTask(std::move(initializing));
        }
        awaitTask(std::move(disposing));
        EXPECT_FALSE(f.engine.isInitialized());
        // Every load of the first life finished before the player was shut down.
        EXPECT_EQ(f.log->indexOf("client.deinit"), f.log->size() - 3);
        EXPECT_EQ(f.log->filter("loadBytes").size(), 5);
    }
}

// A kit load still in flight when dispose runs must not store its sounds. The next initialize then
// logs exactly a first life, with nothing left over from the dropped load.
TEST(SoLoudAudioEngineLifecycle, LoadFinishingAfterDisposeIsDropped) {
    EngineFixture f;
    f.client->failingLoads[assetPath(ClickSoundSet::mightyKit, ClickSoundVariant::accentHigh)] = "later";
    EXPECT_THROW(f.initialize(), IoError);
    f.client->failingLoads.clear();

    f.client->loadLatch.close();
    auto loading = f.engine.loadClickSoundSet(ClickSoundSet::mightyKit);
    awaitTask(f.engine.dispose());
    f.client->loadLatch.open();
    awaitTask(std::move(loading));
    EXPECT_FALSE(f.engine.isClickSoundSetLoaded(ClickSoundSet::mightyKit));

    f.takeLog();
    f.initialize();
    EXPECT_EQ(f.takeLog(), expectedFirstLife());
}

// Before initialize, playing, stopping, loading and listing voices call nothing, and selecting a
// kit is ignored, so tock stays current. Only speakCue and prepareLinkedAudioPlayback raise.
TEST(SoLoudAudioEngineWhileStopped, EveryOperationIsSilentOrRaisesNotInitialized) {
    EngineFixture f;
    f.engine.selectClickSoundSet(ClickSoundSet::hype);
    EXPECT_EQ(f.engine.currentClickSoundSet(), ClickSoundSet::tock);
    f.engine.playClick(AccentLevel::high);
    f.engine.playSubdivisionClick();
    for (AudioCueType type : enumValues<AudioCueType>())
        awaitTask(f.engine.playCue(AudioCue{.type = type}));  // a voice cue without text too
    awaitTask(f.engine.stop());
    awaitTask(f.engine.loadClickSoundSet(ClickSoundSet::blip));
    awaitTask(f.engine.preloadLinkedAudio("/music/song.wav"));
    awaitTask(f.engine.playLinkedAudio("/music/song.wav", microseconds(0), 1.0));
    EXPECT_TRUE(awaitTask(f.engine.getAvailableVoices()).empty());
    EXPECT_TRUE(f.log->isEmpty());

    // The running check comes before the text check.
    expectError<StateError>([&] { awaitTask(f.engine.speakCue("   ", std::nullopt)); },
                            "Audio engine is not initialized.");
    expectError<StateError>(
        [&] { awaitTask(f.engine.prepareLinkedAudioPlayback("/music/song.wav", microseconds(0), 1.0)); },
        "Audio engine is not initialized.");
}

// Each accent plays its kit sound at that variant's channel volume and at the given clock time;
// mute plays nothing, and the subdivision click has no scheduled time.
TEST(SoLoudAudioEngineClicks, AccentsPlayTheirKitSoundAtTheirChannelVolume) {
    struct Case {
        AccentLevel accent;
        std::optional<ClickSoundVariant> variant;
    };
    EngineFixture f;
    f.initialize();
    f.engine.selectClickSoundSet(ClickSoundSet::drumKit);
    f.engine.setClickChannelVolume(ClickSoundVariant::accentHigh, 0.9);
    f.engine.setClickChannelVolume(ClickSoundVariant::accentLow, 0.7);
    f.engine.setClickChannelVolume(ClickSoundVariant::normal, 0.8);
    for (auto c : std::vector<Case>{{AccentLevel::high, ClickSoundVariant::accentHigh},
                                    {AccentLevel::normal, ClickSoundVariant::normal},
                                    {AccentLevel::low, ClickSoundVariant::accentLow},
                                    {AccentLevel::mute, std::nullopt}}) {
        SCOPED_TRACE(enumText(c.accent).toStdString());
        f.takeLog();
        f.engine.playClick(c.accent, AudioClockTime(1'234'567));
        if (!c.variant) {
            EXPECT_TRUE(f.client->plays.empty());
            continue;
        }
        ASSERT_EQ(f.client->plays.size(), 1u);
        const auto& play = f.client->plays.back();
        EXPECT_EQ(play.source, assetPath(ClickSoundSet::drumKit, *c.variant));
        EXPECT_DOUBLE_EQ(play.volume, f.engine.clickChannelVolumes().volumeFor(*c.variant));
        EXPECT_FALSE(play.paused);
        EXPECT_EQ(play.at, AudioClockTime(1'234'567));
    }
    f.takeLog();
    f.engine.playSubdivisionClick();
    ASSERT_EQ(f.client->plays.size(), 1u);
    EXPECT_EQ(f.lastPlayed(), assetPath(ClickSoundSet::drumKit, ClickSoundVariant::subdivision));
    EXPECT_EQ(f.client->plays.back().at, std::nullopt);
}

// A zero channel volume skips the play entirely instead of playing at 0; -3 clamps to 0 and is
// skipped too.
TEST(SoLoudAudioEngineClicks, ZeroChannelVolumeSilencesOnlyThatSound) {
    EngineFixture f;
    f.initialize();
    f.engine.setClickChannelVolume(ClickSoundVariant::accentHigh, 0.0);
    f.engine.setClickChannelVolume(ClickSoundVariant::subdivision, -3.0);  // clamped to 0
    f.engine.playClick(AccentLevel::high);
    f.engine.playSubdivisionClick();
    EXPECT_TRUE(f.client->plays.empty());
    f.engine.playClick(AccentLevel::normal);
    f.engine.playClick(AccentLevel::low);
    EXPECT_EQ(f.client->plays.size(), 2u);
}

// NaN becomes 0 and infinity 1; the master volume reaches the client as the same clamped value.
TEST(SoLoudAudioEngineClicks, VolumesAreClampedToUnitRange) {
    struct Case { double given, kept; };
    EngineFixture f;
    f.initialize();
    for (auto c : std::vector<Case>{{1.7, 1.0}, {-0.2, 0.0}, {0.35, 0.35}, {std::nan(""), 0.0},
                                    {std::numeric_limits<double>::infinity(), 1.0}}) {
        SCOPED_TRACE(c.given);
        f.engine.setMasterVolume(c.given);
        EXPECT_DOUBLE_EQ(f.engine.masterVolume(), c.kept);
        EXPECT_DOUBLE_EQ(*f.client->globalVolume, c.kept);
        f.engine.setClickChannelVolume(ClickSoundVariant::normal, c.given);
        EXPECT_DOUBLE_EQ(f.engine.clickChannelVolumes().volumeFor(ClickSoundVariant::normal), c.kept);
    }
}

// A failed tock asset leaves the default kit unloaded: a beat raises StateError, while subdivision
// and mute clicks stay silent without raising.
TEST(SoLoudAudioEngineClicks, MissingCurrentKitIsAStateErrorForBeatsOnly) {
    EngineFixture f;
    f.client->failingLoads[assetPath(ClickSoundSet::tock, ClickSoundVariant::accentLow)] = "broken";
    EXPECT_THROW(f.initialize(), IoError);
    expectError<StateError>([&] { f.engine.playClick(AccentLevel::normal); },
                            "Click sound set ClickSoundSet.tock is not loaded.");
    f.engine.playSubdivisionClick();
    f.engine.playClick(AccentLevel::mute);
    EXPECT_TRUE(f.client->plays.empty());
}

// A failed play is logged as a warning with a stack trace and not rethrown.
TEST(SoLoudAudioEngineClicks, FailedStartIsLoggedAndSwallowed) {
    EngineFixture f;
    f.initialize();
    f.client->playError = "every voice is busy";
    CapturingLogSink logs;
    f.engine.playClick(AccentLevel::high);
    f.engine.playSubdivisionClick();
    EXPECT_EQ(logs.lines(), (QStringList{"WARNING [SoLoudAudioEngine] Failed to play click.\n  Error: every voice is busy",
                                         "WARNING [SoLoudAudioEngine] Failed to play subdivision click.\n  Error: every voice is busy"}));
    for (const auto& record : logs.records()) EXPECT_TRUE(record.stackTrace && !record.stackTrace->isEmpty());
}

// volumePercent / 100, clamped to [0, 1]: 150 gives 1.0, -5 gives 0.0, 25 gives 0.25.
TEST(SoLoudAudioEngineCues, ToneCuesPlayTheirToneAtTheCueVolume) {
    struct Case { AudioCueType type; int percent; double volume; };
    EngineFixture f;
    f.initialize();
    for (auto c : std::vector<Case>{{AudioCueType::intervalSignal, 80, 0.8}, {AudioCueType::maxSignal, 150, 1.0},
                                    {AudioCueType::lowPulse, -5, 0.0}, {AudioCueType::midPulse, 100, 1.0},
                                    {AudioCueType::highPulse, 25, 0.25}}) {
        SCOPED_TRACE(enumText(c.type).toStdString());
        f.takeLog();
        awaitTask(f.engine.playCue(AudioCue{.type = c.type, .volumePercent = c.percent}, AudioClockTime(500)));
        ASSERT_EQ(f.client->plays.size(), 1u);
        EXPECT_EQ(f.lastPlayed(), AudioCueToneLibrary::specFor(c.type)->assetKey);
        EXPECT_DOUBLE_EQ(f.client->plays.back().volume, c.volume);
        EXPECT_EQ(f.client->plays.back().at, AudioClockTime(500));
    }
}

// A voice cue becomes a speak call with its text and voice, with no volume in the line. A file cue
// becomes playFile at offset 0, volume 0.4 and the given time.
TEST(SoLoudAudioEngineCues, VoiceAndFileCuesGoToTheirCompanions) {
    EngineFixture f;
    f.initialize();
    f.takeLog();
    awaitTask(f.engine.playCue(AudioCue{.type = AudioCueType::voice, .voiceText = "Chorus", .voiceIdentifier = "v1",
                                             .volumePercent = 10}));
    awaitTask(f.engine.playCue(
        AudioCue{.type = AudioCueType::customFile, .customFilePath = "/cues/horn.wav", .volumePercent = 40},
        AudioClockTime(7000)));
    EXPECT_EQ(f.takeLog(), (QStringList{"speak Chorus voice=v1", "playFile /cues/horn.wav offset=0 volume=0.4 at=7000"}));
}

// Whitespace-only text counts as empty; the message shows the given value, or "null" when none was
// given.
TEST(SoLoudAudioEngineCues, VoiceAndFileCuesWithoutContentAreArgumentErrors) {
    struct Case { AudioCue cue; QString text; };
    EngineFixture f;
    f.initialize();
    for (const auto& c : std::vector<Case>{
             {AudioCue{.type = AudioCueType::voice, .voiceText = "  \t"},
              "cue.voiceText: voice cues require non-empty text (value:   \t)"},
             {AudioCue{.type = AudioCueType::voice}, "cue.voiceText: voice cues require non-empty text (value: null)"},
             {AudioCue{.type = AudioCueType::customFile, .customFilePath = ""},
              "cue.customFilePath: custom file cues require a file path (value: )"},
             {AudioCue{.type = AudioCueType::customFile},
              "cue.customFilePath: custom file cues require a file path (value: null)"}}) {
        SCOPED_TRACE(c.text.toStdString());
        expectError<ArgumentError>([&] { awaitTask(f.engine.playCue(c.cue)); }, c.text);
    }
}

// stop halts voices of every kit sound, not only the selected kit's, and of every tone, then
// linked files and speech. The engine stays initialized with its kit unchanged.
TEST(SoLoudAudioEngineStop, StopsEveryClickToneFileAndSpeechAndStaysInitialized) {
    EngineFixture f;
    f.initialize();
    f.engine.selectClickSoundSet(ClickSoundSet::metalKit);
    f.takeLog();
    awaitTask(f.engine.stop());

    QStringList expected;
    for (ClickSoundSet set : enumValues<ClickSoundSet>())
        for (ClickSoundVariant variant : enumValues<ClickSoundVariant>())
            expected.append(QStringLiteral("stopSourceVoices ") + assetPath(set, variant));
    for (AudioCueType type : enumValues<AudioCueType>())
        if (auto spec = AudioCueToneLibrary::specFor(type)) expected.append(QStringLiteral("stopSourceVoices ") + spec->assetKey);
    expected << "files.stopAll" << "stopSpeaking";
    EXPECT_EQ(f.takeLog(), expected);
    EXPECT_TRUE(f.engine.isInitialized());
    EXPECT_EQ(f.engine.currentClickSoundSet(), ClickSoundSet::metalKit);
}

TEST(SoLoudAudioEngineForwarding, FileAndVoiceOperationsReachTheirCompanionsWhileRunning) {
    EngineFixture f;
    f.initialize();
    f.takeLog();
    awaitTask(f.engine.preloadLinkedAudio("/a.wav"));
    // The log shows the companion receiving offset 0 and volume 1 for the given -500000 µs and
    // 1.5.
    awaitTask(f.engine.playLinkedAudio("/a.wav", microseconds(-500'000), 1.5));
    const auto handle = awaitTask(f.engine.prepareLinkedAudioPlayback("/b.wav", microseconds(2'000'000), 0.5));
    awaitTask(f.engine.playPreparedLinkedAudio(handle, AudioClockTime(9)));
    awaitTask(f.engine.releasePreparedLinkedAudio(handle));
    EXPECT_EQ(awaitTask(f.engine.getAvailableVoices()).size(), 1u);
    EXPECT_EQ(f.takeLog(), (QStringList{"preload /a.wav", "playFile /a.wav offset=0 volume=1 at=now",
                                        "prepare /b.wav offset=2000000 volume=0.5", "playPrepared linked-audio::/b.wav",
                                        "release linked-audio::/b.wav", "getAvailableVoices"}));
    // audioClockNow reads the client's clock.
    f.client->clock = AudioClockTime(42);
    EXPECT_EQ(f.engine.audioClockNow(), AudioClockTime(42));
}

// An engine that could neither speak nor play files is never made by accident: every part is
// named at construction, and a missing one is refused.
static_assert(!std::is_default_constructible_v<SoLoudAudioEngine>);
// There is no two-argument constructor, so companions cannot be left out at compile time.
static_assert(!std::is_constructible_v<SoLoudAudioEngine, std::shared_ptr<AudioPlaybackSession>,
                                       std::shared_ptr<SoLoudClient>>);

TEST(SoLoudAudioEngineForwarding, AnEngineMissingAPartIsRefusedNamingIt) {
    struct Case {
        bool session, client, voicePrompts, linkedAudio;
        const char* error;
    };
    // Each case leaves out one part; the ArgumentError names that part.
    for (const auto& c : {Case{false, true, true, true, "session: must be given (value: none)"},
                          Case{true, false, true, true, "client: must be given (value: none)"},
                          Case{true, true, false, true, "companions.voicePrompts: must be given (value: none)"},
                          Case{true, true, true, false, "companions.linkedAudio: must be given (value: none)"}}) {
        SCOPED_TRACE(c.error);
        auto companions = recordingCompanions();
        // Resetting a companion pointer makes it null, which the constructor must refuse.
        if (!c.voicePrompts) companions.voicePrompts.reset();
        if (!c.linkedAudio) companions.linkedAudio.reset();
        try {
            SoLoudAudioEngine engine(c.session ? std::make_shared<FakeAudioPlaybackSession>() : nullptr,
                                     c.client ? std::make_shared<FakeSoLoudClient>() : nullptr, std::move(companions));
            ADD_FAILURE() << "made";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.text(), c.error);
        }
    }
}
