#pragma once

#include "core/async/stream.h"
#include "core/export/i_export_engine.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <memory>
#include <vector>

namespace orvanta::testing {

// One scripted export run: the test pushes its progress, error and end. Like the engine's own
// runs, dropping the listener cancels it; cancel() completes at once unless holdCancel is set,
// then when releaseCancel() is called.
class ScriptedExportRun final : public ExportRun::Driver {
public:
    Stream<double> progress() const override;
    QCoro::Task<void> cancel() override;
    bool isFinished() const override { return finished; }

    void emitProgress(double value) { controller_.add(value); }
    void fail(std::exception_ptr error) {
        controller_.addError(error);
        controller_.close();
        finished = true;
    }
    void end() {
        controller_.close();
        finished = true;
    }
    void releaseCancel();

    bool listened = false;
    bool cancelled = false;
    bool finished = false;
    bool holdCancel = false;

private:
    StreamController<double> controller_;
    std::shared_ptr<QPromise<void>> cancelDone_;
};

// Hands out one scripted run per export call and records the call.
class FakeExportEngine final : public IExportEngine {
public:
    struct Call {
        ExportSource source;
        ExportContentOptions options;
        ExportMp3Layout layout;
        QString outputPath;
        std::function<void(const QStringList&)> onWarnings;
        std::shared_ptr<ScriptedExportRun> run;
    };

    ExportRun exportToMp3(ExportSource source, ExportContentOptions options, ExportMp3Layout layout,
                          QString outputPath, std::function<void(const QStringList&)> onWarnings) override;

    std::vector<Call> calls;
    bool holdCancel = false;  // given to every new run
};

}  // namespace orvanta::testing
