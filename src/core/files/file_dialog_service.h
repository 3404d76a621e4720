#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

// What an open dialog should offer: a title and the allowed extensions (without dots, "mp3").
struct OpenAudioFileRequest {
    QString title;
    QStringList extensions;
    friend bool operator==(const OpenAudioFileRequest&, const OpenAudioFileRequest&) = default;
};

// A file chosen in an open dialog. path is absent when the platform gave no local path
// (a remote or virtual location); name is the chosen file's name.
struct ChosenFile {
    std::optional<QString> path;
    QString name;
    friend bool operator==(const ChosenFile&, const ChosenFile&) = default;
};

// What a save dialog should offer: a title, the proposed file name, the allowed extensions
// (without dots) and the suffix added to a name typed without one.
struct SaveFileRequest {
    QString title;
    QString suggestedName;
    QStringList extensions;
    QString defaultSuffix;
    friend bool operator==(const SaveFileRequest&, const SaveFileRequest&) = default;
};

// The platform's native file dialogs. Both operations are asynchronous on the UI loop and
// never block in a nested event loop; absent means the user cancelled.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;

    // One file only; the parent window stays usable while the dialog is open.
    virtual QCoro::Task<std::optional<ChosenFile>> openAudioFile(OpenAudioFileRequest request) = 0;
    // The chosen path; the dialog asks before replacing an existing file.
    virtual QCoro::Task<std::optional<QString>> saveFile(SaveFileRequest request) = 0;
};

}  // namespace orvanta
