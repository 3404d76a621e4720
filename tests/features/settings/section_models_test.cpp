/*
 * Tests the audio device and About section models against hand-driven fakes. A device service can
 * hold its listing on a promise and make a select throw; a launcher records the addresses it is
 * asked to open; an HTTP client returns a settable body. The device tests check the loading flag,
 * the selected key and index, the error text, and that the after-select callback runs even once
 * the model is gone. The About tests cover the version text and the results for an update found,
 * up to date, a malformed feed, a failing client and an unsafe download address.
 */
#include "features/settings/about_section_model.h"
#include "features/settings/audio_device_section_model.h"

#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/updates/url_launcher.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QPromise>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <variant>

using namespace orvanta;
using orvanta::testing::awaitTask;

namespace {

void turnLoop() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Lists the scripted devices when released; switches to whatever it is asked for unless refused.
class ScriptedDevices final : public IAudioDeviceService {
public:
    // The system default comes first, then device "2", so index 1 is key "2".
    std::vector<AudioOutputDevice> list{AudioOutputDevice::systemDefault(), {QString("2"), "USB", false}};
    std::optional<QString> current;
    // A held listing waits on a future released by release(); a signal with a private tag
    // argument would do too, but awaiting one binds a null reference.
    std::optional<QPromise<void>> gate;
    bool holdList = false;
    int listCalls = 0;

    QCoro::Task<std::vector<AudioOutputDevice>> listDevices() override {
        ++listCalls;
        if (holdList) {
            // Each held listing makes a fresh promise and release() finishes only the latest one,
            // so a test needs one release per held listing.
            gate.emplace();
            gate->start();
            auto held = gate->future();
            co_await held;
        }
        auto copy = list;  // returning the member itself would move from it
        co_return copy;
    }
    bool failSelect = false;
    QCoro::Task<std::optional<QString>> selectDevice(std::optional<QString> id) override {
        if (failSelect) {
            // After a failed select no device is in force, so currentDeviceId reports none.
            current.reset();
            throw IoError("No audio output could be opened.");
        }
        current = id;
        auto inForce = current;
        co_return inForce;
    }
    std::optional<QString> currentDeviceId() const override { return current; }
    void release() {
        if (gate) gate->finish();
    }
};

class RecordingLauncher final : public UrlLauncher {
public:
    QStringList opened;
    bool canOpen(const QString& address) const override { return isOpenableHttpsAddress(address); }
    QCoro::Task<bool> open(QString address) override {
        opened << address;
        co_return true;
    }
};

class ScriptedHttp final : public HttpClient {
public:
    explicit ScriptedHttp(QByteArray body) : body_(std::move(body)) {}
    QCoro::Task<QByteArray> get(QUrl) override {
        // The copy is taken per call, so the member body is never moved out.
        auto copy = body_;
        co_return copy;
    }

private:
    QByteArray body_;
};

// These are the version, build number, home page and manifest URL; the version text joins the
// first two as "1.2.3 (45)".
AboutBuildInfo build() {
    return {"1.2.3", "45", "https://example.invalid/orvanta", QUrl("https://example.invalid/latest.json")};
}

const QByteArray newer =
    R"({"version":"v2.0.0","release_notes":"n","platforms":{"windows":{"download_url":"https://example.invalid/o.exe"}}})";

}  // namespace

TEST(AudioDeviceSection, LoadsListsAndKeepsTheKeyTheServiceReturns) {
    ScriptedDevices service;
    service.current = QString("9");  // unplugged: no longer listed
    service.holdList = true;
    int afterSelect = 0;
    AudioDeviceSectionModel section(service, [&] { ++afterSelect; });
    // Before the listing finishes, the key is what the service reports as in force, even though
    // that device is not listed.
    EXPECT_EQ(section.selectedKey(), "9");
    EXPECT_TRUE(section.loading());
    service.release();
    turnLoop();
    EXPECT_FALSE(section.loading());
    ASSERT_EQ(section.devices().size(), 2);
    EXPECT_EQ(section.currentIndex(), 0);  // the system default stands in for the unplugged device

    // refresh lists again and holds on a new promise, hence a second release.
    section.refresh();
    EXPECT_TRUE(section.loading());
    service.release();
    turnLoop();
    EXPECT_EQ(service.listCalls, 2);

    awaitTask(section.selectDevice(QString("2")));
    EXPECT_EQ(section.selectedKey(), "2");
    EXPECT_EQ(section.currentIndex(), 1);
    // std::nullopt selects the system default, shown under the key "system-default".
    awaitTask(section.selectDevice(std::nullopt));
    EXPECT_EQ(section.selectedKey(), "system-default");
    EXPECT_EQ(afterSelect, 2);

    // A switch that leaves no output: its text shows, the key follows what the service reports.
    awaitTask(section.selectDevice(QString("2")));
    service.failSelect = true;
    // awaitTask returns normally here, so the model catches the thrown IoError and shows its text;
    // the key follows currentDeviceId, which the failure reset to none.
    awaitTask(section.selectDevice(std::nullopt));
    EXPECT_EQ(section.selectedKey(), "system-default");
    EXPECT_EQ(section.errorText(), "No audio output could be opened.");
    // Four selects so far, the failed one included: the callback runs whether or not the switch
    // worked.
    EXPECT_EQ(afterSelect, 4);
}

