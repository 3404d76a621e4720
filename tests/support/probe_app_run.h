#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace orvanta::testing {

// What one run of the real application under a probe root printed, and how it ended.
struct ProbeAppRun {
    QString output;
    std::optional<int> exitCode;  // none: it crashed or had to be killed
};

// Runs the application binary offscreen with `--root probeRoot`, its home and XDG folders under
// `home`, until it ends by itself or, once its output matches `terminateOn`, after a SIGTERM.
// Output is read as it comes, so the signal follows the matching line at once.
ProbeAppRun runProbeApp(const QString& binary, const QString& probeRoot, const QString& home,
                        const std::optional<QRegularExpression>& terminateOn = std::nullopt);

}  // namespace orvanta::testing
