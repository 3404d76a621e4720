/*
 * Runs Qt Quick FileDialog objects made from an inline QML snippet in the application's engine and
 * awaits their answer without a nested event loop. openAudioFile and saveFile each fill a property
 * map (title, mode, filters, starting folder, modality) and pass it to runDialog, which creates
 * the dialog with those initial properties, connects accepted and rejected to a DialogOutcome,
 * opens it and awaits the outcome's single signal. The two entry points differ on a non-local URL:
 * opening keeps the name with no path, saving throws.
 */
#include "core/files/qt_file_dialog_service.h"

#include "core/errors/orvanta_error.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QWindow>

#include <memory>

namespace orvanta {
namespace {

constexpr auto kDialogQml = R"(import QtQuick
import QtQuick.Dialogs
FileDialog {}
)";

// FileDialog.fileMode values.
constexpr int kOpenFileMode = 0;
constexpr int kSaveFileMode = 2;

// Builds a filter such as "Audio files (*.mp3 *.wav)" from a label and bare extensions; an empty
// list gives "Audio files ()".
QString nameFilter(const QString& label, const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions) patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' ')));
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

}  // namespace

// Turns the dialog's two signals into one that a coroutine can await.
class DialogOutcome : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void finished(bool accepted);
public slots:
    void accept() { emit finished(true); }
    void reject() { emit finished(false); }
};

QtFileDialogService::QtFileDialogService(QQmlEngine& engine, std::function<QWindow*()> parentWindow,
                                         std::function<void(QObject*)> dialogOpened)
    : engine_(engine), parentWindow_(std::move(parentWindow)), dialogOpened_(std::move(dialogOpened)) {}

QCoro::Task<std::optional<QUrl>> QtFileDialogService::runDialog(QVariantMap properties) {
    // The parent window is optional at two levels: no callback, or a callback returning nullptr,
    // leaves the property unset.
    if (parentWindow_) {
        if (QWindow* window = parentWindow_()) properties.insert(QStringLiteral("parentWindow"), QVariant::fromValue(window));
    }
    QQmlComponent component(&engine_);
    component.setData(kDialogQml, QUrl());
    // The unique_ptr owns the dialog, so it is deleted when the coroutine frame ends, whether it
    // returns or throws.
    std::unique_ptr<QObject> dialog(component.createWithInitialProperties(properties));
    if (!dialog) throw StateError(QStringLiteral("The file dialog is not available: %1").arg(component.errorString()));

    // The outcome lives in the coroutine frame, so its connections to the dialog last exactly as
    // long as the wait.
    DialogOutcome outcome;
    QObject::connect(dialog.get(), SIGNAL(accepted()), &outcome, SLOT(accept()));
    QObject::connect(dialog.get(), SIGNAL(rejected()), &outcome, SLOT(reject()));
    QMetaObject::invokeMethod(dialog.get(), "open");
    if (dialogOpened_) dialogOpened_(dialog.get());
    const bool accepted = co_await qCoro(&outcome, &DialogOutcome::finished);
    if (!accepted) co_return std::nullopt;
    // The choice is read back from the dialog's selectedFile property while the dialog is still
    // alive.
    co_return dialog->property("selectedFile").toUrl();
}

QCoro::Task<std::optional<ChosenFile>> QtFileDialogService::openAudioFile(OpenAudioFileRequest request) {
    // Built before the co_await: gcc 12 mishandles initializer lists inside one.
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), request.title);
    properties.insert(QStringLiteral("fileMode"), kOpenFileMode);
    properties.insert(QStringLiteral("nameFilters"),
                      QStringList{nameFilter(QStringLiteral("Audio files"), request.extensions)});
    properties.insert(QStringLiteral("currentFolder"), QUrl::fromLocalFile(documentsFolder()));
    properties.insert(QStringLiteral("modality"), static_cast<int>(Qt::NonModal));
    const std::optional<QUrl> url = co_await runDialog(std::move(properties));
    if (!url) co_return std::nullopt;
    ChosenFile chosen;
    chosen.name = url->fileName();
    if (url->isLocalFile()) chosen.path = url->toLocalFile();
    co_return chosen;
}

QCoro::Task<std::optional<QString>> QtFileDialogService::saveFile(SaveFileRequest request) {
    const QString folder = documentsFolder();
    // A single extension names the filter, for example ["csv"] gives "CSV files (*.csv)"; any
    // other count is labelled "Files".
    const QString label = request.extensions.size() == 1 ? request.extensions.front().toUpper() + QStringLiteral(" files")
                                                         : QStringLiteral("Files");
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), request.title);
    properties.insert(QStringLiteral("fileMode"), kSaveFileMode);
    properties.insert(QStringLiteral("nameFilters"), QStringList{nameFilter(label, request.extensions)});
    properties.insert(QStringLiteral("defaultSuffix"), request.defaultSuffix);
    properties.insert(QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder));
    // The suggested name is preselected inside the documents folder.
    properties.insert(QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(request.suggestedName)));
    // Saving is window-modal, while opening is non-modal.
    properties.insert(QStringLiteral("modality"), static_cast<int>(Qt::WindowModal));
    const std::optional<QUrl> url = co_await runDialog(std::move(properties));
    if (!url) co_return std::nullopt;
    if (!url->isLocalFile())
        throw IoError(QStringLiteral("The chosen location is not a local file: %1").arg(url->toString()));
    co_return url->toLocalFile();
}

}  // namespace orvanta

#include "qt_file_dialog_service.moc"
