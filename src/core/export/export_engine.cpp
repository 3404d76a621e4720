#include "core/export/export_engine.h"

#include "core/async/async_guard.h"
#include "core/export/export_cancellation.h"
#include "core/errors/orvanta_error.h"

#include <QDir>
#include <QFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace orvanta {

// The shared state of one run: its stream, its cancellation and the promise that completes
// once the run has ended and cleaned up.
class ExportRun::State {
public:
    State() {
        done.start();
        doneFuture = done.future();
    }

    StreamController<double> controller;
    std::shared_ptr<ExportCancellation> cancellation = ExportCancellation::create();
    bool started = false;
    bool finished = false;
    // How the run ended, for a listener that comes afterwards: its error, none for success.
    std::exception_ptr outcome;
    QPromise<void> done;
    QFuture<void> doneFuture;

    void finish(std::exception_ptr error = {}) {
        if (finished) return;
        finished = true;
        outcome = std::move(error);
        done.finish();
    }
};

namespace {
std::exception_ptr cancelledError() { return std::make_exception_ptr(StateError(QStringLiteral("MP3 export was cancelled."))); }
}  // namespace

Stream<double> ExportRun::progress() const {
    if (driver_) return driver_->progress();
    // The stream holds its run: a caller that keeps only the stream still gets the whole run.
    std::shared_ptr<State> held = state_;
    std::weak_ptr<State> weak = state_;
    return Stream<double>([held, weak](StreamListener<double> listener) -> Subscription {
        const auto& state = held;
        if (state->finished) {
            // A listener after the end hears how it ended: a failure or a cancel is never a bare end.
            if (state->outcome && listener.onError) listener.onError(state->outcome);
            if (listener.onDone) listener.onDone();
            return {};
        }
        auto inner = std::make_shared<Subscription>(state->controller.stream().subscribe(std::move(listener)));
        return Subscription([weak, inner] {
            inner->cancel();
            // A listener that leaves a running export cancels it.
            if (auto s = weak.lock(); s && s->started && !s->finished) s->cancellation->cancel();
        });
    });
}

QCoro::Task<void> ExportRun::cancel() const {
    if (driver_) {
        auto driver = driver_;
        auto cancelling = driver->cancel();
        co_await std::move(cancelling);
        co_return;
    }
    auto state = state_;
    state->cancellation->cancel();
    if (!state->started) {
        state->finish(cancelledError());
        co_return;
    }
    if (state->finished) co_return;
    QFuture<void> done = state->doneFuture;
    co_await done;
}

bool ExportRun::isFinished() const { return driver_ ? driver_->isFinished() : state_->finished; }

