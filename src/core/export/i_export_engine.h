#pragma once

#include "core/async/stream.h"
#include "core/domain/click_sound_set.h"
#include "core/domain/enum_names.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvanta {

// What is exported: one song, or one setlist.
struct SongExportSource {
    QString songId;
    friend bool operator==(const SongExportSource&, const SongExportSource&) = default;
};

struct SetlistExportSource {
    QString setlistId;
    friend bool operator==(const SetlistExportSource&, const SetlistExportSource&) = default;
};

using ExportSource = std::variant<SongExportSource, SetlistExportSource>;

// What an export contains.
struct ExportContentOptions {
    bool includeClickTrack = true;
    bool includeLinkedAudio = true;
    bool includeCues = true;
    bool includeCountIn = true;
    ClickSoundSet clickSoundSet = ClickSoundSet::tock;
    int clickVolumePercent = 80;  // gain = percent / 100
    int cueVolumePercent = 80;    // multiplied into each cue's own volume
    friend bool operator==(const ExportContentOptions&, const ExportContentOptions&) = default;
};

// One MP3 for the whole source, or (setlists only) one MP3 per part between manual waits.
// Stored and shown through enumName / enumFromName / enumText ("ExportMp3Layout.cutOnManual").
enum class ExportMp3Layout { singleFile, cutOnManual };

template <>
struct EnumNames<ExportMp3Layout> {
    static constexpr std::string_view typeName = "ExportMp3Layout";
    static constexpr std::array<std::string_view, 2> names{"singleFile", "cutOnManual"};
};

// One running export. progress() is its single-listener stream of fractions 0..1 that
// ends normally after the last file is written or with one error. Nothing happens until
// the stream is listened to. Dropping the listener's subscription cancels the run.
class ExportRun {
public:
    class State;
    // A run carried out by something other than ExportEngine (a wrapping engine, a test's
    // scripted run), with the same three operations and the same rules.
    class Driver {
    public:
        virtual ~Driver() = default;
        virtual Stream<double> progress() const = 0;
        virtual QCoro::Task<void> cancel() = 0;
        virtual bool isFinished() const = 0;
    };

    explicit ExportRun(std::shared_ptr<State> state) : state_(std::move(state)) {}
    explicit ExportRun(std::shared_ptr<Driver> driver) : driver_(std::move(driver)) {}

    Stream<double> progress() const;

    // Stops the run: a running ffmpeg is terminated (killed after 2 s), the partial MP3 of
    // the running part and its temporary folder are deleted; completes only after that.
    // Files of parts completed earlier stay. After cancel() the stream delivers nothing more.
    QCoro::Task<void> cancel() const;

    bool isFinished() const;

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<Driver> driver_;
};

class IExportEngine {
public:
    virtual ~IExportEngine() = default;

    // Renders source into an MP3 at outputPath, or, for a split setlist of several parts, into
    // "<base>_partNN<ext>" files beside it. onWarnings is called at most once, before rendering,
    // with the warnings of all parts without duplicates.
    virtual ExportRun exportToMp3(ExportSource source, ExportContentOptions options, ExportMp3Layout layout,
                                  QString outputPath, std::function<void(const QStringList&)> onWarnings) = 0;
};

}  // namespace orvanta
