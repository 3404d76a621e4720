#pragma once

#include "core/async/ui_scheduler.h"
#include "core/export/i_export_engine.h"
#include "core/preferences/audio_mixer_state.h"
#include "core/preferences/metronome_screen_state.h"
#include "features/export/export_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class ExportController;

// The export sheet's choices and what it shows of them, for one opening of the sheet. The run
// itself belongs to the ExportController, whose state the sheet shows. Logger "ExportSheet".
class ExportSheetController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(bool isSetlist READ isSetlist CONSTANT)
    Q_PROPERTY(bool clickTrack READ clickTrack WRITE setClickTrack NOTIFY choicesChanged)
    Q_PROPERTY(bool songAudio READ songAudio WRITE setSongAudio NOTIFY choicesChanged)
    Q_PROPERTY(bool audioCues READ audioCues WRITE setAudioCues NOTIFY choicesChanged)
    Q_PROPERTY(bool countIn READ countIn WRITE setCountIn NOTIFY choicesChanged)
    Q_PROPERTY(bool splitOnManual READ splitOnManual WRITE setSplitOnManual NOTIFY choicesChanged)
    Q_PROPERTY(bool estimating READ estimating NOTIFY estimateChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY estimateChanged)
    Q_PROPERTY(orvanta::ExportState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY stateChanged)
    // The view the state shows: "options", "progress", "complete" or "failed", with its fields.
    Q_PROPERTY(QString view READ view NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(QStringList warnings READ warnings NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    struct Services {
        std::shared_ptr<ExportController> controller;
        std::function<AudioMixerState()> mixerState;
        std::function<MetronomeScreenState()> metronomeState;
        std::shared_ptr<UiScheduler> scheduler;
    };

    ExportSheetController(Services services, ExportSource source, QString title, QObject* parent = nullptr);

    QString heading() const { return QStringLiteral("Export ") + title_; }
    bool isSetlist() const { return std::holds_alternative<SetlistExportSource>(source_); }
    bool clickTrack() const { return clickTrack_; }
    bool songAudio() const { return songAudio_; }
    bool audioCues() const { return audioCues_; }
    bool countIn() const { return countIn_; }
    bool splitOnManual() const { return layout_ == ExportMp3Layout::cutOnManual; }
    ExportMp3Layout layout() const { return layout_; }
    bool estimating() const { return !estimate_ && !estimateFailed_; }
    std::optional<std::chrono::microseconds> estimate() const { return estimate_; }
    QString durationText() const;
    const ExportState& state() const;
    QString percentText() const;
    QString view() const;
    double progress() const { return state().progress(); }
    QStringList warnings() const { return state().warnings(); }
    QString message() const { return state().message(); }
    bool saving() const { return saving_; }

    void setClickTrack(bool on);
    void setSongAudio(bool on);
    void setAudioCues(bool on);
    // Also loads the estimate again.
    void setCountIn(bool on);
    // A song always exports a single file.
    void setSplitOnManual(bool on);

    // The sheet has opened: drops whatever an earlier opening left (on the next turn of the loop)
    // and loads the estimate.
    Q_INVOKABLE void open();
    Q_INVOKABLE void exportMp3();
    Q_INVOKABLE void save();
    // Progress view's Cancel and failure view's Try Again: back to the options, choices kept.
    Q_INVOKABLE void cancelExport();

    // "Duration: <m>m <s>s", whole minutes and remaining whole seconds.
    static QString formatDuration(std::chrono::microseconds duration);
    // progress × 100 cut to a whole number, then "%".
    static QString formatPercent(double progress);

signals:
    void choicesChanged();
    void estimateChanged();
    void stateChanged();
    void savingChanged();
    // A short message for the user ("Save failed: <error>").
    void transientMessage(const QString& text);

private:
    void loadEstimate();
    static QCoro::Task<void> runEstimate(QPointer<ExportSheetController> self, std::uint64_t request);
    static QCoro::Task<void> runSave(QPointer<ExportSheetController> self);

    Services services_;
    ExportSource source_;
    QString title_;
    ExportMp3Layout layout_ = ExportMp3Layout::singleFile;
    bool clickTrack_ = true;
    bool songAudio_ = true;
    bool audioCues_ = true;
    bool countIn_ = true;
    std::optional<std::chrono::microseconds> estimate_;
    bool estimateFailed_ = false;
    std::uint64_t estimateRequest_ = 0;  // the newest request; older answers are dropped
    bool saving_ = false;
    std::shared_ptr<UiTimer> openTimer_;
};

}  // namespace orvanta
