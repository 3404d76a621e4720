#pragma once

#include "core/files/file_dialog_service.h"

#include <QUrl>
#include <QVariantMap>

#include <functional>

class QQmlEngine;
class QWindow;

namespace orvanta {

// The native dialogs through Qt Quick's FileDialog, made in the application's QML engine.
// open() returns at once and the answer arrives as the dialog's accepted or rejected
// signal, so the UI loop keeps running and no nested event loop is ever entered.
class QtFileDialogService final : public FileDialogService {
public:
    // parentWindow gives the window the dialogs belong to (may return nullptr). dialogOpened,
    // when given, sees each dialog object right after it opened (tests answer it through it).
    QtFileDialogService(QQmlEngine& engine, std::function<QWindow*()> parentWindow = {},
                        std::function<void(QObject*)> dialogOpened = {});

    QCoro::Task<std::optional<ChosenFile>> openAudioFile(OpenAudioFileRequest request) override;
    QCoro::Task<std::optional<QString>> saveFile(SaveFileRequest request) override;

private:
    // Shows one dialog with the given properties; the selected file, or absent when cancelled.
    QCoro::Task<std::optional<QUrl>> runDialog(QVariantMap properties);

    QQmlEngine& engine_;
    std::function<QWindow*()> parentWindow_;
    std::function<void(QObject*)> dialogOpened_;
};

}  // namespace orvanta
