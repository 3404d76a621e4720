#pragma once

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

namespace orvanta::testing {

// A temporary folder removed with its contents at the end of a test.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Runs the UI loop until condition holds or timeout passes; returns whether it held.
bool runLoopUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// Runs the UI loop for the given time.
void runLoopFor(std::chrono::milliseconds duration);

}  // namespace orvanta::testing