namespace {

using std::chrono::microseconds;

constexpr double kResolvedProgress = 0.15;
constexpr double kRenderShare = 0.3 / 0.85;  // 6/17 of a project's share; encoding takes the rest

QStringList mergedWarnings(const std::vector<ResolvedExportProject>& projects) {
    QStringList warnings;
    for (const auto& project : projects)
        for (const auto& w : project.warnings)
            if (!warnings.contains(w)) warnings << w;
    return warnings;
}

// Frees a large buffer on a worker, so the UI loop never pays for unmapping it.
void releaseOffLoop(std::shared_ptr<const RenderedSamples> samples) {
    if (!samples || samples.use_count() > 1) return;
    auto release = QtConcurrent::run([s = std::move(samples)]() mutable { s.reset(); });
    Q_UNUSED(release);
}

struct RunRequest {
    std::shared_ptr<const ExportProjectSourceResolver> resolver;
    std::shared_ptr<const OfflinePcmAudioRenderer> renderer;
    std::shared_ptr<const FfmpegAudioExportTranscoder> transcoder;
    ExportSource source;
    ExportContentOptions options;
    ExportMp3Layout layout;
    QString outputPath;
    std::function<void(const QStringList&)> onWarnings;
};

void throwIfCancelled(const std::shared_ptr<ExportCancellation>& cancellation) {
    if (isCancelled(cancellation)) throw StateError(QStringLiteral("MP3 export was cancelled."));
}

QCoro::Task<void> runExport(std::shared_ptr<ExportRun::State> state, RunRequest request) {
    const auto cancellation = state->cancellation;
    auto emitProgress = [state](double value) {
        if (!state->cancellation->isCancelled()) state->controller.add(value);
    };
    std::exception_ptr error;
    try {
        // Tasks are made in a statement of their own and then awaited: gcc 12 destroys the
        // temporaries of a co_await expression twice.
        auto resolving = request.resolver->resolveProjects(request.source, request.options, request.layout,
                                                           cancellation->token());
        std::vector<ResolvedExportProject> projects = co_await std::move(resolving);
        throwIfCancelled(cancellation);
        // An empty WAV gives an unreadable MP3 with ffmpeg's exit code 0: never a success.
        const bool anyEmpty = std::any_of(projects.begin(), projects.end(), [](const auto& p) {
            return OfflinePcmAudioRenderer::frameCountForDuration(p.duration) <= 0;
        });
        if (projects.empty() || anyEmpty) throw StateError(ExportEngine::kNoProjectsMessage);

        const QStringList warnings = mergedWarnings(projects);
        if (!warnings.isEmpty() && request.onWarnings) request.onWarnings(warnings);
        emitProgress(kResolvedProgress);

        const int n = static_cast<int>(projects.size());
        const double share = (1.0 - kResolvedProgress) / n;
        for (int i = 0; i < n; ++i) {
            const double base = kResolvedProgress + i * share;
            const bool last = i == n - 1;
            std::shared_ptr<const RenderedSamples> samples;
            {
                // The render and transcode tasks live in this block only, so that `samples` holds the
                // last reference to the mix when it ends and the mix is freed off the UI loop.
                auto rendering =
                    request.renderer->render(std::move(projects[static_cast<std::size_t>(i)]), cancellation->token());
                RenderedAudioBuffer buffer = co_await std::move(rendering);
                throwIfCancelled(cancellation);
                emitProgress(base + share * kRenderShare);

                const QString path = ExportEngine::partFilePath(request.outputPath, i, n, request.layout);
                std::function<void(double)> onProgress = [emitProgress, base, share, last](double p) {
                    const double fraction = std::clamp(p, 0.0, 1.0);
                    if (last && fraction >= 1.0) {
                        emitProgress(1.0);
                        return;
                    }
                    emitProgress(
                        std::clamp(base + share * (kRenderShare + (1.0 - kRenderShare) * fraction), 0.0, 1.0));
                };
                samples = buffer.samples;
                auto transcoding = request.transcoder->run(std::move(buffer), path, std::move(onProgress), cancellation);
                co_await std::move(transcoding);
            }
            releaseOffLoop(std::move(samples));
        }
    } catch (...) {
        error = std::current_exception();
    }
    const bool cancelled = cancellation->isCancelled();
    state->finish(cancelled ? cancelledError() : error);
    if (!cancelled) {
        if (error) state->controller.addError(error);
        state->controller.close();
    }
}

}  // namespace

const QString ExportEngine::kNoProjectsMessage = QStringLiteral("Export source did not resolve to any export projects.");

ExportEngine::ExportEngine(std::shared_ptr<const ExportProjectSourceResolver> resolver,
                           std::shared_ptr<const OfflinePcmAudioRenderer> renderer,
                           std::shared_ptr<const FfmpegAudioExportTranscoder> transcoder)
    : resolver_(std::move(resolver)), renderer_(std::move(renderer)), transcoder_(std::move(transcoder)) {}

ExportRun ExportEngine::exportToMp3(ExportSource source, ExportContentOptions options, ExportMp3Layout layout,
                                    QString outputPath, std::function<void(const QStringList&)> onWarnings) {
    auto state = std::make_shared<ExportRun::State>();
    RunRequest request{resolver_, renderer_, transcoder_, std::move(source), std::move(options), layout,
                       std::move(outputPath), std::move(onWarnings)};
    std::weak_ptr<ExportRun::State> weak = state;
    state->controller.setOnListen([weak, request] {
        auto s = weak.lock();
        if (!s || s->started || s->finished) return;
        s->started = true;
        spawnGuarded(runExport(s, request));
    });
    return ExportRun(state);
}

QString ExportEngine::partFilePath(const QString& outputPath, int index, int count, ExportMp3Layout layout) {
    if (layout == ExportMp3Layout::singleFile || count == 1) return outputPath;
    qsizetype lastSeparator = outputPath.lastIndexOf(QLatin1Char('/'));
    if (QDir::separator() != QLatin1Char('/'))
        lastSeparator = std::max(lastSeparator, outputPath.lastIndexOf(QDir::separator()));
    const qsizetype dot = outputPath.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > lastSeparator;
    const QString base = hasExtension ? outputPath.left(dot) : outputPath;
    const QString extension = hasExtension ? outputPath.mid(dot) : QStringLiteral(".mp3");
    const int width = std::max(2, static_cast<int>(QString::number(count).size()));
    return base + QStringLiteral("_part") + QStringLiteral("%1").arg(index + 1, width, 10, QLatin1Char('0')) + extension;
}

}  // namespace orvanta
