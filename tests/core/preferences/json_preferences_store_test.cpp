/*
 * Tests the JSON-file preferences store through the PreferencesFolder fixture, where each store()
 * call opens a fresh store over the same folder, so a second store sees only what the first wrote
 * to disk. Setters change the store's values, and the tasks from save() or flush() are awaited
 * before the file is read back. The cases cover typed round trips, refusal of mismatched JSON
 * types, recovery from an unreadable file, bursts of overlapping saves, saves still outstanding
 * when the store is destroyed, and a failed write.
 */
#include "core/preferences/json_preferences_store.h"

#include "core/errors/orvanta_error.h"
#include "support/await_task.h"
#include "preferences_fixture.h"

#include <QCoro/QCoroTask>
#include <QDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace orvanta {
namespace {

using testing::PreferencesFolder;

// The inner block ends the first store before the second is opened, so every read below comes from
// the saved file.
TEST(JsonPreferencesStore, KeepsEachValuesTypeAcrossARestart) {
    PreferencesFolder folder;
    {
        auto store = folder.store();
        store->setInt(QStringLiteral("count"), 120);
        // Five billion does not fit a 32-bit int, so it is read back with getInt64.
        store->setInt(QStringLiteral("big"), 5'000'000'000LL);
        store->setBool(QStringLiteral("on"), true);
        store->setString(QStringLiteral("name"), QStringLiteral("Grüße"));
        store->setString(QStringLiteral("gone"), QStringLiteral("x"));
        // Setting and then removing before the save checks that a removed key is left out of the
        // file and reads as nullopt, like a key that was never set.
        store->remove(QStringLiteral("gone"));
        testing::awaitTask(store->save());
    }
    auto store = folder.store();
    EXPECT_EQ(store->getInt(QStringLiteral("count")), 120);
    EXPECT_EQ(store->getInt64(QStringLiteral("big")), 5'000'000'000LL);
    EXPECT_EQ(store->getBool(QStringLiteral("on")), true);
    EXPECT_EQ(store->getString(QStringLiteral("name")), QStringLiteral("Grüße"));
    EXPECT_EQ(store->getString(QStringLiteral("gone")), std::nullopt);
    EXPECT_EQ(store->getInt(QStringLiteral("missing")), std::nullopt);
}

TEST(JsonPreferencesStore, RefusesAValueOfAnotherTypeUnderAKey) {
    PreferencesFolder folder;
    // Each key holds a JSON value of the wrong kind for the getter used below: a string for an
    // integer, a real for an integer, an integer too large for getInt, a number for a bool, and a
    // bool for a string.
    folder.writeRaw(R"({"text": "120", "real": 120.0, "huge": 1099511627776, "flag": 1, "number": true})");
    auto store = folder.store();
    EXPECT_THROW(store->getInt(QStringLiteral("text")), FormatError);
    EXPECT_THROW(store->getInt(QStringLiteral("real")), FormatError);
    EXPECT_THROW(store->getInt(QStringLiteral("huge")), FormatError);
    // getInt64 accepts the same large value that getInt refuses.
    EXPECT_EQ(store->getInt64(QStringLiteral("huge")), 1099511627776LL);
    EXPECT_THROW(store->getBool(QStringLiteral("flag")), FormatError);
    EXPECT_THROW(store->getString(QStringLiteral("number")), FormatError);
    // Checks the error text of the first refused read; if nothing were thrown the catch would be
    // skipped, but the earlier EXPECT_THROW already fails in that case.
    try {
        store->getInt(QStringLiteral("text"));
    } catch (const FormatError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Preference \"text\" must be an integer."));
    }
}

TEST(JsonPreferencesStore, AnUnreadableFileFailsEveryReadAndIsMovedAsideByTheNextSave) {
    for (const QByteArray raw : {QByteArray("{not json"), QByteArray("[1, 2]"), QByteArray("{\"a\": \"\xff\"}")}) {
        SCOPED_TRACE(raw.toStdString());
        PreferencesFolder folder;
        folder.writeRaw(raw);
        auto store = folder.store();
        // The read is repeated to show that the failure persists after the first error.
        EXPECT_THROW(store->getInt(QStringLiteral("a")), FormatError);
        EXPECT_THROW(store->getInt(QStringLiteral("a")), FormatError);

        store->setInt(QStringLiteral("a"), 7);
        testing::awaitTask(store->save());
        // The save must keep the old bytes under exactly one name matching this pattern and write
        // a new file that a fresh store then reads.
        const auto aside = QDir(folder.path()).entryList({QStringLiteral("preferences.json.unreadable-*")});
        ASSERT_EQ(aside.size(), 1);
        QFile old(QDir(folder.path()).filePath(aside.front()));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), raw);
        EXPECT_EQ(folder.store()->getInt(QStringLiteral("a")), 7);
    }
}

