#pragma once

#include "core/preferences/json_preferences_store.h"
#include "support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace orvanta::testing {

// A preferences folder of its own; every store() is a fresh store over it, as after a restart.
class PreferencesFolder {
public:
    std::shared_ptr<JsonPreferencesStore> store() const { return std::make_shared<JsonPreferencesStore>(dir_.path()); }
    QString filePath() const { return dir_.filePath(JsonPreferencesStore::fileName()); }
    QString path() const { return dir_.path(); }

    void writeRaw(const QByteArray& bytes) const {
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readRaw() const {
        QFile file(filePath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

private:
    TempDir dir_;
};

}  // namespace orvanta::testing
