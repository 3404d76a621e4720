#pragma once

#include "screen_session.h"

#include "support/temp_dir.h"

#include <QDirIterator>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <string>

namespace orvanta::testing {

// A test that drives the real application: started on a private Xvfb display with a home folder of
// its own, and a session that takes shots and works pointer and keys. Skipped where Xvfb or xdotool
// is missing.
class DrivenAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
        ASSERT_TRUE(xvfb.started()) << "Xvfb did not start";
        app.start();
    }

    // The application's console output so far, for failure messages.
    std::string failure() { return app.output().toStdString(); }

    // The first file called `name` anywhere under the home folder, or an empty text.
    QString findInHome(const QString& name) const {
        QDirIterator files(home.path(), {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        return files.hasNext() ? files.next() : QString();
    }

    XvfbServer xvfb;
    TempDir home;
    AppProcess app{xvfb.display(), home.path()};
    TempDir shots;
    ScreenSession session{xvfb.display(), shots.filePath(QStringLiteral("poll.png"))};
};

}  // namespace orvanta::testing