TEST(JsonPreferencesStore, SavesInQuickSuccessionAllCompleteAndTheNewestStateWins) {
    PreferencesFolder folder;
    auto store = folder.store();
    std::vector<QCoro::Task<void>> saves;
    // Twenty saves are requested without awaiting any, so they overlap; each must still complete,
    // and the file must end with the last value, 20.
    for (int value = 1; value <= 20; ++value) {
        store->setInt(QStringLiteral("volume"), value);
        saves.push_back(store->save());
    }
    for (auto& save : saves) testing::awaitTask(std::move(save));
    EXPECT_EQ(folder.store()->getInt(QStringLiteral("volume")), 20);
}

// Shut-down destroys the store right after the last change's save was asked for: that save is
// written and completes, whatever was still being written or waiting.
TEST(JsonPreferencesStore, TheLastOfABurstOfSavesIsOnDiskOnceTheStoreIsDestroyedAndEverySaveCompletes) {
    // Burst sizes of one, two and five cover a single save, one save behind another, and several
    // queued; the expected value is 11 times the burst, e.g. 55 for five.
    for (const int burst : {1, 2, 5}) {
        SCOPED_TRACE(burst);
        PreferencesFolder folder;
        std::vector<QCoro::Task<void>> saves;
        {
            auto store = folder.store();
            for (int i = 1; i <= burst; ++i) {
                store->setInt(QStringLiteral("volume"), 11 * i);
                saves.push_back(store->save());
            }
        }
        // The tasks are awaited only after the store has been destroyed, so their completion
        // cannot depend on the store still existing.
        for (auto& save : saves) EXPECT_NO_THROW(testing::awaitTask(std::move(save)));
        EXPECT_EQ(folder.store()->getInt(QStringLiteral("volume")), 11 * burst);
    }
}

TEST(JsonPreferencesStore, FlushCompletesOnceEverySaveAskedForIsOnDisk) {
    PreferencesFolder folder;
    auto store = folder.store();
    // With no save outstanding, flush completes at once.
    testing::awaitTask(store->flush());  // nothing outstanding
    std::vector<QCoro::Task<void>> saves;
    for (int value : {11, 22, 33}) {
        store->setInt(QStringLiteral("volume"), value);
        saves.push_back(store->save());
    }
    testing::awaitTask(store->flush());
    EXPECT_EQ(folder.store()->getInt(QStringLiteral("volume")), 33);
    // The saves are still awaited, so none of their tasks is left unfinished when the test ends.
    for (auto& save : saves) testing::awaitTask(std::move(save));
}

TEST(JsonPreferencesStore, AFailedWriteFailsTheSaveAndKeepsTheValuesForTheNextOne) {
    // A plain file at the folder path makes the write fail, giving the IoError that the save is
    // expected to raise.
    testing::TempDir dir;
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    {
        QFile file(blocked);  // a file where the folder should be
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    JsonPreferencesStore store(blocked);
    store.setInt(QStringLiteral("a"), 1);
    EXPECT_THROW(testing::awaitTask(store.save()), IoError);
    // The value set before the failed save stays readable in memory, so a later save can still
    // write it.
    EXPECT_EQ(store.getInt(QStringLiteral("a")), 1);
}

}  // namespace
}  // namespace orvanta
