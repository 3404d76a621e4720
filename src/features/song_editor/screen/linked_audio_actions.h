#pragma once

#include "features/song_editor/linked_audio/linked_audio_operations.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvanta {

// The linked-audio section's Attach, Replace and Remove for one form, over the form's registry
// (picker, import service, storage). `form` is the form model (a QObject that is a
// SongEditorItemTarget); the operations end with the form.
//
//   LinkedAudioActions { id: audio; form: root.form; onTransientMessage: (text) => toast.show(text) }
//   OVButton { label: "Attach audio file"; pressAction: audio.busy ? null : () => audio.attach() }
class LinkedAudioActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* form READ form WRITE setForm NOTIFY formChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit LinkedAudioActions(QObject* parent = nullptr);
    ~LinkedAudioActions() override;

    QObject* form() const { return form_; }
    void setForm(QObject* form);
    bool busy() const { return operations_ && operations_->busy(); }

    Q_INVOKABLE void attach();
    Q_INVOKABLE void replace();
    Q_INVOKABLE void remove();

signals:
    void formChanged();
    void busyChanged();
    void transientMessage(const QString& text);

private:
    QPointer<QObject> form_;
    // Made for the form, a child of it so that it goes when the form goes.
    QPointer<LinkedAudioOperations> operations_;
};

}  // namespace orvanta
