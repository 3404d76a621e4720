/*
 * Implements the scripted run and the fake engine that hands those runs out. exportToMp3 records
 * every call together with a new run, which inherits the engine's holdCancel flag, and returns
 * that run as the ExportRun driver. The test then drives the run through the recorded call.
 * Listening to progress subscribes to the run's own stream. Dropping that subscription counts as a
 * cancel only while the run is unfinished.
 */
#include "fake_export_engine.h"

#include <QCoro/QCoroFuture>

namespace orvanta::testing {

Stream<double> ScriptedExportRun::progress() const {
    // The interface declares progress() as const, but listening has to set flags on the run.
    auto* self = const_cast<ScriptedExportRun*>(this);
    return Stream<double>([self](StreamListener<double> listener) -> Subscription {
        self->listened = true;
        // The subscription is shared so that the copied cancel callback can hold it and cancel it
        // later.
        auto inner = std::make_shared<Subscription>(self->controller_.stream().subscribe(std::move(listener)));
        return Subscription([self, inner] {
            inner->cancel();
            if (!self->finished) self->cancelled = true;
        });
    });
}

QCoro::Task<void> ScriptedExportRun::cancel() {
    cancelled = true;
    // Without a hold, or once the run has finished, cancel completes at once and the run counts as
    // finished.
    if (!holdCancel || finished) {
        finished = true;
        co_return;
    }
    // A single promise serves every cancel call, so one releaseCancel resumes all of them.
    if (!cancelDone_) {
        cancelDone_ = std::make_shared<QPromise<void>>();
        cancelDone_->start();
    }
    QFuture<void> done = cancelDone_->future();
    co_await done;
}

void ScriptedExportRun::releaseCancel() {
    finished = true;
    if (cancelDone_) cancelDone_->finish();
}

ExportRun FakeExportEngine::exportToMp3(ExportSource source, ExportContentOptions options, ExportMp3Layout layout,
                                        QString outputPath, std::function<void(const QStringList&)> onWarnings) {
    auto run = std::make_shared<ScriptedExportRun>();
    run->holdCancel = holdCancel;
    calls.push_back({std::move(source), options, layout, std::move(outputPath), std::move(onWarnings), run});
    return ExportRun(std::shared_ptr<ExportRun::Driver>(run));
}

}  // namespace orvanta::testing
