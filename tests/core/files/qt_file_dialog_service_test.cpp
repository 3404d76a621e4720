// The Qt dialogs need a GUI application and a window, so this test has its own main.
#include "core/files/qt_file_dialog_service.h"

#include "support/await_task.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

class QtFileDialogServiceTest : public ::testing::Test {
protected:
    QQmlEngine engine;
    QQuickWindow window;
    QPointer<QObject> dialog;
    QtFileDialogService service{engine, [this] { return &window; }, [this](QObject* d) { dialog = d; }};
};

TEST_F(QtFileDialogServiceTest, OpenReturnsAtOnceAndGivesTheAcceptedLocalFile) {
    auto task = service.openAudioFile({"Select audio file", {"mp3", "wav"}});
    // The call came back with the dialog open: no nested loop waits for the user.
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(dialog->property("title").toString(), "Select audio file");
    EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{"Audio files (*.mp3 *.wav)"});

    QTemporaryDir folder;
    const QString picked = folder.filePath("take 1.wav");
    QFile file(picked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(picked));
    // The platform's dialog answers with its accepted signal (how it chose is its own business).
    QTimer::singleShot(0, dialog.data(), [d = dialog] { QMetaObject::invokeMethod(d.data(), "accepted"); });
    const std::optional<ChosenFile> chosen = testing::awaitTask(std::move(task));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, std::optional<QString>(picked));
    EXPECT_EQ(chosen->name, "take 1.wav");
}

TEST_F(QtFileDialogServiceTest, RejectedSaveDialogGivesNothing) {
    auto task = service.saveFile({"Save Export", "Song.mp3", {"mp3"}, "mp3"});
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->property("defaultSuffix").toString(), "mp3");
    EXPECT_TRUE(dialog->property("selectedFile").toUrl().toLocalFile().endsWith("/Song.mp3"));
    QTimer::singleShot(0, dialog.data(), [d = dialog] { QMetaObject::invokeMethod(d.data(), "rejected"); });
    EXPECT_EQ(testing::awaitTask(std::move(task)), std::nullopt);
}

}  // namespace
}  // namespace orvanta

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
