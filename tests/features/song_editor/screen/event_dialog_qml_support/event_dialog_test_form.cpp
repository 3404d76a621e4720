/*
 * Builds a QML singleton form for the event dialog's tests over the registry tied to the QML
 * engine. QML sets up one event with setVoiceEvent or setFileEvent and hands the form to the
 * dialog. It then reads the song's events back as plain maps with events() and the ids queued for
 * deletion with queued(). clear() empties the events, the queued deletions and the recorded calls,
 * so each test starts from nothing.
 */
#include "event_dialog_test_form.h"

#include "app/app_qml.h"
#include "core/domain/enum_names.h"
#include "core/errors/orvanta_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>

namespace orvanta::testing {

// Throws StateError when the engine has no registry. C++ ownership plus the engine as parent means
// the engine deletes the singleton, not the JavaScript garbage collector.
EventDialogTestForm* EventDialogTestForm::create(QQmlEngine* qmlEngine, QJSEngine*) {
    Registry* registry = App::registryFor(qmlEngine);
    if (!registry) throw StateError(QStringLiteral("No registry for this QML engine"));
    auto* form = new EventDialogTestForm(*registry);
    QQmlEngine::setObjectOwnership(form, QQmlEngine::CppOwnership);
    form->setParent(qmlEngine);
    return form;
}

void EventDialogTestForm::clear() {
    song.songEvents.clear();
    queuedDeletions.clear();
    calls.clear();
}

void EventDialogTestForm::setVoiceEvent(const QString& id, int bar, const QString& label, const QString& voiceText,
                                        const QString& voiceIdentifier) {
    // Replaces every event with exactly one: a voice cue at volume 80, with its cue one bar before
    // the event's bar.
    song.songEvents = {SongEvent{id, bar, label,
                                 AudioCue{.type = AudioCueType::voice, .voiceText = voiceText,
                                          .voiceIdentifier = voiceIdentifier, .volumePercent = 80},
                                 1}};
}

void EventDialogTestForm::setFileEvent(const QString& id, int bar, const QString& label, const QString& path,
                                       const QString& displayName) {
    // Same as a voice event but with a file cue and no bars before.
    song.songEvents = {SongEvent{id, bar, label,
                                 AudioCue{.type = AudioCueType::customFile, .customFilePath = path,
                                          .customFileDisplayName = displayName, .volumePercent = 80},
                                 0}};
}

QVariantList EventDialogTestForm::events() const {
    QVariantList rows;
    for (const auto& event : song.songEvents) {
        QVariantMap row{{"id", event.id},
                        {"barIndex", event.barIndex},
                        {"label", event.label},
                        {"barsBefore", event.audioCueBarsBefore}};
        // The cue keys exist only when the event has a cue; unset optional strings become "", so
        // QML sees an empty string rather than a missing value.
        if (const auto& cue = event.audioCue) {
            row.insert("cueType", enumName(cue->type));
            row.insert("voiceText", cue->voiceText.value_or(QString()));
            row.insert("voiceIdentifier", cue->voiceIdentifier.value_or(QString()));
            row.insert("customFilePath", cue->customFilePath.value_or(QString()));
            row.insert("customFileDisplayName", cue->customFileDisplayName.value_or(QString()));
            row.insert("volumePercent", cue->volumePercent);
        }
        rows.append(row);
    }
    return rows;
}

QStringList EventDialogTestForm::queued() const {
    return QStringList(queuedDeletions.begin(), queuedDeletions.end());
}

QString EventDialogTestForm::makeAudioFile(const QString& name) {
    // One folder per process id, so test processes running at once do not share files; mkpath on
    // an existing folder leaves it as it is.
    const QString folder = QDir::temp().filePath(QStringLiteral("orvanta-event-dialog-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(folder);
    // fileName() drops any directories in name, so "sub/a.wav" is written as a.wav inside the
    // folder.
    const QString path = QDir(folder).filePath(QFileInfo(name).fileName());
    QFile file(path);
    // If the file cannot be opened, the path is still returned but nothing exists there.
    if (file.open(QIODevice::WriteOnly)) file.write("RIFF");
    return path;
}

}  // namespace orvanta::testing
