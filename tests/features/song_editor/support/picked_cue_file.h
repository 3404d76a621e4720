#pragma once

#include "features/song_editor/dialogs/song_event_dialog_model.h"
#include "support/app/test_app_registry.h"
#include "support/await_task.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace orvanta::testing {

// Picks a small file of the test folder as the event dialog's custom cue file: the scripted
// open-file dialog answers with it and the pick copies it into storage. The copy's path.
inline QString pickCueFile(TestAppRegistry& app, SongEventDialogModel& model, const QString& name) {
    const QString source = QDir(app.folder()).filePath(name);
    QFile file(source);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();
    app.fileDialogs->queueOpenReply(ChosenFile{source, name});
    awaitTask(model.pickCustomFileNow());
    return model.customFilePath();
}

}  // namespace orvanta::testing
