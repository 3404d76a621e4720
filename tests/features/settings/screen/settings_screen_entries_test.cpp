/*
 * Checks the settings screen's wiring through the test registry. The controller provider yields
 * one shared controller whose restore clears the active editor song and setlist. The section
 * factory builds models parented to a caller's owner, which die with it and call the root handler
 * after a device switch. The update check factory takes its manifest address from the app info and
 * exists only when that address is set.
 */
#include "features/settings/about_section_model.h"
#include "features/settings/audio_device_section_model.h"
#include "features/settings/screen/settings_screen_controller_provider.h"
#include "features/settings/screen/settings_section_factory.h"

#include "app/state/active_editor_item.h"
#include "app/state/app_info.h"
#include "app/update_check.h"
#include "core/domain/song.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"
#include "support/local_http_server.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::testing::awaitTask;
using orvanta::testing::httpReply;
using orvanta::testing::LocalHttpServer;
using orvanta::testing::TestAppRegistry;

namespace {

// Five passes of the event loop let work queued by earlier passes run too, such as coroutines
// resumed by an earlier event.
void turnLoop() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Stands in for the root controller: counts the handler calls after device switches.
class InterruptionHandlerOwner : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    // The device section calls this after a switch; the test expects one call for its one select.
    Q_INVOKABLE void ensureInterruptionHandler() { ++calls; }
};

// A confirmation that always agrees, so importBackup goes on to restore.
QCoro::Task<bool> yes() { co_return true; }

}  // namespace

TEST(SettingsScreenEntries, ARestoreThroughTheEntryClearsBothActiveEditorItems) {
    TestAppRegistry app;
    auto& registry = app.registry();
    auto& controller = registry.read(settingsScreenControllerProvider);
    EXPECT_EQ(&controller, &registry.read(settingsScreenControllerProvider));  // one for the registry's life

    const QString path = app.folder() + "/backup.json";
    // The save reply decides where the export lands; the same file is then chosen for the import,
    // so the restore reads back the library that was just exported.
    app.fileDialogs->queueSaveReply(path);
    awaitTask(controller.exportBackup());
    ASSERT_EQ(controller.state().successMessage, QString("Backup exported successfully."));

    Song song;
    song.id = QStringLiteral("s1");
    song.title = QStringLiteral("Gone after the restore");
    registry.read(activeEditorSongProvider).set(song);
    app.fileDialogs->queueOpenReply(ChosenFile{path, QStringLiteral("backup.json")});
    awaitTask(controller.importBackup([] { return yes(); }));
    EXPECT_EQ(controller.state().successMessage, QString("Backup restored successfully."));
    EXPECT_FALSE(registry.read(activeEditorSongProvider).present());
    EXPECT_FALSE(registry.read(activeEditorSetlistProvider).present());
}

TEST(SettingsScreenEntries, SectionModelsBelongToTheirOwnerAndDeviceSwitchesRestoreTheHandler) {
    TestAppRegistry app;
    app.devices->setDeviceNames({QStringLiteral("USB Interface")});
    auto& factory = app.registry().read(settingsSectionFactoryProvider);
    EXPECT_EQ(factory.clickSoundSetLabels(),
              (QStringList{"Tock", "Blip", "Drum Kit", "Hype", "Metal Kit", "Mighty Kit"}));
    EXPECT_TRUE(factory.desktop());

    InterruptionHandlerOwner root;
    auto owner = std::make_unique<QObject>();
    // The section is parented to owner, and QPointer turns null once owner's deletion takes the
    // section with it, which the last checks rely on.
    QPointer<AudioDeviceSectionModel> devices = factory.audioDeviceSection(owner.get(), &root);
    turnLoop();
    // One scripted name gives two entries, so the list holds one entry beyond the service's names.
    ASSERT_EQ(devices->devices().size(), 2);
    devices->select(1);
    turnLoop();
    EXPECT_EQ(devices->selectedKey(), "1");
    EXPECT_EQ(root.calls, 1);

    QPointer<AboutSectionModel> about = factory.aboutSection(owner.get());
    owner.reset();
    EXPECT_TRUE(devices.isNull());
    EXPECT_TRUE(about.isNull());
}

TEST(UpdateCheckFactory, ChecksTheBuildsManifestAndIsEmptyWithoutOne) {
    const QByteArray manifest =
        R"({"version":"2.0.0","release_notes":"Faster.","platforms":{"windows":{"download_url":"https://example.invalid/o.exe"}}})";
    LocalHttpServer server([&](const QByteArray&) { return httpReply(200, manifest); });
    TestAppRegistry app(AppVariant::desktop, [&](RegistryOverrides& o) {
        o.set(appInfoProvider, AppInfo{"1.2.3", 45, "", server.url().toString()});
    });
    const UpdateCheckFactory factory = app.registry().read(updateCheckFactoryProvider);
    ASSERT_TRUE(factory);
    // The factory's argument is the running version compared against the feed: 1.2.3 sees 2.0.0 as
    // newer, while 2.0.0 sees no update.
    const auto update = awaitTask(factory("1.2.3")->checkForUpdate());
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(*update, (UpdateInfo{"2.0.0", "Faster.", "https://example.invalid/o.exe"}));
    EXPECT_FALSE(awaitTask(factory("2.0.0")->checkForUpdate()).has_value());
    // Each check fetches the feed again, so two checks make two requests.
    EXPECT_EQ(server.requests, 2);

    TestAppRegistry noFeed(AppVariant::desktop,
                           [](RegistryOverrides& o) { o.set(appInfoProvider, AppInfo{"1.2.3", 45, "", ""}); });
    // An empty manifest address leaves the factory empty rather than giving a checker that fails.
    EXPECT_FALSE(noFeed.registry().read(updateCheckFactoryProvider));
}

#include "settings_screen_entries_test.moc"