TEST(AudioDeviceSection, WorkEndingAfterTheSectionIsGoneChangesNothing) {
    ScriptedDevices service;
    service.holdList = true;
    int afterSelect = 0;
    auto* section = new AudioDeviceSectionModel(service, [&] { ++afterSelect; });
    // The listing started at construction is still held when the section is deleted; releasing it
    // afterwards checks that late completions change nothing.
    auto selecting = section->selectDevice(QString("2"));
    delete section;
    service.release();
    turnLoop();
    awaitTask(std::move(selecting));
    EXPECT_EQ(afterSelect, 1);  // the engine still gets its handler back
}

TEST(AboutSection, ShowsTheVersionOnALaterTurnAndReportsEachCheckOutcome) {
    RecordingLauncher launcher;
    QByteArray body = newer;
    // The client factory runs for each check and copies body at that moment, so reassigning body
    // between checks changes what the next check reads.
    AboutSectionModel about(build(), true, launcher, [&] { return std::make_unique<ScriptedHttp>(body); });
    // The version text stays empty until the event loop turns.
    EXPECT_EQ(about.versionText(), "");
    turnLoop();
    EXPECT_EQ(about.versionText(), "1.2.3 (45)");
    EXPECT_TRUE(about.offersUpdateCheck());

    awaitTask(about.runUpdateCheck());
    // v2.0.0 counts as newer than 1.2.3 despite its leading v, and the text keeps the feed's
    // spelling.
    EXPECT_EQ(about.resultText(), "Update available: v2.0.0");
    EXPECT_EQ(about.downloadUrl(), "https://example.invalid/o.exe");
    EXPECT_FALSE(about.checking());
    about.openDownload();
    about.openHomePage();
    turnLoop();
    // Both addresses are recorded in call order once the loop turns.
    EXPECT_EQ(launcher.opened, (QStringList{"https://example.invalid/o.exe", "https://example.invalid/orvanta"}));

    body = R"({"version":"1.0.0","release_notes":"n","platforms":{}})";
    awaitTask(about.runUpdateCheck());
    EXPECT_EQ(about.resultText(), "Orvanta is up to date.");
    EXPECT_EQ(about.downloadUrl(), "");

    body = R"({"version":2,"release_notes":"n","platforms":{}})";
    // A non-string version makes runUpdateCheck throw ArgumentError, yet checking is reset and the
    // earlier result cleared.
    EXPECT_THROW(awaitTask(about.runUpdateCheck()), ArgumentError);
    EXPECT_EQ(about.resultText(), "");
    EXPECT_FALSE(about.checking());
}

TEST(AboutSection, OutsideFailuresShowCouldNotCheckAndUnsafeAddressesAreNeverOpened) {
    RecordingLauncher launcher;
    // A client factory that throws IoError is reported as a failed check and not rethrown, unlike
    // the ArgumentError above.
    AboutSectionModel failing(build(), true, launcher, []() -> std::unique_ptr<HttpClient> {
        throw IoError("no client");
    });
    awaitTask(failing.runUpdateCheck());
    EXPECT_EQ(failing.resultText(), "Could not check for updates.");

    const QByteArray unsafe =
        R"j({"version":"9.0.0","release_notes":"n","platforms":{"windows":{"download_url":"javascript:alert(1)"}}})j";
    // The feed's download address is not https, so openDownload must record nothing.
    AboutSectionModel about(build(), true, launcher, [&] { return std::make_unique<ScriptedHttp>(unsafe); });
    awaitTask(about.runUpdateCheck());
    about.openDownload();
    turnLoop();
    EXPECT_TRUE(launcher.opened.isEmpty());

    // With an empty home page and no manifest URL, there is no check to offer and no home page to
    // open.
    AboutSectionModel noFeed({"1.2.3", "45", "", QUrl()}, true, launcher, [] { return nullptr; });
    EXPECT_FALSE(noFeed.offersUpdateCheck());
    noFeed.checkForUpdates();
    noFeed.openHomePage();
    turnLoop();
    EXPECT_TRUE(launcher.opened.isEmpty());
    // Passing false as the second argument hides the check even though a manifest URL is set.
    AboutSectionModel mobile(build(), false, launcher, [] { return nullptr; });
    EXPECT_FALSE(mobile.offersUpdateCheck());
}
